// The manuscript page against the real backend: the road of one edit from
// keystroke to stored chapter, and text typed just before leaving the page.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import { getChapterText } from "../../web/foundation/data/records";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, visibleSidebar, type Account, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

async function onlyChapter(account: Account) {
  const { data, error } = await account.client.from("chapters").select("id, content, word_count");
  if (error) throw error;
  assert.equal(data!.length, 1, "the new account has its one bootstrap chapter");
  return data![0] as { id: string; content: unknown; word_count: number };
}

async function waitForStoredText(account: Account, fragment: string, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const chapter = await onlyChapter(account);
    if (getChapterText(chapter.content).includes(fragment)) return chapter;
    assert.ok(Date.now() < deadline, `the chapter was saved with "${fragment}"`);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

async function openEditor(page: Page) {
  const surface = page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
  await surface.waitFor();
  return surface;
}

/** A new account's manuscript page, signed in, with its editor ready. */
async function openManuscript(label: string, size?: { width: number; height: number }) {
  const account = await createAccount(backend, label);
  const context = await openShellContext(browser, backend, size);
  const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
  const surface = await openEditor(page);
  return { account, context, page, surface };
}

/** Records every state the save pill passes through, in order. */
async function watchPill(page: Page) {
  // A plain script: the test's own compiled functions are not sent into the page.
  await page.evaluate(`(() => {
    const seen = [];
    window.__pill = seen;
    const read = () => {
      const state = document.querySelector("[data-manuscript-save-state]")?.getAttribute("data-manuscript-save-state");
      if (state && seen[seen.length - 1] !== state) seen.push(state);
    };
    new MutationObserver(read).observe(document.body, { subtree: true, attributes: true, childList: true });
    read();
  })()`);
}

describe("the road of one edit", () => {
  it("keeps a draft at once, saves after the quiet time, and shows the text after a reload", async () => {
    const { account, context, page, surface } = await openManuscript("ms-road");
    // The first sign-in made the account's project and its one chapter.
    const { id } = await onlyChapter(account);
    await watchPill(page);

    await surface.click();
    await page.keyboard.type("The road of one edit");
    // The editor reports after 350 ms of quiet; the draft follows at once.
    await page.waitForFunction((key) => localStorage.getItem(key)?.includes("The road of one edit"), `tovik-backup-ms-${id}`, { timeout: 3000 });
    assert.equal(await page.locator("[data-word-count]").textContent(), "5");

    const saved = await waitForStoredText(account, "The road of one edit");
    assert.equal(saved.word_count, 5);
    await page.waitForFunction(`window.__pill.includes("saved")`);
    const pill = (await page.evaluate(`window.__pill`)) as string[];
    assert.ok(pill.indexOf("saving") >= 0 && pill.indexOf("saving") < pill.indexOf("saved"), `pill went Saving then Saved: ${pill.join(" → ")}`);
    await page.waitForFunction((key) => localStorage.getItem(key) === null, `tovik-backup-ms-${id}`);

    await page.reload();
    const reloaded = await openEditor(page);
    assert.equal(await reloaded.textContent(), "The road of one edit");
    await context.close();
  });

  it("saves text typed just before navigating to another page", async () => {
    const { account, context, page, surface } = await openManuscript("ms-leave");
    await surface.click();
    await page.keyboard.type("Written in a hurry");
    // Well inside both the editor's and the page's quiet time.
    await page.locator('[data-workspace-sidebar]:visible [data-module-row="ideas"] > [role=link]').first().click();
    await page.waitForURL(`${site.origin}/dashboard/ideas`);
    const saved = await waitForStoredText(account, "Written in a hurry");
    assert.equal(saved.word_count, 4);

    await page.goto(`${site.origin}/dashboard/manuscript`);
    const reopened = await openEditor(page);
    assert.equal(await reopened.textContent(), "Written in a hurry");
    await context.close();
  });

  it("typing then switching chapter at once saves the text to the chapter it was typed in", async () => {
    const { account, context, page } = await openManuscript("ms-switch");
    const first = await onlyChapter(account);

    await page.getByRole("button", { name: "Add New Chapter" }).click();
    await page.waitForFunction(`document.querySelector("[data-manuscript-page] input")?.value === "Chapter 2"`);
    const surface = await openEditor(page);
    await surface.click();
    await page.keyboard.type("Second chapter words");
    // Back to the first chapter through the address, well inside 300 ms.
    await page.evaluate(`history.pushState(null, "", "/dashboard/manuscript?id=${first.id}")`);
    await page.waitForFunction(`document.querySelector("[data-manuscript-page] input")?.value === "Chapter 1"`);

    const deadline = Date.now() + 10000;
    for (;;) {
      const { data } = await account.client.from("chapters").select("id, title, content");
      const second = data!.find((row) => row.title === "Chapter 2");
      const firstNow = data!.find((row) => row.id === first.id);
      if (second && getChapterText(second.content).includes("Second chapter words")) {
        assert.ok(!getChapterText(firstNow!.content).includes("Second chapter words"), "the first chapter did not receive the text");
        break;
      }
      assert.ok(Date.now() < deadline, "the second chapter was saved");
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    await context.close();
  });

  it("shows Sync failed while saves fail, retries, and saves once the backend answers again", async () => {
    const { account, context, page, surface } = await openManuscript("ms-offline");
    const { id } = await onlyChapter(account);
    let refused = 0;
    // Registered last, so it is asked first: chapter writes fail, all else passes.
    await context.route("**/rest/v1/chapters**", async (route) => {
      if (route.request().method() === "GET") return route.fallback();
      refused += 1;
      await route.abort("connectionrefused");
    });
    await surface.click();
    await page.keyboard.type("Kept while offline");
    await page.locator('[data-manuscript-save-state="error"]').waitFor({ timeout: 10000 });
    // textContent, not innerText: the pill is drawn in capitals.
    await page.waitForFunction(`document.body.textContent.includes("Sync failed")`);
    const before = refused;
    await page.waitForTimeout(2200);
    assert.ok(refused >= before + 1, `saves are retried (${before} → ${refused})`);
    assert.ok(await page.evaluate(`localStorage.getItem("tovik-backup-ms-${id}")?.includes("Kept while offline")`), "the draft stays while saves fail");

    await context.unroute("**/rest/v1/chapters**");
    const saved = await waitForStoredText(account, "Kept while offline");
    assert.equal(saved.word_count, 3);
    await page.locator('[data-manuscript-save-state="saved"]').waitFor();
    await context.close();
  });
});

describe("drafts and forced saves", () => {
  /** Counts PATCH requests of chapters from now on. */
  function countSaves(page: Page) {
    const saves: { at: number; body: string }[] = [];
    page.on("request", (request) => {
      // Writes of the co-edited shared state go to the same table; they are not saves of the chapter.
      const body = request.postData() ?? "";
      if (request.method() === "PATCH" && request.url().includes("/rest/v1/chapters") && !body.startsWith('{"document_state"')) saves.push({ at: Date.now(), body });
    });
    return saves;
  }

  const drafts = [
    { name: "a draft text left by a closed window", draft: { draft: "<p>Typed before the window closed</p>", title: "Chapter 1" }, text: "Typed before the window closed", title: "Chapter 1" },
    { name: "a draft that only renames the chapter", draft: { draft: "", title: "A better title" }, text: "", title: "A better title" },
  ];
  for (const { name, draft, text, title } of drafts) {
    it(`restores ${name} on reopening and saves it without further typing`, async () => {
      const { account, context, page } = await openManuscript("ms-draft");
      const { id } = await onlyChapter(account);
      await page.evaluate(([key, value]) => localStorage.setItem(key, value), [`tovik-backup-ms-${id}`, JSON.stringify(draft)]);
      await page.reload();
      const reopened = await openEditor(page);
      await page.waitForFunction((expected) => (document.querySelector("[data-manuscript-page] input") as HTMLInputElement).value === expected, title);
      assert.equal(await reopened.textContent(), text);

      const deadline = Date.now() + 10000;
      for (;;) {
        const { data } = await account.client.from("chapters").select("title, content").eq("id", id).single();
        if (data!.title === title && getChapterText(data!.content) === (text ? `<p>${text}</p>` : "")) break;
        assert.ok(Date.now() < deadline, "the restored draft was saved");
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
      await page.waitForFunction((key) => localStorage.getItem(key) === null, `tovik-backup-ms-${id}`);
      await context.close();
    });
  }

  it("Ctrl+S right after typing saves at once, the last keystroke included", async () => {
    const { account, context, page, surface } = await openManuscript("ms-ctrl-s");
    const saves = countSaves(page);
    await surface.click();
    await page.keyboard.type("Saved by hand!");
    const pressed = Date.now();
    await page.keyboard.press("Control+s");
    await waitForStoredText(account, "Saved by hand!");
    assert.ok(saves.length >= 1 && saves[0].body.includes("Saved by hand!"), "the first save holds the whole text");
    // Without the shortcut the first save would wait for the editor's and the page's quiet times (about 1850 ms).
    assert.ok(saves[0].at - pressed < 1000, `saved ${saves[0].at - pressed} ms after Ctrl+S`);
    await context.close();
  });
});

describe("focus mode and narrow windows", () => {
  it("hides the frame while focusing, floats the tools, and puts the sidebar back as it was", async () => {
    const { account, context, page, surface } = await openManuscript("ms-focus");
    await visibleSidebar(page).waitFor();

    await surface.click();
    await page.keyboard.press("Control+Shift+F");
    await page.locator("[data-manuscript-page][data-focus-mode]").waitFor();
    await visibleSidebar(page).waitFor({ state: "detached" });
    assert.equal(await page.getByRole("button", { name: "Add New Chapter" }).count(), 0, "the header is hidden");
    assert.equal(await page.locator("[data-manuscript-toolbar]").count(), 0, "the toolbar row is hidden");
    assert.equal(await page.locator("[data-live-counts]").count(), 0, "the status bar is hidden");
    await page.locator("[data-focus-toolbar] button[title=Bold]").waitFor();

    // Writing goes on in focus mode, through the floating tools as well.
    await surface.click();
    await page.keyboard.type("Quiet ");
    await page.locator("[data-focus-toolbar] button[title=Bold]").click();
    await page.keyboard.type("room");
    await page.getByRole("button", { name: "Exit Focus" }).click();
    await page.locator("[data-manuscript-page]:not([data-focus-mode])").waitFor();
    await visibleSidebar(page).waitFor();
    const saved = await waitForStoredText(account, "<strong>room</strong>");
    assert.equal(saved.word_count, 2);

    // Creating a chapter ends focus mode.
    await page.keyboard.press("Control+Shift+F");
    await page.locator("[data-manuscript-page][data-focus-mode]").waitFor();
    await page.keyboard.press("Alt+N");
    await page.locator("[data-manuscript-page]:not([data-focus-mode])").waitFor();
    await page.waitForFunction(`document.querySelector("[data-manuscript-page] input")?.value === "Chapter 2"`);
    await visibleSidebar(page).waitFor();
    await context.close();
  });

  it("keeps a sidebar that was hidden before focus mode hidden after it", async () => {
    const { context, page } = await openManuscript("ms-focus-hidden");
    await page.locator("header").getByRole("button", { name: "Collapse sidebar" }).click();
    await page.getByRole("button", { name: /^Focus mode/ }).click();
    await page.getByRole("button", { name: "Exit Focus" }).click();
    await page.locator("header").getByRole("button", { name: "Show sidebar" }).waitFor();
    assert.equal(await page.locator("[data-workspace-sidebar]:visible").count(), 0);
    await context.close();
  });

  // Writing was once gated on the window's width as well as the role, so an
  // owner below 768 px could neither make a chapter nor have text saved.
  it("lets an owner write in a narrow window, with the Draft and Outline panels", async () => {
    const { account, context, page, surface } = await openManuscript("ms-narrow", { width: 700, height: 900 });
    await page.locator("[data-manuscript-toolbar]").waitFor();
    assert.equal(await page.getByRole("button", { name: /^Focus mode/ }).count(), 0, "focus mode is for wide windows");

    await surface.click();
    await page.keyboard.type("Small screens write too");
    const saved = await waitForStoredText(account, "Small screens write too");
    assert.equal(saved.word_count, 4);

    await page.keyboard.press("Alt+N");
    await page.waitForFunction(`document.querySelector("[data-manuscript-page] input")?.value === "Chapter 2"`);
    const { data } = await account.client.from("chapters").select("title");
    assert.deepEqual(data!.map((row) => row.title).sort(), ["Chapter 1", "Chapter 2"]);

    await page.getByRole("button", { name: "Outline", exact: true }).last().click();
    await page.locator("[data-manuscript-outline]").waitFor();
    await page.getByRole("button", { name: "Open Editor" }).first().click();
    await page.locator("[data-manuscript-page] .ProseMirror").waitFor();
    assert.equal(await page.locator("[data-manuscript-outline]").count(), 0);
    await context.close();
  });
});
