// The real desktop host under WebKit's WebDriver: the start page, the page
// bridge and the permission check, as the application's pages meet them.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startHost, type HostSession } from "./support/harness.ts";

const settle = `
  const internals = window.__TOVIK_INTERNALS__;
  const call = (cmd, args) => internals.invoke(cmd, args).then((ok) => ({ ok }), (error) => ({ error: String(error) }));
`;

describe("desktop host", () => {
  let host: HostSession;

  before(async () => {
    host = await startHost({ LANG: "C.UTF-8" });
  });

  after(async () => {
    await host?.close();
  });

  it("replaces the start page with the workspace, leaving no history entry for it", async () => {
    const state = await host.run<{ path: string; history: number; classes: string }>(`
      for (let i = 0; i < 100 && location.pathname === "/"; i++) await new Promise((r) => setTimeout(r, 100));
      await new Promise((r) => setTimeout(r, 500));
      return { path: location.pathname, history: history.length, classes: document.documentElement.className };
    `);
    // The dashboard, or the sign-in page its gate sends a signed-out visitor to.
    assert.ok(["/dashboard", "/login"].includes(state.path), state.path);
    assert.equal(state.history, 1, "the start page is replaced, not pushed");
    assert.match(state.classes, /\bhost-app\b/);
    assert.match(state.classes, /\bhost-linux\b/);
  });

  it("reports notification permission by this platform's rule and delivers host events to listeners", async () => {
    const r = await host.run<{ permission: string; received: unknown; afterUnlisten: number }>(`
      const internals = window.__TOVIK_INTERNALS__;
      const got = [];
      const handler = internals.transformCallback((event) => got.push(event));
      const eventId = await internals.invoke("plugin:event|listen", { event: "chapter-saved", target: { kind: "Any" }, handler });
      await internals.invoke("plugin:event|emit", { event: "chapter-saved", payload: { id: "c1" } });
      for (let i = 0; i < 50 && got.length === 0; i++) await new Promise((r) => setTimeout(r, 20));
      const received = got[0];
      await internals.invoke("plugin:event|unlisten", { event: "chapter-saved", eventId });
      await internals.invoke("plugin:event|emit", { event: "chapter-saved", payload: { id: "c2" } });
      await new Promise((r) => setTimeout(r, 200));
      return { permission: Notification.permission, received, afterUnlisten: got.length };
    `);
    // Outside Windows the host is asked, and this host grants notifications.
    assert.equal(r.permission, "granted");
    assert.deepEqual(r.received, { event: "chapter-saved", id: 1, payload: { id: "c1" } });
    assert.equal(r.afterUnlisten, 1, "no event after unlisten");
  });

  it("answers the application's commands and refuses what no grant covers", async () => {
    const r = await host.run<Record<string, { ok?: unknown; error?: string }>>(`${settle}
      return {
        preferences: await call("get_system_preferences"),
        platform: await call("get_platform_info"),
        setTitle: await call("plugin:window|set_title", { value: "x" }),
        execute: await call("plugin:shell|execute", { program: "sh", args: ["-c", "true"] }),
        download: await call("plugin:updater|download", {}),
        install: await call("plugin:updater|install", {}),
        notFound: await call("plugin:fs|scope-app-recursive"),
      };
    `);
    assert.deepEqual(r.preferences.ok, { dark_mode: false, language: "en", locale: "c." });
    assert.equal((r.platform.ok as { os: string }).os, "linux");
    const refusals: Array<[string, string]> = [
      ["setTitle", "Command plugin:window|set_title not allowed by ACL"],
      ["execute", "Command plugin:shell|execute not allowed by ACL"],
      ["download", "Command plugin:updater|download not allowed by ACL"],
      ["install", "Command plugin:updater|install not allowed by ACL"],
      ["notFound", "Command scope-app-recursive not found"],
    ];
    for (const [name, text] of refusals) assert.equal(r[name].error, text, name);
  });

  it("removes the page callback when a listener is removed", async () => {
    const r = await host.run<{ before: number; listening: number; after: number; received: number }>(`
      const internals = window.__TOVIK_INTERNALS__;
      const got = [];
      const before = internals.callbacks.size;
      const unlisten = await window.__TOVIK__.event.listen("draft-kept", (event) => got.push(event));
      const listening = internals.callbacks.size;
      await unlisten();
      await internals.invoke("plugin:event|emit", { event: "draft-kept", payload: 1 });
      await new Promise((r) => setTimeout(r, 200));
      return { before, listening, after: internals.callbacks.size, received: got.length };
    `);
    assert.equal(r.listening, r.before + 1, "listening holds one page callback");
    assert.equal(r.after, r.before, "unlisten leaves no callback behind");
    assert.equal(r.received, 0);
  });

  // Runs last: once the main transport has failed, the page keeps the
  // fallback for the rest of its life.
  it("sends the same calls through the message channel when the IPC scheme fails", async () => {
    const r = await host.run<Record<string, unknown>>(`${settle}
      let fetches = 0;
      window.fetch = () => { fetches++; return Promise.reject(new TypeError("blocked for the test")); };
      const got = [];
      const handler = internals.transformCallback((event) => got.push(event.payload));
      const eventId = await internals.invoke("plugin:event|listen", { event: "fallback", target: { kind: "Any" }, handler });
      const bytes = new Uint8Array([0, 1, 2, 250, 255]);
      const options = { baseDir: "AppData" };
      const headers = { path: encodeURIComponent("fallback.bin"), options: encodeURIComponent(JSON.stringify(options)) };
      const written = await internals.invoke("plugin:fs|write_file", bytes, { headers }).then((ok) => ({ ok }), (error) => ({ error: String(error) }));
      const back = await call("plugin:fs|read_file", { path: "fallback.bin", options });
      const hooked = { __TOVIK_TO_IPC_KEY__: () => "from the hook" };
      const text = await call("plugin:fs|write_text_file", { path: "hook.txt", data: hooked, options });
      const textBack = await call("plugin:fs|read_text_file", { path: "hook.txt", options });
      const emitted = await call("plugin:event|emit", { event: "fallback", payload: new Map([["chapter", "c3"]]) });
      for (let i = 0; i < 50 && got.length === 0; i++) await new Promise((r) => setTimeout(r, 20));
      await internals.invoke("plugin:event|unlisten", { event: "fallback", eventId });
      return { fetches, written, back: Array.from(new Uint8Array(back.ok ?? [])), text, textBack, emitted, got };
    `);
    assert.equal(r.fetches, 1, "only the first call tried the IPC scheme");
    assert.deepEqual(r.written, { ok: null });
    assert.deepEqual(r.back, [0, 1, 2, 250, 255]);
    assert.deepEqual(r.text, { ok: null });
    assert.deepEqual(r.textBack, { ok: "from the hook" });
    assert.deepEqual(r.emitted, { ok: null });
    assert.deepEqual(r.got, [{ chapter: "c3" }], "a Map arrives as an object");
  });
});
