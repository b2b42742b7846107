// Sign-in, the dashboard's sign-in gate and the `redirect` rule, in headless
// Chromium against the exported site and the real backend.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser } from "playwright-core";
import { watchPageErrors, type RunningBackend, type RunningServer } from "./support/harness";
import { BUILT_IN_BACKEND, createAccount, openShellContext, signInThroughPage, type Account, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;
let account: Account;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
  account = await createAccount(backend, "sign-in");
});

after(() => stack?.stop());

describe("sign-in gate", () => {
  it("a signed-out visit to a module ends on the sign-in page and signing in returns there", async () => {
    const context = await openShellContext(browser, backend);
    const page = await context.newPage();
    const errors = watchPageErrors(page);
    await page.goto(`${site.origin}/dashboard/characters`);
    await page.waitForURL((url) => url.pathname === "/login");
    await signInThroughPage(page, account);
    await page.waitForURL(`${site.origin}/dashboard/characters`);
    await page.getByRole("heading", { name: "Characters", level: 1 }).waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("a signed-in visit to the sign-in page goes straight on", async () => {
    const context = await openShellContext(browser, backend);
    const page = await context.newPage();
    await page.goto(`${site.origin}/login`);
    await signInThroughPage(page, account);
    await page.waitForURL(`${site.origin}/dashboard`);
    await page.goto(`${site.origin}/login?redirect=/dashboard/lore`);
    await page.waitForURL(`${site.origin}/dashboard/lore`);
    await context.close();
  });
});

describe("a failing backend", () => {
  it("keeps a signed-in user on the dashboard with the error card instead of sending them to sign in", async () => {
    const context = await openShellContext(browser, backend);
    const page = await context.newPage();
    await page.goto(`${site.origin}/login?redirect=/dashboard/items`);
    await signInThroughPage(page, account);
    await page.waitForURL(`${site.origin}/dashboard/items`);
    await page.locator("[data-dashboard-frame]").waitFor();
    await context.route(`${BUILT_IN_BACKEND}/rest/v1/**`, (route) =>
      route.fulfill({ status: 503, contentType: "application/json", body: JSON.stringify({ message: "service unavailable" }) }),
    );
    await page.reload();
    await page.getByText("Error loading project").waitFor();
    await page.waitForTimeout(500);
    assert.equal(new URL(page.url()).pathname, "/dashboard/items");
    await context.close();
  });
});

describe("redirect after sign-in", () => {
  const cases: [name: string, query: string, expected: string][] = [
    ["the invite page with its token", "redirect=/invite?token=abc", "/invite?token=abc"],
    ["protocol-relative", "redirect=//x", "/dashboard"],
    ["absolute address", `redirect=${encodeURIComponent("https://evil.example/")}`, "/dashboard"],
    ["backslash form", `redirect=${encodeURIComponent("/\\evil.example")}`, "/dashboard"],
  ];
  for (const [name, query, expected] of cases) {
    it(`${name} lands on ${expected}`, async () => {
      const context = await openShellContext(browser, backend);
      const page = await context.newPage();
      await page.goto(`${site.origin}/login?${query}`);
      await signInThroughPage(page, account);
      await page.waitForURL((url) => url.origin === site.origin && `${url.pathname}${url.search}` === expected);
      await context.close();
    });
  }
});

describe("failed sign-in", () => {
  it("shows the backend's message, keeps the fields and re-enables the button", async () => {
    const context = await openShellContext(browser, backend);
    const page = await context.newPage();
    await page.goto(`${site.origin}/login`);
    await signInThroughPage(page, { email: account.email, password: "wrong password" });
    const alert = page.locator("[data-login-error]");
    await alert.waitFor();
    assert.match((await alert.textContent()) ?? "", /invalid/i);
    assert.ok(await page.getByRole("button", { name: "Log In" }).isEnabled());
    assert.equal(await page.locator('input[name="email"]').inputValue(), account.email);
    assert.equal(await page.locator('input[name="password"]').inputValue(), "wrong password");
    assert.equal(new URL(page.url()).pathname, "/login");
    await context.close();
  });
});
