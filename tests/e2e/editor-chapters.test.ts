// The manuscript's chapters against the real backend: which chapter is
// shown, deleting chapters, what a viewer is offered, chapters deleted on
// another device, and chapters that were only looked at.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Page } from "playwright-core";
import { getChapterText } from "../../web/foundation/data/records";
import { ACTIVE_PROJECT_KEY } from "../../web/foundation/workspace/active-project-id";
import { createAccount, openShellContext, openSignedIn, startShellStack, type Account, type ShellStack } from "./shell-support";

let stack: ShellStack;

before(async () => {
  stack = await startShellStack();
});

after(() => stack?.stop());

interface StoredChapter {
  id: string;
  title: string;
  content: unknown;
}

async function storedChapters(account: Account): Promise<StoredChapter[]> {
  const { data, error } = await account.client.from("chapters").select("id, title, content").order("order_index");
  if (error) throw error;
  return data as StoredChapter[];
}

async function until<T>(what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = 10000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    assert.ok(Date.now() < deadline, what);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

/** The manuscript page of a new account whose project holds these chapters, each with the text "<title> text" (the first is the bootstrap chapter). */
async function manuscriptWith(label: string, titles: string[]) {
  const account = await createAccount(stack.backend, label);
  const context = await openShellContext(stack.browser, stack.backend);
  const page = await openSignedIn(context, stack.site.origin, account, "/dashboard/manuscript");
  await editorSurface(page).waitFor();
  const [first] = await storedChapters(account);
  const { data: project } = await account.client.from("chapters").select("project_id").eq("id", first.id).single();
  for (const [index, title] of titles.slice(1).entries()) {
    const inserted = await account.client.from("chapters").insert({ project_id: (project as { project_id: string }).project_id, title, order_index: index + 1, content: { text: `<p>${title} text</p>` } });
    assert.equal(inserted.error, null);
  }
  const rename = await account.client.from("chapters").update({ title: titles[0], content: { text: `<p>${titles[0]} text</p>` } }).eq("id", first.id);
  assert.equal(rename.error, null);
  await page.reload();
  await shownTitle(page, titles[0]);
  return { account, context, page, chapters: await storedChapters(account) };
}

function editorSurface(page: Page) {
  return page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
}

async function shownTitle(page: Page, title: string) {
  const shown = () => (document.querySelector("[data-manuscript-page] input") as HTMLInputElement | null)?.value ?? null;
  try {
    await page.waitForFunction((expected) => (document.querySelector("[data-manuscript-page] input") as HTMLInputElement | null)?.value === expected, title);
  } catch (error) {
    // Say what the page showed instead, so a failure can be told apart.
    const state = await page.evaluate(shown).catch(() => "(page gone)");
    const noChapter = await page.getByText("Ready to write?").count().catch(() => 0);
    throw new Error(`expected the chapter "${title}" on screen; the title field shows ${JSON.stringify(state)}${noChapter ? ', with "Ready to write?"' : ""} at ${page.url()}`, { cause: error });
  }
}

async function openOutline(page: Page) {
  await page.getByRole("button", { name: "Outline", exact: true }).first().click();
  await page.locator("[data-manuscript-outline]").waitFor();
}

async function deleteFromCard(page: Page, id: string) {
  await page.locator(`[data-chapter-card="${id}"]`).getByRole("button", { name: "Chapter menu" }).click();
  await page.getByRole("menuitem", { name: "Delete chapter" }).click();
}

describe("which chapter is shown", () => {
  it("arriving with ?id= opens that chapter, and Open Editor on another card shows that one", async () => {
    const { context, page, chapters } = await manuscriptWith("ms-query", ["One", "Two", "Three"]);
    await page.goto(`${stack.site.origin}/dashboard/manuscript?id=${chapters[2].id}`);
    await shownTitle(page, "Three");
    assert.equal(await editorSurface(page).textContent(), "Three text");

    await openOutline(page);
    await page.locator(`[data-chapter-card="${chapters[0].id}"]`).getByRole("button", { name: "Open Editor" }).click();
    await shownTitle(page, "One");
    assert.equal(await page.locator("[data-manuscript-outline]").count(), 0, "back in the editor view");
    await context.close();
  });

  it("deleting the active chapter opens the first remaining one; deleting the last shows Ready to write?", async () => {
    const { account, context, page, chapters } = await manuscriptWith("ms-delete", ["One", "Two"]);
    await page.goto(`${stack.site.origin}/dashboard/manuscript?id=${chapters[1].id}`);
    await shownTitle(page, "Two");

    await openOutline(page);
    await deleteFromCard(page, chapters[1].id);
    await page.locator(`[data-chapter-card="${chapters[1].id}"]`).waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Editor", exact: true }).click();
    await shownTitle(page, "One");

    await openOutline(page);
    await deleteFromCard(page, chapters[0].id);
    await page.getByRole("button", { name: "Editor", exact: true }).click();
    await page.getByText("Ready to write?").waitFor();
    await page.getByRole("button", { name: "Create First Chapter" }).waitFor();
    await until("both chapters are gone from the backend", async () => (await storedChapters(account)).length === 0);
    await context.close();
  });
});

describe("roles", () => {
  it("a viewer reads the chapter with no toolbar, no card menus and nothing to create", async () => {
    const owner = await createAccount(stack.backend, "ms-owner");
    const viewer = await createAccount(stack.backend, "ms-viewer");
    const project = await owner.client.from("projects").insert({ user_id: owner.id, title: "Shared Saga", invite_token_enabled: true, invite_token_role: "viewer" }).select().single();
    assert.equal(project.error, null);
    const { id: pid, invite_token: token } = project.data as { id: string; invite_token: string };
    for (const [index, title] of ["Prologue", "Storm"].entries()) {
      const chapter = await owner.client.from("chapters").insert({ project_id: pid, title, order_index: index, content: { text: `<p>${title} text</p>` } });
      assert.equal(chapter.error, null);
    }
    const joined = await viewer.client.rpc("accept_invite_link", { p_invite_token: token });
    assert.equal(joined.error, null);

    const context = await openShellContext(stack.browser, stack.backend, { storage: { [ACTIVE_PROJECT_KEY]: pid } });
    const page = await openSignedIn(context, stack.site.origin, viewer, "/dashboard/manuscript");
    await page.locator("[data-manuscript-page] .ProseMirror[contenteditable=false]").waitFor();
    await shownTitle(page, "Prologue");
    assert.equal(await page.locator("[data-manuscript-toolbar]").count(), 0);
    assert.equal(await page.getByRole("button", { name: "Add New Chapter" }).count(), 0);
    await page.keyboard.press("Alt+N");

    await openOutline(page);
    assert.equal(await page.locator("[data-chapter-card]").count(), 2);
    assert.equal(await page.getByRole("button", { name: "Chapter menu" }).count(), 0, "no card menus");
    assert.equal((await storedChapters(owner)).length, 2, "Alt+N made no chapter");
    await context.close();
  });
});

describe("chapters deleted on another device", () => {
  // One queue once ran the page's chapter saves: a chapter deleted elsewhere
  // failed its save for ever at the head of that queue, so nothing typed in
  // any other chapter reached the backend again.
  it("keeps the unsaved text, offers it as a new chapter, and holds back no other chapter's saves", async () => {
    const { account, context, page, chapters } = await manuscriptWith("ms-gone", ["One", "Two"]);
    const saves: string[] = [];
    page.on("request", (request) => {
      const match = /\/rest\/v1\/chapters\?.*id=eq\.([0-9a-f-]+)/.exec(request.url());
      if (request.method() === "PATCH" && match) saves.push(match[1]);
    });
    await shownTitle(page, "One");
    await editorSurface(page).click();
    await page.keyboard.press("End");
    await page.keyboard.type(" and words typed before the other device deleted it");
    // Deleted elsewhere well inside the page's quiet time.
    const deleted = await account.client.from("chapters").delete().eq("id", chapters[0].id);
    assert.equal(deleted.error, null);

    await page.locator(`[data-gone-chapter="${chapters[0].id}"]`).waitFor({ timeout: 10000 });
    await shownTitle(page, "Two");
    const goneSaves = saves.filter((id) => id === chapters[0].id).length;

    await editorSurface(page).click();
    await page.keyboard.press("End");
    await page.keyboard.type(" still saved");
    await until("the other chapter is saved", async () => (await storedChapters(account)).find((c) => c.id === chapters[1].id && getChapterText(c.content).includes("still saved")));
    assert.equal(saves.filter((id) => id === chapters[0].id).length, goneSaves, "the deleted chapter is not saved again");

    await page.locator(`[data-gone-chapter="${chapters[0].id}"]`).getByRole("button", { name: "Keep as new chapter" }).click();
    await page.locator("[data-gone-chapter]").waitFor({ state: "detached" });
    await shownTitle(page, "One");
    const kept = await until("the kept text is stored in a new chapter", async () =>
      (await storedChapters(account)).find((c) => c.id !== chapters[1].id && getChapterText(c.content).includes("before the other device deleted it")),
    );
    assert.equal(kept.title, "One");
    assert.ok(getChapterText(kept.content).includes("One text"), "with the text the chapter had before");
    await context.close();
  });
});

describe("chapters that were only looked at", () => {
  // A new chapter is stored as "" and the editor writes "<p></p>": taken as
  // a change, every look at an empty chapter wrote it again, logged an
  // "updated" version and asked before the page could be left.
  it("are neither written nor reported as unsaved", async () => {
    const account = await createAccount(stack.backend, "ms-untouched");
    const context = await openShellContext(stack.browser, stack.backend);
    const page = await openSignedIn(context, stack.site.origin, account, "/dashboard/manuscript");
    await editorSurface(page).waitFor();
    const [first] = await storedChapters(account);
    const writes: string[] = [];
    page.on("request", (request) => {
      if (request.method() === "PATCH" && request.url().includes("/rest/v1/chapters")) writes.push(request.url());
    });

    await page.getByRole("button", { name: "Add New Chapter" }).click();
    await shownTitle(page, "Chapter 2");
    await editorSurface(page).click();
    await page.waitForTimeout(500);
    // Leaving the chapter forces a save of whatever differs.
    await page.evaluate(`history.pushState(null, "", "/dashboard/manuscript?id=${first.id}")`);
    await shownTitle(page, "Chapter 1");
    await editorSurface(page).click();
    const prompts = await page.evaluate(`(() => {
      const event = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    })()`);
    assert.equal(prompts, false, "no leave-page prompt");
    await page.waitForTimeout(2500);
    assert.deepEqual(writes, [], "no chapter was written");

    const versions = await account.client.from("document_versions").select("action, entity_id").eq("entity_type", "chapters");
    assert.equal(versions.error, null);
    assert.deepEqual(
      (versions.data as { action: string }[]).map((row) => row.action).sort(),
      ["created", "created"],
      "the change log holds the two creations only",
    );
    await context.close();
  });
});
