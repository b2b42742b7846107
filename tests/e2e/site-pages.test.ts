// The public site in a browser, against the exported files served by the
// real site server: header and language switcher, the landing page's
// showcase and its behaviour inside the desktop host, the blog list and an
// unknown blog address.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import { launchBrowser, startSite, watchPageErrors, type RunningServer } from "./support/harness";

let site: RunningServer;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let errors: string[];

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
  context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  page = await context.newPage();
  errors = watchPageErrors(page);
});

after(async () => {
  await browser?.close();
  await site?.stop();
});

/** Opens a path and waits until the language gate has let the page show. */
async function open(path: string): Promise<void> {
  await page.goto(`${site.origin}${path}`);
  await page.waitForFunction(() => !document.querySelector('[data-language-gate][style*="hidden"]'));
}

describe("site header", () => {
  it("switches the documentation page's language and finds languages by native name", async () => {
    await open("/docs/arcs");
    const header = page.locator("[data-site-header]");
    await header.getByRole("button", { name: "English" }).click();
    const search = header.getByPlaceholder("Search...");
    await search.fill("deu");
    assert.deepEqual(await header.getByRole("option").allInnerTexts(), ["Deutsch\nGerman"]);
    await search.fill("zz");
    await header.getByText("No languages found").waitFor();
    await search.fill("fran");
    await header.getByRole("option", { name: /Français/ }).click();
    await page.waitForURL(`${site.origin}/fr/docs/arcs`);
    await page.waitForFunction(() => document.documentElement.lang === "fr");
    // The French twin shows the English article, with navigation under /fr/docs/.
    assert.equal(await page.locator("article h1").first().textContent(), "Narrative Arcs");
    assert.equal(await page.locator('aside a[aria-current="page"]').getAttribute("href"), "/fr/docs/arcs");
    assert.equal(await header.getByRole("link", { name: "Blog" }).getAttribute("href"), "/blog");
    assert.equal(await header.getByRole("link", { name: "Docs" }).getAttribute("href"), "/fr/docs");

    await header.getByRole("button", { name: "Français" }).click();
    await header.getByPlaceholder("Search...").fill("english");
    await header.getByRole("option", { name: /English/ }).click();
    await page.waitForURL(`${site.origin}/docs/arcs`);
  });

  it("stays away from the application's own pages", async () => {
    for (const [path, shown] of [
      ["/download", true],
      ["/dashboard", false],
      ["/invite", false],
    ] as const) {
      await open(path);
      await page.waitForTimeout(300);
      assert.equal(await page.locator("[data-site-header]").count(), shown ? 1 : 0, path);
    }
  });
});

describe("landing page", () => {
  it("/ar is exported in English and turns right-to-left when it runs", async () => {
    const html = await (await fetch(`${site.origin}/ar`)).text();
    assert.match(html, /<html lang="en"[^>]*>/);
    assert.doesNotMatch(html.match(/<html[^>]*>/)![0], /dir=/);
    await open("/ar");
    await page.waitForFunction(() => document.documentElement.dir === "rtl");
  });

  it("cycles the showcase every five seconds and a chosen tab does not restart the cycle", async () => {
    await open("/");
    const tabs = page.getByRole("tab");
    // Tab button and panel read at one instant, as the cycle keeps moving.
    const shown = () =>
      page.evaluate(() => ({
        tab: [...document.querySelectorAll('[role="tab"]')].findIndex((tab) => tab.getAttribute("aria-selected") === "true") + 1,
        panel: Number(document.querySelector('[role="tabpanel"]')?.getAttribute("data-tab-panel")),
      }));
    const waitForTab = (label: string) =>
      page.waitForFunction((text) => document.querySelector('[role="tab"][aria-selected="true"]')?.textContent === text, label, { timeout: 8000 });
    await waitForTab("Characters");
    let state = await shown();
    assert.equal(state.tab, state.panel);
    // A programmatic click: the band keeps animating, and a pointer click waits for it to hold still.
    await tabs.filter({ hasText: "Everything Else" }).evaluate((tab: HTMLElement) => tab.click());
    await page.locator("[data-tool-grid]").waitFor();
    assert.equal(await page.locator("[data-tool-grid] > div").count(), 22);
    await waitForTab("Manuscript");
    state = await shown();
    assert.deepEqual(state, { tab: 1, panel: 1 });
    assert.equal(await page.locator('script[type="application/ld+json"]').evaluateAll((all) => all.filter((s) => s.textContent!.includes("aggregateRating")).length), 0);
  });

  it("inside the desktop host renders nothing and lands on the dashboard", async () => {
    const hostContext = await browser.newContext();
    // A stand-in for the host's injected internals, given as source text so
    // that nothing the test runner adds to compiled functions reaches the page.
    await hostContext.addInitScript(`
      window.__landingShown = false;
      window[${JSON.stringify(config.bridge.internals)}] = {
        invoke: () => Promise.reject("not in this test"), transformCallback: () => 1, unregisterCallback() {},
      };
      new MutationObserver(() => {
        if (document.querySelector("[data-landing] h1")) window.__landingShown = true;
      }).observe(document, { childList: true, subtree: true });
    `);
    const hostPage = await hostContext.newPage();
    await hostPage.goto(`${site.origin}/`, { waitUntil: "commit" });
    await hostPage.waitForURL((url) => url.pathname !== "/", { waitUntil: "commit" });
    assert.ok(["/dashboard", "/login"].includes(new URL(hostPage.url()).pathname), hostPage.url());
    assert.equal(await hostPage.evaluate(() => (window as unknown as Record<string, unknown>).__landingShown), false);
    await hostContext.close();
  });
});

describe("blog", () => {
  it("searches, pages and sends an unknown post to the not-found page", async () => {
    await open("/blog");
    const count = page.locator("[data-blog-count]");
    await count.waitFor();
    assert.equal(await count.textContent(), "Showing 1-6 of 8 articles");
    await page.getByPlaceholder("Search articles...").fill("DIALOGUE");
    assert.equal(await count.textContent(), "Showing 1-1 of 1 articles");
    assert.equal(await page.locator("[data-blog-card]").count(), 1);
    await page.getByRole("button", { name: "Clear", exact: true }).click();
    await page.getByRole("button", { name: "2", exact: true }).click();
    assert.equal(await count.textContent(), "Showing 7-8 of 8 articles");
    assert.equal(await page.locator("[data-blog-card]").count(), 2);

    await open("/blog/no-such-post");
    await page.locator("[data-not-found]").waitFor();
    assert.ok(await page.getByText("Lost in the void.").isVisible());
    assert.deepEqual(errors, []);
  });
});
