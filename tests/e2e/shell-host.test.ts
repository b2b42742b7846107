// The workspace shell inside the real desktop host (WebKit, under the test
// display): the sign-in gate, signing in through the page, and the frame
// without the browser's bottom bar. The host hands the page the configured
// backend address, so this test needs that port; when something else holds
// it, the signed-in part is skipped rather than talk to a foreign service.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { HOST_PAGE_HELPERS, configuredBackend, startHost, type HostSession, type RunningBackend } from "./support/harness";
import { createAccount, startConfiguredBackend, type Account } from "./shell-support";

describe("workspace shell in the desktop host", () => {
  let host: HostSession;
  let backend: RunningBackend | null = null;
  let account: Account | null = null;

  before(async () => {
    backend = await startConfiguredBackend();
    if (backend) account = await createAccount(backend, "host-shell");
    host = await startHost({ LANG: "C.UTF-8" });
  });

  after(async () => {
    await host?.close();
    await backend?.stop();
  });

  it("signed out, the dashboard sends the window to the sign-in page", async () => {
    const state = await host.run<{ path: string; form: boolean }>(`
      for (let i = 0; i < 150 && !(location.pathname === "/login" && document.querySelector("[data-login-page] form")); i++) await new Promise((r) => setTimeout(r, 100));
      return { path: location.pathname, form: !!document.querySelector("[data-login-page] form") };
    `);
    assert.deepEqual(state, { path: "/login", form: true });
  });

  it("signing in opens the frame with every module and no bottom bar", async (t) => {
    if (!account) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    const state = await host.run<{ path: string; modules: number; bottomBar: boolean; hostClass: boolean } | { thrown: string }>(
      `${HOST_PAGE_HELPERS}
      const [email, password] = [arguments[0], arguments[1]];
      await signIn(email, password);
      for (let i = 0; i < 200 && !document.querySelector("[data-workspace-sidebar] [data-module-row]"); i++) await new Promise((r) => setTimeout(r, 100));
      return {
        path: location.pathname,
        modules: document.querySelectorAll("[data-sidebar-column] [data-module-row]").length,
        bottomBar: !!document.querySelector("[data-mobile-bottom-nav]"),
        hostClass: document.documentElement.classList.contains("host-app"),
      };
    `,
      account.email,
      account.password,
    );
    assert.deepEqual(state, { path: "/dashboard", modules: 20, bottomBar: false, hostClass: true });
  });
});
