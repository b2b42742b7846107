import assert from "node:assert/strict";
import { afterEach, describe, it } from "node:test";
import config from "../../../context/tovik.config.json" with { type: "json" };
import { createSupabaseLoader, HOST_BRIDGE_WAIT_MS } from "../../../web/foundation/backend/supabase";
import { hasHostInternals, isDesktopHost, loadHostCommands } from "../../../web/foundation/host/bridge";

const BUILT_IN = { url: "https://built-in.example.test", key: "sb_publishable_0123456789abcdefghijklmnopqrstu", overrideKey: "" };

// A page as the desktop host leaves it: the injected internals object under
// the shared global name, answering `get_api_config` from the given script.
function installHost(answer: () => Promise<unknown>): { calls: string[] } {
  const calls: string[] = [];
  (globalThis as Record<string, unknown>).window = {
    [config.bridge.internals]: {
      invoke: (command: string) => {
        calls.push(command);
        return answer();
      },
    },
  };
  return { calls };
}

function recorder() {
  const lines: { level: "info" | "warn" | "error"; args: unknown[] }[] = [];
  const log = {
    info: (...args: unknown[]) => lines.push({ level: "info", args }),
    warn: (...args: unknown[]) => lines.push({ level: "warn", args }),
    error: (...args: unknown[]) => lines.push({ level: "error", args }),
  };
  return { lines, log };
}

function makeLoader(overrides: { builtIn?: typeof BUILT_IN; createClient?: (url: string, key: string) => unknown } = {}) {
  const { lines, log } = recorder();
  const created: { url: string; key: string }[] = [];
  const sleeps: number[] = [];
  const loader = createSupabaseLoader({
    builtIn: overrides.builtIn ?? BUILT_IN,
    isDesktopHost,
    hasHostInternals,
    invoke: async (command) => (await loadHostCommands()).invoke(command),
    createClient: ((url: string, key: string) => {
      created.push({ url, key });
      return overrides.createClient ? overrides.createClient(url, key) : { url, key };
    }) as never,
    sleep: async (ms) => {
      sleeps.push(ms);
    },
    log,
  });
  return { loader, lines, created, sleeps };
}

afterEach(() => {
  delete (globalThis as Record<string, unknown>).window;
});

describe("getSupabase inside the desktop host", () => {
  it("uses the host's configuration when it answers both values", async () => {
    installHost(async () => ({ url: "https://host.example.test", anon_key: "sb_publishable_host" }));
    const { loader, lines, created } = makeLoader();
    assert.deepEqual(await loader.getSupabase(), { url: "https://host.example.test", key: "sb_publishable_host" });
    assert.deepEqual(created, [{ url: "https://host.example.test", key: "sb_publishable_host" }]);
    assert.ok(lines.some((l) => l.args[0] === "[Supabase] Secure config loaded successfully."));
  });

  it("a refused get_api_config logs one error line and builds the client from the built-in values", async () => {
    const host = installHost(() => Promise.reject("Command get_api_config not allowed by ACL"));
    const { loader, lines, created } = makeLoader();
    const client = await loader.getSupabase();
    assert.deepEqual(client, { url: BUILT_IN.url, key: BUILT_IN.key });
    assert.deepEqual(host.calls, ["get_api_config"]);
    const errors = lines.filter((l) => l.level === "error");
    assert.equal(errors.length, 1);
    assert.ok(errors[0].args.includes("Command get_api_config not allowed by ACL"));
    assert.equal(created.length, 1);
  });

  const partialAnswers: [name: string, answer: unknown][] = [
    ["a url with an empty key", { url: "https://host.example.test", anon_key: "" }],
    ["a key without a url", { anon_key: "sb_publishable_host" }],
    ["null", null],
  ];
  for (const [name, answer] of partialAnswers) {
    it(`${name} uses both built-in values and logs no success`, async () => {
      installHost(async () => answer);
      const { loader, lines, created } = makeLoader();
      await loader.getSupabase();
      assert.deepEqual(created, [{ url: BUILT_IN.url, key: BUILT_IN.key }]);
      assert.ok(!lines.some((l) => l.args[0] === "[Supabase] Secure config loaded successfully."));
      assert.ok(!lines.some((l) => l.level !== "info"));
    });
  }

  it("an ftp origin gives the six warnings once and null thereafter", async () => {
    const host = installHost(async () => ({ url: "ftp://files.example.test", anon_key: "sb_publishable_host" }));
    const { loader, lines, created } = makeLoader();
    for (let i = 0; i < 3; i++) assert.equal(await loader.getSupabase(), null);
    assert.deepEqual(
      lines.filter((l) => l.level === "warn").map((l) => l.args),
      [
        ["[Supabase] Invalid or missing configuration."],
        ["URL present:", true, "(Missing http)"],
        ["Key present:", true],
        ["Inlined URL:", true],
        ["Inlined Key (Anon):", true],
        ["Inlined Key (Publishable):", false],
      ],
    );
    assert.deepEqual(created, []);
    assert.equal(host.calls.length, 1);
  });

  it("three concurrent calls make one host call and return one object", async () => {
    let release!: (value: unknown) => void;
    const host = installHost(() => new Promise((resolve) => (release = resolve)));
    const { loader, created } = makeLoader();
    const pending = [loader.getSupabase(), loader.getSupabase(), loader.getSupabase()];
    // The host is asked only once its command module has loaded, which takes
    // longer on a busy machine: wait for the question rather than a fixed time.
    for (let waited = 0; host.calls.length === 0 && waited < 5000; waited += 5) await new Promise((resolve) => setTimeout(resolve, 5));
    await new Promise((resolve) => setTimeout(resolve, 10));
    release({ url: "https://host.example.test", anon_key: "sb_publishable_host" });
    const [a, b, c] = await Promise.all(pending);
    assert.ok(a !== null);
    assert.equal(a, b);
    assert.equal(b, c);
    assert.equal(await loader.getSupabase(), a);
    assert.deepEqual(host.calls, ["get_api_config"]);
    assert.equal(created.length, 1);
  });

  it("waits once for a bridge that is not there yet, then still asks and falls back", async () => {
    // Only the global API object is present: the page is in the host, but
    // the internals object that sends commands has not appeared.
    (globalThis as Record<string, unknown>).window = { [config.bridge.globalApi]: {} };
    const { loader, lines, created, sleeps } = makeLoader();
    const client = await loader.getSupabase();
    assert.deepEqual(sleeps, [HOST_BRIDGE_WAIT_MS]);
    assert.deepEqual(client, { url: BUILT_IN.url, key: BUILT_IN.key });
    assert.equal(lines.filter((l) => l.level === "error").length, 1);
    assert.equal(created.length, 1);
  });
});

describe("getSupabase outside the host", () => {
  it("sends no host command, never waits, and uses the built-in values", async () => {
    (globalThis as Record<string, unknown>).window = {};
    const { loader, created, sleeps } = makeLoader();
    await loader.getSupabase();
    assert.deepEqual(sleeps, []);
    assert.deepEqual(created, [{ url: BUILT_IN.url, key: BUILT_IN.key }]);
  });

  it("prefers a provided override key", async () => {
    const { loader, created } = makeLoader({ builtIn: { ...BUILT_IN, overrideKey: "sb_publishable_override" } });
    await loader.getSupabase();
    assert.deepEqual(created, [{ url: BUILT_IN.url, key: "sb_publishable_override" }]);
  });

  const invalid: [name: string, builtIn: typeof BUILT_IN, warnings: unknown[][]][] = [
    ["no url", { ...BUILT_IN, url: "" }, [["URL present:", false, "(Missing http)"], ["Key present:", true], ["Inlined URL:", false]]],
    ["no key", { ...BUILT_IN, key: "" }, [["URL present:", true, "(Valid)"], ["Key present:", false], ["Inlined URL:", true]]],
  ];
  for (const [name, builtIn, warnings] of invalid) {
    it(`${name}: the warnings say what is missing`, async () => {
      const { loader, lines } = makeLoader({ builtIn });
      assert.equal(await loader.getSupabase(), null);
      assert.deepEqual(lines.filter((l) => l.level === "warn").slice(1, 4).map((l) => l.args), warnings);
    });
  }

  it("a failing client construction logs once and stays null", async () => {
    const { loader, lines, created } = makeLoader({
      createClient: () => {
        throw new Error("bad options");
      },
    });
    assert.equal(await loader.getSupabase(), null);
    assert.equal(await loader.getSupabase(), null);
    assert.equal(created.length, 1);
    const failures = lines.filter((l) => l.args[0] === "[Supabase] Initialization failed:");
    assert.equal(failures.length, 1);
  });
});

describe("the page's client", () => {
  it("is created once from the built-in values and published through the live binding", async () => {
    // Node 20 has no WebSocket; the client library only needs the constructor
    // to exist until a realtime channel is opened, which this test never does.
    (globalThis as Record<string, unknown>).WebSocket ??= class {};
    process.env.NEXT_PUBLIC_TOVIK_BACKEND_URL = "http://127.0.0.1:54321";
    process.env.NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY = "sb_publishable_tovik-local-development-key0001";
    const backend = await import("../../../web/foundation/backend/supabase");
    assert.equal(backend.supabaseClient, null);
    assert.equal(backend.isSupabaseConfigured, true);
    const [first, second] = await Promise.all([backend.getSupabase(), backend.getSupabase()]);
    assert.ok(first);
    assert.equal(first, second);
    assert.equal(typeof first.from, "function");
    assert.equal(backend.supabaseClient, first);
  });
});
