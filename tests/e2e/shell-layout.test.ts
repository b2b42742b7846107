// The dashboard frame: sidebar resizing and its stored width, the dashboard
// mode, and the narrow layout in a browser and inside the desktop host.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import { type RunningBackend, type RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, type Account, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;
let account: Account;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
  account = await createAccount(backend, "layout");
});

after(() => stack?.stop());

async function columnWidth(page: Page): Promise<number> {
  return page.locator("[data-sidebar-column]").evaluate((el) => Math.round(el.getBoundingClientRect().width));
}

describe("sidebar width", () => {
  it("dragging 500 px right from 252 stops at 400 and stores it only on release", async () => {
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    assert.equal(await columnWidth(page), 252);
    const handle = page.locator("[data-resize-handle]");
    const box = (await handle.boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 250, y, { steps: 5 });
    await page.mouse.move(box.x + box.width / 2 + 500, y, { steps: 5 });
    assert.equal(await columnWidth(page), 400);
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik-sidebar-width")), null);
    assert.equal(await page.evaluate(() => document.body.style.userSelect), "none");
    await page.mouse.up();
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik-sidebar-width")), "400");
    assert.equal(await page.evaluate(() => document.body.style.userSelect), "");
    await context.close();
  });

  it("a drag that ends by the window losing focus gives text selection back", async () => {
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const box = (await page.locator("[data-resize-handle]").boundingBox())!;
    await page.mouse.move(box.x + 4, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, box.y + box.height / 2, { steps: 3 });
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    assert.equal(await page.evaluate(() => document.body.style.userSelect), "");
    assert.equal(await page.evaluate(() => document.body.style.cursor), "");
    await page.mouse.up();
    await context.close();
  });

  const stored: [string, number][] = [
    ["100", 224],
    ["999", 400],
  ];
  for (const [value, expected] of stored) {
    it(`a stored width of ${value} reads as ${expected}`, async () => {
      const context = await openShellContext(browser, backend, { storage: { "tovik-sidebar-width": value } });
      const page = await openSignedIn(context, site.origin, account);
      await page.waitForFunction((w) => Math.round(document.querySelector("[data-sidebar-column]")!.getBoundingClientRect().width) === w, expected);
      await context.close();
    });
  }

  it("collapsing with the sidebar's own button survives a reload", async () => {
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    await page.locator("[data-sidebar-column]").getByRole("button", { name: "Collapse sidebar" }).click();
    await page.getByRole("button", { name: "Expand sidebar" }).waitFor();
    await page.reload();
    await page.getByRole("button", { name: "Expand sidebar" }).waitFor();
    await context.close();
  });
});

describe("dashboard mode", () => {
  it("choosing View persists across reloads; Editor brings the page back", async () => {
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account, "/dashboard/lore");
    await page.locator("[data-sidebar-column]").getByRole("button", { name: "View", exact: true }).click();
    await page.locator("[data-presentation-view]").waitFor({ state: "attached" });
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik-dashboard-mode")), "view");
    await page.reload();
    await page.locator("[data-presentation-view]").waitFor({ state: "attached" });
    assert.equal(await page.locator("[data-lore-count]").count(), 0);
    await page.locator("[data-sidebar-column]").getByRole("button", { name: "Editor", exact: true }).click();
    await page.locator("[data-lore-count]").waitFor({ state: "attached" });
    await context.close();
  });
});

describe("narrow windows", () => {
  it("in a browser the header turns compact with Open menu and the bottom bar appears", async () => {
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
    assert.equal(await page.locator("[data-mobile-bottom-nav]").isVisible(), false);
    await page.setViewportSize({ width: 600, height: 800 });
    await page.getByRole("button", { name: "Open menu" }).waitFor();
    assert.equal(await page.locator("[data-page-header]").evaluate((el) => el.getBoundingClientRect().height), 56);
    assert.ok(await page.locator("[data-mobile-bottom-nav]").isVisible());
    assert.equal(await page.locator("[data-mobile-bottom-nav] [aria-current=page]").getAttribute("aria-label"), "Manuscript");
    await page.getByRole("button", { name: "Open menu" }).click();
    await page.locator("[data-drawer] [data-workspace-sidebar]").waitFor();
    await page.locator("[data-drawer-backdrop]").click({ position: { x: 590, y: 400 } });
    await page.locator("[data-drawer]").waitFor({ state: "detached" });

    // At phone width each page's header keeps the menu button and all its actions inside the window.
    await page.setViewportSize({ width: 390, height: 800 });
    const cases = [
      { path: "/dashboard/manuscript", action: "Add New Chapter" },
      { path: "/dashboard/files", action: "Add File" },
    ];
    for (const c of cases) {
      await page.goto(`${site.origin}${c.path}`);
      const header = page.locator("[data-page-header]");
      await header.getByRole("button", { name: c.action }).waitFor();
      await header.getByRole("button", { name: "Open menu" }).waitFor();
      const overflow = await header.evaluate((el) => ({
        scroll: el.scrollWidth - el.clientWidth,
        outside: [...el.querySelectorAll("button")].filter((b) => b.getBoundingClientRect().right > window.innerWidth).map((b) => b.getAttribute("aria-label") ?? b.textContent),
      }));
      assert.deepEqual(overflow, { scroll: 0, outside: [] }, c.path);
    }
    await page.locator("[data-page-header]").getByRole("button", { name: "Open menu" }).click();
    await page.locator("[data-drawer] [data-workspace-sidebar]").waitFor();
    await context.close();
  });

  it("inside the desktop host the bottom bar never shows; the drawer does", async () => {
    const context = await openShellContext(browser, backend, { width: 600, height: 800 });
    await context.addInitScript(
      (args: { names: typeof config.bridge; api: { url: string; anon_key: string } }) => {
        (window as unknown as Record<string, unknown>)[args.names.internals] = {
          invoke(command: string) {
            if (command === "get_api_config") return Promise.resolve(args.api);
            if (command === "get_platform_info") return Promise.resolve({ os: "linux", arch: "x86_64", supports_mica: false, app_version: "0.1.3" });
            if (command === "plugin:updater|check") return Promise.resolve(null);
            return Promise.reject(`Command ${command} not allowed by ACL`);
          },
        };
      },
      { names: config.bridge, api: { url: backend.origin, anon_key: backend.publishableKey } },
    );
    const page = await openSignedIn(context, site.origin, account, "/dashboard/characters");
    await page.getByRole("button", { name: "Open menu" }).waitFor();
    assert.equal(await page.locator("[data-mobile-bottom-nav]").count(), 0);
    await page.getByRole("button", { name: "Open menu" }).click();
    await page.locator("[data-drawer] [data-workspace-sidebar]").waitFor();
    await context.close();
  });
});
