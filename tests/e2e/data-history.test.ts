// Version history on the data page against the real backend's change log:
// the newest hundred changes, restoring a deleted chapter, a cancelled
// restore, and the card shown when the backend has no change log.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, startShellStack, type Account, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

async function openHistory(page: Page): Promise<void> {
  await page.goto(`${site.origin}/dashboard/data`);
  await page.locator("[data-data-page]").waitFor();
}

async function activeProject(page: Page): Promise<string> {
  const id = await page.evaluate(() => localStorage.getItem("tovik.activeProjectId"));
  assert.ok(id);
  return id;
}

/** Requests that would change something in the backend. */
function watchWrites(page: Page): string[] {
  const writes: string[] = [];
  page.on("request", (request) => {
    if (!["GET", "HEAD", "OPTIONS"].includes(request.method()) && /\/(rest|storage)\/v1\//.test(request.url())) writes.push(`${request.method()} ${request.url()}`);
  });
  return writes;
}

async function signedIn(label: string): Promise<{ account: Account; page: Page; projectId: string }> {
  const account = await createAccount(backend, label);
  const context = await openShellContext(browser, backend);
  const page = await openSignedIn(context, site.origin, account);
  return { account, page, projectId: await activeProject(page) };
}

describe("version history", () => {
  it("lists the newest 100 of 150 logged changes, newest first", async () => {
    const { account, page, projectId } = await signedIn("history-150");
    const chapter = (await account.client.from("chapters").select("id").eq("project_id", projectId).single()).data!;
    // Creating the chapter logged one change; 149 renames make 150.
    for (let i = 1; i < 150; i++) {
      assert.equal((await account.client.from("chapters").update({ title: `Draft ${i}` }).eq("id", chapter.id)).error, null);
    }
    const logged = await account.client.from("document_versions").select("id", { count: "exact", head: true }).eq("project_id", projectId);
    assert.equal(logged.count, 150);
    await openHistory(page);
    const rows = page.locator("[data-version-row]");
    await rows.first().waitFor();
    assert.equal(await rows.count(), 100);
    assert.match((await rows.first().textContent()) ?? "", /Draft 149UPDATEDChapter/);
    assert.match((await rows.nth(99).textContent()) ?? "", /Draft 50UPDATED/);
    await page.context().close();
  });

  it("restores a deleted chapter after confirmation, and a cancelled restore sends nothing", async () => {
    const { account, page, projectId } = await signedIn("history-restore");
    const created = await account.client
      .from("chapters")
      .insert({ project_id: projectId, title: "Doomed", content: { text: "<p>keep me</p>" }, word_count: 2, order_index: 1 })
      .select("id")
      .single();
    const chapterId = created.data!.id as string;
    assert.equal((await account.client.from("chapters").delete().eq("id", chapterId)).error, null);
    await openHistory(page);
    const deletedRow = page.locator("[data-version-row]").filter({ hasText: "DoomedDELETED" });
    await deletedRow.waitFor();

    const writes = watchWrites(page);
    const questions: string[] = [];
    page.once("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.dismiss();
    });
    await deletedRow.getByRole("button", { name: "Restore" }).click();
    await page.waitForTimeout(500);
    assert.deepEqual(questions, ['Are you sure you want to restore "Doomed" to this version?']);
    assert.deepEqual(writes, []);
    assert.equal((await account.client.from("chapters").select("id").eq("id", chapterId)).data!.length, 0);

    page.once("dialog", (dialog) => void dialog.accept());
    await deletedRow.getByRole("button", { name: "Restore" }).click();
    await page.locator('[data-message-banner] [role="status"]').filter({ hasText: "Successfully restored to this version." }).waitFor();
    const back = await account.client.from("chapters").select("id, title, content, document_state").eq("id", chapterId).single();
    assert.equal(back.data!.title, "Doomed");
    assert.equal((back.data!.content as { text: string }).text, "<p>keep me</p>");
    assert.equal(back.data!.document_state, null);
    // The workspace was reloaded: the sidebar counts the chapter again.
    await page.waitForFunction(() => document.querySelector('[data-workspace-sidebar] [data-module-row="manuscript"] [data-count]')?.textContent === "2");
    await page.context().close();
  });

  it("shows the Migration Required card when the backend has no change log, and loads again on request", async () => {
    const { page } = await signedIn("history-migration");
    let missing = true;
    await page.context().route("**/rest/v1/document_versions**", async (route) => {
      if (!missing) return route.fallback();
      await route.fulfill({
        status: 404,
        contentType: "application/json",
        body: JSON.stringify({ code: "42P01", message: 'relation "public.document_versions" does not exist', details: null, hint: null }),
      });
    });
    await openHistory(page);
    const card = page.locator("[data-migration-required]");
    await card.getByText("Migration Required").waitFor();
    await card.getByText("supabase/migrations/20260604_add_document_versioning.sql").waitFor();
    assert.equal(await page.locator("[data-message-banner]").count(), 0);
    missing = false;
    await card.getByRole("button", { name: "Check Database Again" }).click();
    await page.locator("[data-version-row]").first().waitFor();
    await page.context().close();
  });
});
