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
});
