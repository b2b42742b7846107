// The editor's "@" and "/" menus, mention chips and the video dialog in
// headless Chromium: real editors on a bundled test page, with the backend
// client pointed at the real backend.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import * as data from "../../web/foundation/data";
import { bundleTestPage, launchBrowser, launchBrowserForTestPages, startBackend, watchPageErrors, type RunningBackend, type RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, startShellBackend, startShellSite } from "./shell-support";

const ORIGIN = "http://editor-menus.test";

let backend: RunningBackend;
let browser: Browser;
let bundle: string;

before(async () => {
  backend = await startBackend();
  browser = await launchBrowserForTestPages();
  bundle = await bundleTestPage("tests/e2e/support/editor-menus-page.tsx", backend);
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

/** Stands in for the desktop host's bridge, so the page takes the host's paths. */
function installHost(names: typeof config.bridge) {
  // Method shorthand: the test runner's compiler wraps named arrow
  // functions in a helper that does not exist inside the page.
  (window as unknown as Record<string, unknown>)[names.internals] = {
    invoke(command: string) {
      return Promise.reject(`Command ${command} not allowed by ACL`);
    },
  };
}

interface Session {
  context: BrowserContext;
  page: Page;
  errors: string[];
}

/** The test page at `/__editor-menus/`; every other address of the origin answers with a stub entry page. */
async function openPage(options: { inHost?: boolean } = {}): Promise<Session> {
  const context = await browser.newContext();
  if (options.inHost) await context.addInitScript(installHost, config.bridge);
  await context.route(`${ORIGIN}/**`, (route) => {
    const url = new URL(route.request().url());
    if (url.pathname === "/__editor-menus/page.js") return route.fulfill({ contentType: "text/javascript", body: bundle });
    if (url.pathname === "/__editor-menus/") {
      return route.fulfill({ contentType: "text/html", body: '<!doctype html><meta charset="utf-8"><div id="root"></div><script src="/__editor-menus/page.js"></script>' });
    }
    return route.fulfill({ contentType: "text/html", body: "<!doctype html><title>entry</title><p>entry page</p>" });
  });
  const page = await context.newPage();
  const errors = watchPageErrors(page);
  await page.goto(`${ORIGIN}/__editor-menus/`);
  await page.waitForSelector("#editor-c [data-mention-chip]");
  return { context, page, errors };
}

const surface = (name: string) => `#editor-${name} .ProseMirror`;

async function html(page: Page, name: string): Promise<string> {
  return page.evaluate((n) => (window as any).__editors.html(n), name);
}

async function menuRows(page: Page): Promise<{ label: string; selected: boolean }[]> {
  return page.$$eval("[data-mention-menu] [data-mention-row]", (rows) =>
    rows.map((row) => ({ label: row.querySelector("[data-mention-label]")!.textContent!, selected: row.getAttribute("aria-selected") === "true" })),
  );
}

async function sectionTitles(page: Page): Promise<string[]> {
  return page.$$eval("[data-mention-menu] [data-mention-section]", (sections) => sections.map((s) => s.getAttribute("data-mention-section")!));
}

describe("mention menu", () => {
  it('"@ar" lists Aria above Arcadia; Enter inserts the stored mention and records it in recents', async () => {
    const { context, page, errors } = await openPage();
    try {
      await page.click(surface("a"));
      await page.keyboard.type("@ar");
      await page.waitForSelector("[data-mention-menu]");
      // Ember Rune stays by the loose letter match (its "r"), below both.
      await page.waitForFunction(() => document.querySelectorAll("[data-mention-menu] [data-mention-row]").length === 3);
      assert.deepEqual(await menuRows(page), [
        { label: "Aria", selected: true },
        { label: "Arcadia", selected: false },
        { label: "Ember Rune", selected: false },
      ]);
      assert.deepEqual(await sectionTitles(page), ["This project", "Other projects"]);
      assert.equal(await page.textContent("[data-mention-query]"), "ar");
      assert.equal((await page.textContent("[data-mention-footer]"))?.trim(), "3 results");
      // The menu sits below the typed text, left-aligned with it, 260–340 px wide.
      const placed = await page.evaluate(() => {
        const menu = document.querySelector(".tovik-mention-menu") as HTMLElement;
        const typed = document.querySelector("#editor-a .suggestion") as HTMLElement;
        const m = menu.getBoundingClientRect();
        const t = typed.getBoundingClientRect();
        return { gap: Math.round(m.top - t.bottom), left: Math.round(m.left - t.left), width: Math.round(m.width), parent: menu.parentElement === document.body };
      });
      assert.deepEqual(placed, { gap: 8, left: 0, width: 260, parent: true });

      await page.keyboard.press("Enter");
      await page.waitForSelector("[data-mention-menu]", { state: "detached" });
      assert.equal(
        await html(page, "a"),
        '<p><span data-type="mention" class="mention" id="c-aria" label="Aria" type="character" description="&lt;p&gt;The heroine&lt;/p&gt;" foldercategory="active">@Aria</span> </p>',
      );
      assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem("tovik/mention-recents")!)), ["c-aria"]);
      assert.equal(await page.textContent("#editor-a [data-mention-chip]"), "Aria");

      // With an empty query the recent entry leads, under its own section.
      await page.keyboard.type("@");
      await page.waitForFunction(() => document.querySelectorAll("[data-mention-menu] [data-mention-row]").length === 3);
      assert.deepEqual(await sectionTitles(page), ["Recently referenced", "This project", "Other projects"]);
      assert.deepEqual(
        (await menuRows(page)).map((r) => r.label),
        ["Aria", "Arcadia", "Ember Rune"],
      );
      // ArrowUp wraps to the last row; Tab moves on and wraps back to the first.
      await page.keyboard.press("ArrowUp");
      assert.equal((await menuRows(page)).findIndex((r) => r.selected), 2);
      await page.keyboard.press("Tab");
      assert.equal((await menuRows(page)).findIndex((r) => r.selected), 0);
      // Escape closes the menu for the rest of this "@", and Enter then goes to the editor.
      await page.keyboard.press("Escape");
      await page.waitForSelector("[data-mention-menu]", { state: "detached" });
      await page.keyboard.type("zz");
      assert.equal(await page.$("[data-mention-menu]"), null);
      await page.keyboard.press("Enter");
      assert.match(await html(page, "a"), /@zz<\/p><p><\/p>$/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it("a query that matches nothing says so; Backspace after a mention removes all of it", async () => {
    const { context, page, errors } = await openPage();
    try {
      await page.click(surface("a"));
      await page.keyboard.type("@qx");
      await page.waitForSelector("[data-mention-empty]");
      assert.equal(await page.textContent("[data-mention-empty]"), "No matches for @qx");
      assert.equal((await page.textContent("[data-mention-footer]"))?.trim(), "0 results");
      for (let i = 0; i < 3; i++) await page.keyboard.press("Backspace");
      await page.keyboard.type("@emb");
      await page.waitForFunction(() => document.querySelectorAll("[data-mention-menu] [data-mention-row]").length === 1);
      // A press on the row inserts it, and the editor keeps the focus.
      await page.click('[data-mention-menu] [data-mention-id="o-rune"]');
      await page.waitForSelector("#editor-a [data-mention-chip]");
      await page.keyboard.type("x");
      assert.match(await html(page, "a"), /@Ember Rune<\/span> x<\/p>$/);
      for (let i = 0; i < 3; i++) await page.keyboard.press("Backspace");
      assert.equal(await html(page, "a"), "<p></p>");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it("entries changed after the editor was made are offered", async () => {
    const { context, page } = await openPage();
    try {
      await page.evaluate(() =>
        (window as any).__editors.setMentionItems([
          { id: "i-key", label: "Brass Key", type: "item", folderId: "p1", folderName: "This project", folderCategory: "active", projectId: "p1" },
        ]),
      );
      await page.click(surface("a"));
      await page.keyboard.type("@bra");
      await page.waitForFunction(() => document.querySelectorAll("[data-mention-menu] [data-mention-row]").length === 1);
      assert.deepEqual(
        (await menuRows(page)).map((r) => r.label),
        ["Brass Key"],
      );
    } finally {
      await context.close();
    }
  });
});

describe("mention chip", () => {
  it("in a browser, a click opens the entry's page in a new tab without opener or referrer, also from a read-only editor", async () => {
    const { context, page } = await openPage();
    try {
      const [opened] = await Promise.all([context.waitForEvent("page"), page.click("#editor-c [data-mention-chip] button")]);
      await opened.waitForLoadState();
      assert.equal(opened.url(), `${ORIGIN}/dashboard/lore?id=o-rune`);
      assert.deepEqual(await opened.evaluate(() => ({ opener: window.opener, referrer: document.referrer })), { opener: null, referrer: "" });
      assert.equal(page.url(), `${ORIGIN}/__editor-menus/`);
      assert.equal(await html(page, "c"), '<p>See <span data-type="mention" class="mention" id="o-rune" label="Ember Rune" type="lore" foldercategory="shared">@Ember Rune</span> for the rite.</p>');
    } finally {
      await context.close();
    }
  });

  it("inside the desktop host, Enter on a focused chip opens the entry in place", async () => {
    const { context, page } = await openPage({ inHost: true });
    try {
      let popups = 0;
      context.on("page", () => popups++);
      await page.focus("#editor-c [data-mention-chip] button");
      await Promise.all([page.waitForURL(`${ORIGIN}/dashboard/lore?id=o-rune`), page.keyboard.press("Enter")]);
      assert.equal(popups, 0);
    } finally {
      await context.close();
    }
  });
});

describe("slash menu", () => {
  it('"/he" lists the headings; choosing "Heading 2" leaves a level-2 heading without the typed text', async () => {
    const { context, page, errors } = await openPage();
    try {
      await page.click(surface("b"));
      await page.keyboard.type("/he");
      await page.waitForSelector("[data-slash-menu] [data-slash-item]");
      const titles = () => page.$$eval("[data-slash-menu] [data-slash-item]", (rows) => rows.map((row) => row.querySelector(".font-bold")!.textContent));
      assert.deepEqual(await titles(), ["Heading 1", "Heading 2"]);
      assert.match((await page.textContent("[data-slash-menu]"))!, /^Commands/);
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      await page.waitForSelector("[data-slash-menu]", { state: "detached" });
      await page.keyboard.type("Part one");
      // The framework's trailing paragraph follows a last block that is not one.
      assert.equal(await html(page, "b"), "<h2>Part one</h2><p></p>");

      // Letters that match nothing: an empty panel without heading, and Enter does nothing.
      await page.keyboard.type(" /zzz");
      await page.waitForFunction(() => document.querySelector("[data-slash-menu]")?.textContent === "");
      await page.keyboard.press("Enter");
      assert.equal(await html(page, "b"), "<h2>Part one /zzz</h2><p></p>");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('"Image" opens only its own editor\'s picker; the window event still reaches every editor', async () => {
    const { context, page } = await openPage();
    try {
      await page.click(surface("b"));
      await page.keyboard.type("Hello /ima");
      await page.waitForSelector('[data-slash-item="image"]');
      await page.click('[data-slash-item="image"]');
      await page.waitForSelector("[data-slash-menu]", { state: "detached" });
      assert.deepEqual(await page.evaluate(() => (window as any).__editors.pickerCalls), { a: 0, b: 1, c: 0 });
      assert.equal(await html(page, "b"), "<p>Hello </p>");

      await page.evaluate(() => window.dispatchEvent(new Event("tovik:open-image-picker")));
      assert.deepEqual(await page.evaluate(() => (window as any).__editors.pickerCalls), { a: 1, b: 2, c: 1 });
    } finally {
      await context.close();
    }
  });
});

describe("change reports", () => {
  it("three words typed within 350 ms are reported once, with the whole text", async () => {
    const { context, page, errors } = await openPage();
    try {
      await page.click(surface("b"));
      await page.keyboard.type("one two three");
      await page.waitForFunction(() => (window as any).__editors.changes.b.length > 0);
      // Well past another quiet period: no second report follows.
      await page.waitForTimeout(800);
      assert.deepEqual(await page.evaluate(() => (window as any).__editors.changes.b), ["<p>one two three</p>"]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe("video dialog", () => {
  it("refuses an address that is not a video and keeps it; a video address is embedded at the editing area's width", async () => {
    const { context, page, errors } = await openPage();
    try {
      await page.click(surface("a"));
      await page.click('#editor-a [title="Insert YouTube Video"]');
      const dialog = page.locator('[role="dialog"]');
      await dialog.waitFor();
      assert.equal(await dialog.locator("h2").textContent(), "Insert YouTube Video");
      const input = dialog.locator("input");
      assert.equal(await page.evaluate(() => document.activeElement?.tagName), "INPUT");
      const insert = dialog.getByRole("button", { name: "Insert" });
      assert.equal(await insert.isDisabled(), true);

      await input.fill("https://example.com/watch?v=dQw4w9WgXcQ");
      await insert.click();
      await dialog.getByRole("alert").waitFor();
      assert.equal(await input.inputValue(), "https://example.com/watch?v=dQw4w9WgXcQ");
      assert.doesNotMatch(await html(page, "a"), /iframe/);

      const width = await page.evaluate(() => document.querySelector("#editor-a .ProseMirror")!.clientWidth);
      await input.fill("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
      await input.press("Enter");
      await dialog.waitFor({ state: "detached" });
      const out = await html(page, "a");
      assert.match(out, /<div data-youtube-video=""><iframe [^>]*src="https:\/\/www\.youtube\.com\/embed\/dQw4w9WgXcQ/);
      assert.match(out, new RegExp(`width="${Math.max(320, width)}"`));
      assert.match(out, new RegExp(`height="${Math.max(180, Math.ceil(0.5625 * width))}"`));

      // A narrow editing area still gets at least 320 × 180; Escape closes without inserting.
      await page.evaluate(() => ((document.querySelector("#editor-a") as HTMLElement).style.width = "300px"));
      await page.click('#editor-a [title="Insert YouTube Video"]');
      await dialog.waitFor();
      assert.equal(await input.inputValue(), "", "the field was emptied after inserting");
      await input.fill("https://youtu.be/aqz-KE-bpKQ");
      await dialog.getByRole("button", { name: "Insert" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.match(await html(page, "a"), /embed\/aqz-KE-bpKQ[^>]*width="320" height="180"|width="320" height="180"[^>]*embed\/aqz-KE-bpKQ/);
      await page.click('#editor-a [title="Insert YouTube Video"]');
      await dialog.waitFor();
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe("manuscript page", () => {
  // The whole site, as the desktop host serves it, against its own backend.
  let shellBackend: RunningBackend;
  let site: RunningServer;
  let siteBrowser: Browser;

  before(async () => {
    shellBackend = await startShellBackend();
    site = await startShellSite();
    siteBrowser = await launchBrowser();
  });

  after(async () => {
    await siteBrowser?.close();
    await site?.stop();
    await shellBackend?.stop();
  });

  it("offers the project's characters, locations, items and lore under \"This project\", and nothing else", async () => {
    const account = await createAccount(shellBackend, "ms-mentions");
    const context = await openShellContext(siteBrowser, shellBackend);
    try {
      // The first sign-in makes the account's project.
      const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
      const restore = data.configureDataServices({ getClient: async () => account.client });
      try {
        const snapshot = await data.getWorkspaceSnapshot();
        const projectId = snapshot!.activeProject!.id;
        await data.createWorldElement(projectId, "character", { name: "Aria", description: "<p>The heroine</p>" });
        await data.createWorldElement(projectId, "location", { name: "Arcadia" });
        await data.createWorldElement(projectId, "idea", { name: "Arc of ideas" });
      } finally {
        restore();
      }
      await page.reload();
      const surface = page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
      await surface.waitFor();
      await surface.click();
      await page.keyboard.type("@ar");
      await page.waitForFunction(() => document.querySelectorAll("[data-mention-menu] [data-mention-row]").length === 2);
      assert.deepEqual(
        (await menuRows(page)).map((r) => r.label),
        ["Aria", "Arcadia"],
      );
      assert.deepEqual(await sectionTitles(page), ["This project"]);
      await page.keyboard.press("Enter");
      await page.locator("[data-manuscript-page] [data-mention-chip]").waitFor();
      assert.equal(await page.locator("[data-manuscript-page] [data-mention-chip]").textContent(), "Aria");

      // As inside the desktop host: the chip opens the character in place,
      // through the app's router, without loading a new document.
      await page.evaluate(`window[${JSON.stringify(config.bridge.internals)}] = { invoke: function (c) { return Promise.reject("Command " + c + " not allowed by ACL"); } }; window.__sameDocument = true;`);
      const [ariaId] = await page.locator("[data-manuscript-page] [data-mention-chip]").evaluateAll((chips) => chips.map((chip) => chip.getAttribute("data-id")));
      await page.locator("[data-manuscript-page] [data-mention-chip] button").click();
      await page.waitForURL(`${site.origin}/dashboard/characters?id=${ariaId}`);
      assert.equal(await page.evaluate("window.__sameDocument === true"), true);
      assert.equal(context.pages().length, 1);
    } finally {
      await context.close();
    }
  });
});
