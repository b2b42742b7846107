// The settings page and account deletion against the real backend, in one
// signed-in page: profile edits that survive a reload and keep a sign-up
// level the page does not offer, the save pill's course, creating a project
// from the header, and deleting the account (refusals first, then for real).
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import type { BrowserContext, Page, Route } from "playwright-core";
import { waitFor } from "./planning-support";
import { type Account, BUILT_IN_BACKEND, createAccount, openShellContext, openSignedIn, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let account: Account;
let context: BrowserContext;
let page: Page;

before(async () => {
  stack = await startShellStack();
  account = await createAccount(stack.backend, "settings");
  context = await openShellContext(stack.browser, stack.backend, { width: 1440, height: 900 });
  page = await openSignedIn(context, stack.site.origin, account, "/dashboard/settings");
});

after(() => stack?.stop());

const banner = () => page.locator("[data-settings-banner]");

/**
 * Records every state the header's save pill takes, in order, without
 * repeats. The recorder is passed as text: the test runner's compiler would
 * otherwise wrap its named functions in a helper the page does not have.
 */
async function recordPill(): Promise<() => Promise<string[]>> {
  await page.evaluate(`(() => {
    const seen = [];
    window.__pill = seen;
    const note = () => {
      const state = document.querySelector("[data-page-header] [data-save-state]")?.getAttribute("data-save-state");
      if (state && seen.at(-1) !== state) seen.push(state);
    };
    note();
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, attributes: true });
  })()`);
  return () => page.evaluate(() => (window as unknown as { __pill: string[] }).__pill);
}

describe("settings", () => {
  it("saves the profile for good, keeps a stored expert level, and shows Saving, Saved, Synced", async () => {
    await account.client.from("profiles").update({ experience_level: "expert", genre: null }).eq("id", account.id);
    await page.reload({ waitUntil: "domcontentloaded" });
    const level = page.locator('select[name="experience_level"]');
    await level.waitFor();
    assert.equal(await level.inputValue(), "", "an unknown level shows the placeholder");
    const save = page.getByRole("button", { name: "Save Profile" });
    assert.equal(await save.isEnabled(), true, "a stored absent genre counts as a change");

    // The save is held back a little so that its Saving state is on screen long enough to be seen.
    await context.route(`${BUILT_IN_BACKEND}/rest/v1/profiles**`, async (route: Route) => {
      if (route.request().method() === "PATCH") await new Promise((resolve) => setTimeout(resolve, 700));
      await route.fallback();
    });
    const pill = await recordPill();
    await page.locator('input[name="name"]').fill("Ana Writer");
    await save.click();
    await banner().filter({ hasText: "Profile saved successfully" }).waitFor();
    await waitFor(pill, (states) => states.at(-1) === "idle" && states.includes("saved"), "the pill to settle", 200);
    assert.deepEqual((await pill()).slice(-3), ["saving", "saved", "idle"]);
    await context.unroute(`${BUILT_IN_BACKEND}/rest/v1/profiles**`);

    const { data } = await account.client.from("profiles").select("name, experience_level, genre").eq("id", account.id).single();
    assert.deepEqual(data, { name: "Ana Writer", experience_level: "expert", genre: "" });
    await page.reload({ waitUntil: "domcontentloaded" });
    await waitFor(() => page.locator('input[name="name"]').inputValue(), (v) => v === "Ana Writer", "the saved name after a reload");
    assert.equal(await page.getByRole("button", { name: "Save Profile" }).isDisabled(), true);
  });

  it("creates a project from the header and switches to it", async () => {
    await page.locator("[data-page-header]").getByRole("button", { name: "Create Project" }).click();
    await banner().filter({ hasText: "New project created" }).waitFor();
    const selector = page.locator('select[name="active_project"]');
    await waitFor(() => selector.evaluate((el: HTMLSelectElement) => el.selectedOptions[0]?.textContent ?? ""), (t) => t === "New Project", "New Project selected");
    const { data } = await account.client.from("projects").select("title").eq("title", "New Project");
    assert.equal(data?.length, 1);
    assert.equal(await page.locator("[data-total-projects]").textContent(), "2");
  });
});

function filesHolding(dir: string, marker: string): string[] {
  return readdirSync(dir, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath, entry.name))
    .filter((file) => readFileSync(file).includes(marker));
}

describe("account deletion", () => {
  it("needs the phrase, reports refusals, then deletes the account and its stored files", async () => {
    const marker = `settings-bytes-${Date.now()}`;
    const upload = await account.client.storage.from("user-uploads").upload(`${account.id}/files/1-notes.txt`, new Blob([marker]));
    assert.equal(upload.error, null);
    assert.equal(filesHolding(stack.backend.dataDir, marker).length, 1);

    await page.getByRole("tab", { name: "Settings" }).click();
    await page.locator("[data-danger-zone]").getByRole("link", { name: "Delete" }).click();
    await page.waitForURL(`${stack.site.origin}/account/delete`);
    await waitFor(() => page.locator("[data-account-email]").textContent(), (t) => t === account.email, "the signed-in address");
    await page.getByRole("button", { name: "I understand, continue" }).click();

    const field = page.locator('input[name="confirmation"]');
    const remove = page.getByRole("button", { name: "Permanently delete account" });
    await field.fill("Delete My Account ");
    assert.equal(await remove.isDisabled(), true, "a trailing blank does not match");
    await field.press("Enter");
    assert.equal(await page.locator("main[data-account-deletion]").getAttribute("data-account-deletion"), "typing");

    const refusals: [body: string, status: number, shown: string][] = [
      [JSON.stringify({ success: false, error: "x" }), 200, "x"],
      ["{}", 500, "Account deletion failed. Please contact support."],
    ];
    for (const [body, status, shown] of refusals) {
      await context.route(`${BUILT_IN_BACKEND}/functions/v1/delete-account`, (route) => route.fulfill({ status, contentType: "application/json", body }));
      await field.fill("Delete My Account");
      await remove.click();
      await waitFor(() => page.locator("[data-deletion-error]").textContent(), (t) => t === shown, `the error ${shown}`);
      await context.unroute(`${BUILT_IN_BACKEND}/functions/v1/delete-account`);
      await page.getByRole("button", { name: "Try again" }).click();
      assert.equal(await field.inputValue(), "");
    }

    await field.fill("delete my account");
    await remove.click();
    await page.getByRole("heading", { name: "Account deleted" }).waitFor();

    const again = await account.client.auth.signInWithPassword({ email: account.email, password: account.password });
    assert.equal(again.error?.message, "Invalid login credentials");
    assert.deepEqual(filesHolding(stack.backend.dataDir, marker), []);
    await page.goto(`${stack.site.origin}/dashboard`, { waitUntil: "domcontentloaded" });
    await page.waitForURL(/\/login/);
  });
});
