// Research dossiers against the real backend: what a new dossier stores,
// the card's counts, notes newest first, a broken source list, declining a
// delete and a viewer's read-only page.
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

const research = (page: Page, id?: string) => page.goto(`${stack.site.origin}/dashboard/research${id ? `?id=${id}` : ""}`);
const editorOf = (page: Page, id: string) => page.locator(`[data-dossier-editor="${id}"]`);
const listOf = (value: unknown): Record<string, unknown>[] => JSON.parse(value as string);

describe("research dossiers", () => {
  it("a new dossier stores exactly status, topic, questions and sources", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "dossier-create");
    await research(s.page);
    await s.page.getByText("No investigations yet").waitFor();
    await s.page.getByRole("button", { name: "New dossier" }).click();
    await s.page.waitForURL((url) => url.searchParams.has("id"));
    const id = new URL(s.page.url()).searchParams.get("id")!;
    await editorOf(s.page, id).waitFor();
    const row = await waitFor(() => rowOf(s.account, id), (r) => r?.name === "New investigation", "the new dossier");
    assert.deepEqual(row!.attributes, { status: "active", topic: "", questions: "[]", sources: "[]" });
    await s.context.close();
  });

  it("cards count one source and one open question; notes go newest first", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "dossier-notes");
    const questions = JSON.stringify([
      { id: "q1", text: "Who?", answered: true },
      { id: "q2", text: "When?", answered: false },
    ]);
    const id = await insertElement(s.account, s.projectId, "research", "Lighthouses", { status: "lead", topic: "Coasts", sources: JSON.stringify([{ id: "s1", title: "Log", url: "", type: "book" }]), questions, extra: "kept" });
    await research(s.page);
    const card = s.page.locator(`[data-dossier-card="${id}"]`);
    await card.waitFor();
    assert.equal(await card.locator("[data-card-sources]").textContent(), "1 source");
    assert.equal(await card.locator("[data-card-open]").textContent(), "1 open");
    assert.equal(await card.locator("text=No findings yet.").count(), 1);

    await card.click();
    const editor = editorOf(s.page, id);
    await editor.waitFor();
    await editor.getByRole("button", { name: "Note", exact: true }).click();
    await editor.getByLabel("Note", { exact: true }).first().fill("first");
    await editor.getByRole("button", { name: "Note", exact: true }).click();
    await editor.getByLabel("Note", { exact: true }).first().fill("second");
    const row = await waitFor(() => rowOf(s.account, id), (r) => listOf(r?.attributes.notes ?? "[]").length === 2 && listOf(r!.attributes.notes)[0].body === "second", "both notes");
    const notes = listOf(row!.attributes.notes);
    assert.deepEqual(notes.map((n) => n.body), ["second", "first"]);
    assert.ok(String(notes[0].ts) >= String(notes[1].ts));
    assert.equal(row!.attributes.extra, "kept");
    assert.equal(row!.attributes.findings, "", "the first save writes all seven attributes");
    assert.equal(row!.attributes.tags, "");
    await s.context.close();
  });

  it("a broken source list shows none; Add source stores a list of one", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "dossier-sources");
    const id = await insertElement(s.account, s.projectId, "research", "Maps", { status: "active", sources: "{not json", questions: '{"id":"x"}' });
    await research(s.page, id);
    const editor = editorOf(s.page, id);
    await editor.getByText("No sources cited yet.").waitFor();
    await editor.getByText("What are you trying to figure out?").waitFor();
    await editor.getByRole("button", { name: "Add source" }).click();
    const row = await waitFor(() => rowOf(s.account, id), (r) => String(r?.attributes.sources ?? "").startsWith("["), "the new source list");
    const sources = listOf(row!.attributes.sources);
    assert.equal(sources.length, 1);
    assert.deepEqual({ ...sources[0], id: "" }, { id: "", title: "", url: "", type: "web" });
    // A citation is no link; an address is.
    await editor.getByLabel("Source address").fill("Smith, Tides, p. 4");
    assert.equal(await editor.locator("[data-source-link]").count(), 0);
    await editor.getByLabel("Source address").fill("https://example.com/tides");
    assert.equal(await editor.locator("[data-source-link]").getAttribute("rel"), "noopener noreferrer");
    await s.context.close();
  });

  it("declining the delete keeps the dossier", async () => {
    const s = await signedIn(stack.browser, stack.backend, stack.site, "dossier-delete");
    const id = await insertElement(s.account, s.projectId, "research", "Poisons", { status: "active" });
    await research(s.page, id);
    const declined = answerNextDialog(s.page, false);
    await editorOf(s.page, id).getByRole("button", { name: "Delete dossier" }).click();
    assert.equal(await declined, 'Delete "Poisons"?');
    await s.page.waitForTimeout(700);
    assert.notEqual(await rowOf(s.account, id), null);
    assert.equal(await editorOf(s.page, id).count(), 1);
    await s.context.close();
  });

  it("a viewer sees the dossier read-only and sends nothing", async () => {
    const owner = await signedIn(stack.browser, stack.backend, stack.site, "dossier-owner");
    const { viewer, projectId } = await viewerOf(stack.backend, owner.account, "dossier-viewer");
    const id = await insertElement(owner.account, projectId, "research", "Sealed Case", { status: "resolved", topic: "Crime" });
    const context = await newContext(stack.browser, stack.backend, { "tovik.activeProjectId": projectId });
    const page = await openSignedIn(context, stack.site.origin, viewer, `/dashboard/research?id=${id}`);
    const writes = elementWrites(page);
    const editor = editorOf(page, id);
    await editor.waitFor();
    assert.equal(await editor.getByLabel("Dossier title").inputValue(), "Sealed Case");
    for (const name of ["New dossier", "Delete dossier", "Add source", "Ask", "Note"]) {
      assert.equal(await page.getByRole("button", { name, exact: true }).count(), 0, name);
    }
    await editor.getByLabel("Dossier title").click();
    await page.keyboard.type("X");
    await page.waitForTimeout(1200);
    assert.equal(writes.length, 0);
    await context.close();
    await owner.context.close();
  });
});
