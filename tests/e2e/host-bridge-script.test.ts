// The bridge script the host injects into its pages, run on its own in a
// bare script context with a stand-in window: the queue that holds calls
// until the transport is there, the message-channel fallback's encoding, and
// removing event listeners. The real host runs the same script in
// host-bridge.test.ts; these cases reach states a real page cannot produce
// on demand.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import vm from "node:vm";

const root = path.resolve(import.meta.dirname, "../..");
const config = JSON.parse(readFileSync(path.join(root, "context/tovik.config.json"), "utf8"));
const bridge = config.bridge;
const names: Record<string, string> = {
  INTERNALS: bridge.internals,
  EVENT_BRIDGE: bridge.eventBridge,
  CHANNEL: bridge.messageChannel,
  IPC_SCHEME: bridge.ipcScheme,
  IPC_HOST: bridge.ipcHost,
  H_CALLBACK: bridge.headers.callback,
  H_ERROR: bridge.headers.error,
  H_KEY: bridge.headers.invokeKey,
  H_STATUS: bridge.headers.responseStatus,
  INVOKE_KEY: "test-key",
};
const source = readFileSync(path.join(root, "context/scripts/02-bridge.js.in"), "utf8").replace(
  /@([A-Z_]+)@/g,
  (whole, name: string) => names[name] ?? whole,
);

interface Sent {
  cmd: string;
  body: unknown;
  headers: Record<string, string>;
}

// A page with the bridge. `fetchFails` makes the IPC scheme fail, as a
// blocked scheme does; `holdTransport` keeps the transport from being
// installed until release() is called.
function page({ fetchFails = false, holdTransport = false } = {}) {
  const fetched: Sent[] = [];
  const posted: any[] = [];
  const internals: Record<string, unknown> = { plugins: {} };
  const context = vm.createContext({
    Headers,
    crypto: globalThis.crypto,
    console: { warn() {}, error() {}, log() {} },
    setInterval,
    clearInterval,
    setTimeout,
    fetch: (url: string, init: { body: unknown; headers: Headers }) => {
      fetched.push({
        cmd: decodeURIComponent(url.slice(`${bridge.ipcScheme}://${bridge.ipcHost}/`.length)),
        body: init.body,
        headers: Object.fromEntries(init.headers.entries()),
      });
      return fetchFails ? Promise.reject(new TypeError("blocked")) : new Promise(() => {});
    },
  });
  context.window = context;
  context[bridge.internals] = internals;
  context[bridge.messageChannel] = { postMessage: (text: string) => posted.push(JSON.parse(text)) };

  let held: (() => void) | undefined;
  if (holdTransport) {
    const define = vm.runInContext("Object.defineProperty", context);
    vm.runInContext("Object", context).defineProperty = (target: object, name: string, descriptor: object) => {
      if (target === internals && (name === "postMessage" || name === "ipc")) {
        const previous = held;
        held = () => {
          previous?.();
          define(target, name, descriptor);
        };
        return target;
      }
      return define(target, name, descriptor);
    };
  }
  vm.runInContext(source, context);
  return {
    context,
    internals: internals as any,
    fetched,
    posted,
    run: (script: string) => vm.runInContext(script, context),
    release: () => held?.(),
  };
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

describe("bridge script", () => {
  it("holds calls made before the transport is installed and sends them in order once it is", async () => {
    const p = page({ holdTransport: true });
    for (const cmd of ["first", "second", "third"]) void p.internals.invoke(cmd, { n: cmd });
    await sleep(120);
    assert.equal(p.fetched.length, 0, "nothing goes out without a transport");
    p.release();
    void p.internals.invoke("fourth");
    await sleep(120);
    assert.deepEqual(p.fetched.map((f) => f.cmd), ["first", "second", "third", "fourth"]);
    assert.equal(p.fetched[0].body, '{"n":"first"}');
  });

  it("encodes fallback calls as the IPC scheme does and carries the option headers", async () => {
    const p = page({ fetchFails: true });
    const cases: Array<[string, string, unknown]> = [
      ["bytes", "new Uint8Array([1, 2, 255])", [1, 2, 255]],
      ["plain list", "[7, 8]", [7, 8]],
      ["map", "({ payload: new Map([['a', 1]]) })", { payload: { a: 1 } }],
      ["nested bytes", "({ data: new Uint8Array([3]), buffer: new Uint8Array([4]).buffer })", { data: [3], buffer: [4] }],
      ["serialise hook", "({ value: { __TOVIK_TO_IPC_KEY__: () => 'hooked' } })", { value: "hooked" }],
    ];
    for (const [name, args] of cases) {
      p.run(`window.${bridge.internals}.invoke(${JSON.stringify(name)}, ${args}, { headers: { Path: "a%20b.bin" } })`);
      await sleep(10);
    }
    assert.equal(p.fetched.length, 1, "after the first failure the channel carries every call");
    assert.deepEqual(p.posted.map((m) => m.cmd), cases.map(([name]) => name));
    for (const [i, [name, , payload]] of cases.entries()) {
      const message = p.posted[i];
      assert.deepEqual(message.payload, payload, name);
      assert.equal(message.invokeKey, "test-key", name);
      assert.equal(message.options.customProtocolIpcBlocked, true, name);
      assert.deepEqual(message.options.headers, { path: "a%20b.bin" }, name);
    }
  });

  it("removes the page callback of a listener, not the host's listener id", async () => {
    const p = page();
    const handler = p.internals.transformCallback(() => {});
    const before = p.internals.callbacks.size;
    const listening = p.internals.invoke("plugin:event|listen", { event: "saved", target: { kind: "Any" }, handler });
    const sent = p.fetched[0];
    // The host answers with its listener id, which may equal no callback id.
    p.internals.runCallback(Number(sent.headers[bridge.headers.callback.toLowerCase()]), 42);
    assert.equal(await listening, 42);
    assert.equal(p.internals.callbacks.has(handler), true);
    p.context[bridge.eventBridge].unregisterListener("saved", 42);
    assert.equal(p.internals.callbacks.has(handler), false);
    assert.equal(p.internals.callbacks.size, before - 1);
    // An unknown listener leaves every callback alone.
    p.context[bridge.eventBridge].unregisterListener("saved", 7);
    assert.equal(p.internals.callbacks.size, before - 1);
  });
});
