// The sign-up wizard against the real backend, once with sign-ups confirmed
// at once and once with e-mail confirmation required.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import { launchBrowser, watchPageErrors, type RunningBackend, type RunningServer } from "./support/harness";
import { openShellContext, startShellBackend, startShellSite, visibleSidebar } from "./shell-support";

let instant: RunningBackend;
let confirming: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  instant = await startShellBackend();
  confirming = await startShellBackend(["--require-email-confirmation"]);
  site = await startShellSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.stop();
  await instant?.stop();
  await confirming?.stop();
});

const next = (page: Page) => page.getByRole("button", { name: "Continue" });

async function fillAccount(page: Page, email: string, password: string): Promise<void> {
  await page.locator('input[name="name"]').fill("Ana Writer");
  await page.locator('input[name="email"]').fill(email);
  await page.locator('input[name="password"]').fill(password);
}

/** Walks steps 1 to 8 and submits with the given project name. */
async function completeWizard(page: Page, email: string, projectName: string): Promise<void> {
  await page.locator("[data-step='1']").waitFor();
  await next(page).click();
  await fillAccount(page, email, "correct horse");
  await page.locator('input[name="acceptTerms"]').check();
  await next(page).click();
  await page.locator("[data-choice=beginner]").click();
  await next(page).click();
  await page.locator("[data-choice=hobby]").click();
  await next(page).click();
  await next(page).click();
  await page.locator("[data-choice=fantasy]").click();
  await next(page).click();
  await next(page).click();
  await page.getByPlaceholder("Project Title").fill(projectName);
  await next(page).click();
}

describe("onboarding", () => {
  it("Continue stays disabled with a 5-character password or unticked terms", async () => {
    const context = await openShellContext(browser, instant);
    const page = await context.newPage();
    await page.goto(`${site.origin}/onboarding`);
    await next(page).click();
    await page.locator("[data-step='2']").waitFor();
    await fillAccount(page, "short@example.com", "12345");
    await page.locator('input[name="acceptTerms"]').check();
    assert.equal(await next(page).isDisabled(), true);
    assert.match((await page.locator("[data-password-hint]").getAttribute("class")) ?? "", /text-red-600/);
    await page.locator('input[name="password"]').fill("123456");
    assert.equal(await next(page).isEnabled(), true);
    await page.locator('input[name="acceptTerms"]').uncheck();
    assert.equal(await next(page).isDisabled(), true);
    await context.close();
  });

  it("with sign-ups confirmed at once lands on the dashboard with the named project and Chapter 1", async () => {
    const context = await openShellContext(browser, instant);
    const page = await context.newPage();
    const errors = watchPageErrors(page);
    await page.goto(`${site.origin}/onboarding`);
    await completeWizard(page, `wizard-${Date.now()}@example.com`, "The Glass Orchard");
    await page.waitForURL(`${site.origin}/dashboard`);
    const sidebar = visibleSidebar(page);
    await sidebar.locator("[data-project-switcher]").getByText("The Glass Orchard", { exact: true }).waitFor();
    assert.equal(await sidebar.locator("[data-project-count]").textContent(), "1 project");
    await sidebar.getByRole("button", { name: "Expand Manuscript" }).click();
    assert.deepEqual(await sidebar.locator("[data-module-row=manuscript] [data-entry]").allTextContents(), ["Chapter 1"]);
    assert.ok(await page.evaluate(() => localStorage.getItem("tovik.activeProjectId")));
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("with confirmation required lands on the sign-in page with the project name kept", async () => {
    const context = await openShellContext(browser, confirming);
    const page = await context.newPage();
    await page.goto(`${site.origin}/onboarding`);
    await completeWizard(page, `pending-${Date.now()}@example.com`, "Later Book");
    await page.waitForURL((url) => url.pathname === "/login");
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik.pendingProjectName")), "Later Book");
    await context.close();
  });
});
