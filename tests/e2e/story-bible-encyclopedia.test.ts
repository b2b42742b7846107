// The encyclopedia against the real backend: letter groups, the category
// filter with a search, see-also links (a deleted target keeps its id),
// tags typed with commas and Backspace, typing while a save is under way,
// declining a delete, and a viewer's read-only page.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Page } from "playwright-core";
import { openSignedIn, startShellStack, type ShellStack } from "./shell-support";
import { answerNextDialog, elementWrites, insertElement, newContext, rowOf, signedIn, viewerOf, waitFor } from "./story-bible-support";

let stack: ShellStack;

before(async () => {
  stack = await startShellStack();
});

after(() => stack?.stop());

const open = (page: Page, id: string) => page.goto(`${stack.site.origin}/dashboard/encyclopedia?id=${id}`);
const editorOf = (page: Page, id: string) => page.locator(`[data-entry-editor="${id}"]`);

describe("encyclopedia list", () => {
  it("groups by letter, filters by category and search, and follows see-also links; a deleted target stays stored", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "wiki-list");
    const add = (name: string, attributes: Record<string, unknown>) => insertElement(s.account, s.projectId, "encyclopedia", name, attributes);
    await add("Éowyn", { category: "person" });
    await add("42 Wallace", { category: "place" });
    await add("", { category: "term" });
    const harbor = await add("harbor", { category: "place", summary: "Where ships rest" });
    const master = await add("Harbor Master", { category: "person" });
    const oldHarbor = await add("Old Harbor", { category: "place" });
    await add("Dunes", { category: "place", tags: "desert" });
    const gone = await add("Lost Island", { category: "place" });
    const compass = await add("Compass", { category: "object", see_also: `${master}, ${gone}` });
    assert.equal((await s.account.client.from("world_elements").delete().eq("id", gone)).error, null);

    await open(s.page, compass);
    await editorOf(s.page, compass).waitFor();
    const groups = s.page.locator("[data-letter-group]");
    assert.deepEqual(await groups.evaluateAll((els) => els.map((el) => el.getAttribute("data-letter-group"))), ["#", "C", "D", "H", "O"]);
    const hash = s.page.locator('[data-letter-group="#"] [data-entry-row]');
    assert.deepEqual(await hash.evaluateAll((els) => els.map((el) => el.querySelector("span span")?.textContent)), ["Untitled", "42 Wallace", "Éowyn"]);
    assert.equal(await s.page.locator('[data-letter-group="H"] header').textContent(), "H2 entries");
    assert.equal(await s.page.locator("[data-page-meta]").textContent(), "Compass");

    await s.page.locator('[data-category-filter="place"]').click();
    await s.page.getByPlaceholder("Search wiki…").fill("harbor");
    const rows = s.page.locator("[data-entry-row]");
    await waitFor(() => rows.count(), (n) => n === 2, "the filtered list");
    assert.deepEqual(await rows.evaluateAll((els) => els.map((el) => el.getAttribute("data-entry-row"))), [harbor, oldHarbor]);
    assert.equal(await s.page.locator("[data-visible-count]").textContent(), "2 visible");

    // One chip: the deleted target shows none. Editing keeps its id stored.
    const chips = editorOf(s.page, compass).locator("[data-see-also-chip]");
    assert.equal(await chips.count(), 1);
    await editorOf(s.page, compass).getByPlaceholder("A one-paragraph blurb that appears in search results…").fill("Points north");
    const saved = await waitFor(() => rowOf(s.account, compass), (row) => row?.attributes.summary === "Points north", "the summary to be saved");
    assert.equal(saved!.attributes.see_also, `${master}, ${gone}`);
    assert.equal(saved!.attributes.category, "object");

    await chips.getByRole("button", { name: "Harbor Master", exact: true }).click();
    await s.page.waitForURL((url) => url.searchParams.get("id") === master);
    assert.equal(await editorOf(s.page, master).getByLabel("Entry title").inputValue(), "Harbor Master");
    await s.context.close();
  });
});

describe("encyclopedia editor", () => {
  it("saves nothing on opening; adds a typed tag once at the comma and removes the last one with Backspace", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "wiki-tags");
    const id = await insertElement(s.account, s.projectId, "encyclopedia", "Tides", { category: "concept", keep: "me" });
    const writes = elementWrites(s.page);
    await open(s.page, id);
    const field = editorOf(s.page, id).getByLabel("Tags", { exact: true });
    await field.waitFor();
    await s.page.waitForTimeout(1200);
    assert.equal(writes.length, 0, "opening an entry saves nothing");
    await field.click();
    await s.page.keyboard.type("sea,");
    await s.page.keyboard.type("moon,");
    await s.page.keyboard.type("sea,");
    assert.deepEqual(await s.page.locator("[data-tag]").evaluateAll((els) => els.map((el) => el.getAttribute("data-tag"))), ["sea", "moon"]);
    assert.equal(await field.inputValue(), "");
    let row = await waitFor(() => rowOf(s.account, id), (r) => r?.attributes.tags === "sea, moon", "the tags to be saved");
    assert.equal(row!.attributes.keep, "me");
    await s.page.keyboard.press("Backspace");
    assert.deepEqual(await s.page.locator("[data-tag]").evaluateAll((els) => els.map((el) => el.getAttribute("data-tag"))), ["sea"]);
    row = await waitFor(() => rowOf(s.account, id), (r) => r?.attributes.tags === "sea", "the removal to be saved");
    await s.context.close();
  });

  it("keeps what is typed while a save is under way, and saves it after", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "wiki-typing");
    const id = await insertElement(s.account, s.projectId, "encyclopedia", "Tide", { category: "concept" });
    await open(s.page, id);
    const writes = elementWrites(s.page);
    // Every save takes 1.5 s to answer.
    await s.page.route("**/rest/v1/world_elements**", async (route) => {
      if (route.request().method() === "PATCH") await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.fallback();
    });
    const title = editorOf(s.page, id).getByLabel("Entry title");
    await title.click();
    await title.press("End");
    await s.page.keyboard.type(" pools");
    await waitFor(async () => writes.length, (n) => n >= 1, "the first save to start");
    await s.page.keyboard.type(" and reefs");
    await s.page.waitForTimeout(2000);
    assert.equal(await title.inputValue(), "Tide pools and reefs", "the first save's reply does not overwrite newer typing");
    await waitFor(() => rowOf(s.account, id), (r) => r?.name === "Tide pools and reefs", "the later text to be saved");
    assert.equal(await title.inputValue(), "Tide pools and reefs");
    await s.context.close();
  });

  it("deletes only after the question is answered yes", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "wiki-delete");
    const id = await insertElement(s.account, s.projectId, "encyclopedia", "Kraken", { category: "creature" });
    await open(s.page, id);
    const remove = editorOf(s.page, id).getByRole("button", { name: "Delete entry" });
    const declined = answerNextDialog(s.page, false);
    await remove.click();
    assert.equal(await declined, 'Delete "Kraken"?');
    await s.page.waitForTimeout(700);
    assert.notEqual(await rowOf(s.account, id), null, "declining keeps the entry");
    assert.equal(await editorOf(s.page, id).count(), 1);

    const accepted = answerNextDialog(s.page, true);
    await remove.click();
    await accepted;
    await waitFor(() => rowOf(s.account, id), (row) => row === null, "the entry to be deleted");
    await s.context.close();
  });

  it("creates an entry as 'New entry' with the concept category", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "wiki-create");
    await s.page.goto(`${stack.site.origin}/dashboard/encyclopedia`);
    await s.page.getByRole("button", { name: "New entry" }).click();
    await s.page.waitForURL((url) => url.searchParams.has("id"));
    const id = new URL(s.page.url()).searchParams.get("id")!;
    const row = await waitFor(() => rowOf(s.account, id), (r) => r?.name === "New entry", "the new entry");
    assert.deepEqual(row!.attributes, { category: "concept", aliases: "", tags: "" });
    await s.context.close();
  });
});

describe("encyclopedia roles", () => {
  it("a viewer reads the entry and can change nothing; nothing is sent", async () => {
    const owner = await signedIn(stack.browser, stack.backend, stack.site, "wiki-owner");
    const { viewer, projectId } = await viewerOf(stack.backend, owner.account, "wiki-viewer");
    const id = await insertElement(owner.account, projectId, "encyclopedia", "Sealed Vault", { category: "place", tags: "secret" });
    const context = await newContext(stack.browser, stack.backend, { "tovik.activeProjectId": projectId });
    const page = await openSignedIn(context, stack.site.origin, viewer, `/dashboard/encyclopedia?id=${id}`);
    const writes = elementWrites(page);
    const editor = editorOf(page, id);
    await editor.waitFor();
    assert.equal(await editor.getByLabel("Entry title").inputValue(), "Sealed Vault");
    assert.equal(await editor.getByLabel("Entry title").getAttribute("readonly"), "");
    assert.equal(await page.getByRole("button", { name: "New entry" }).count(), 0);
    assert.equal(await page.getByRole("button", { name: "Delete entry" }).count(), 0);
    assert.equal(await page.getByRole("button", { name: "Link entry" }).count(), 0);
    assert.equal(await editor.getByLabel("Tags", { exact: true }).count(), 0);
    await editor.getByLabel("Entry title").click();
    await page.keyboard.type("X");
    await page.waitForTimeout(1200);
    assert.equal(writes.length, 0);
    await context.close();
    await owner.context.close();
  });
});
