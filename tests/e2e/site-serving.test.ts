// The browser build: the C++ server answers with the embedded table's files
// and fallbacks, and the exported app navigates on the client.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import type { Browser } from "playwright-core";
import { launchBrowser, startSite, watchPageErrors, type RunningServer } from "./support/harness.ts";

describe("site served to a browser", () => {
  let site: RunningServer;
  let browser: Browser;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await site?.stop();
  });

  it("resolves addresses the way the desktop window does", async () => {
    const cases: Array<{ path: string; type: string; marker?: string }> = [
      { path: "/", type: "text/html", marker: "data-landing" },
      { path: "/dashboard?x=1#y", type: "text/html" },
      { path: "/dashboard/", type: "text/html" },
      { path: "/no/such/page", type: "text/html", marker: "data-landing" },
      { path: "/index.txt", type: "text/plain" },
      // Browsers install the site only from a manifest of the registered type.
      { path: "/manifest.webmanifest", type: "application/manifest+json" },
    ];
    const dashboard = await (await fetch(`${site.origin}/dashboard`)).text();
    for (const c of cases) {
      const response = await fetch(`${site.origin}${c.path}`);
      assert.equal(response.status, 200, c.path);
      assert.equal(response.headers.get("content-type"), c.type, c.path);
      assert.equal(response.headers.get("access-control-allow-origin"), site.origin, c.path);
      const body = await response.text();
      if (c.marker) assert.ok(body.includes(c.marker), `${c.path} serves the start page`);
      if (c.path.startsWith("/dashboard")) assert.equal(body, dashboard, `${c.path} serves /dashboard.html`);
    }
    // Files named by their content are kept by the browser; pages are asked for again.
    const script = dashboard.match(/\/_next\/static\/[^"']+\.js/)?.[0];
    assert.ok(script, "the dashboard loads a script from _next/static");
    const cached = [
      { path: script, control: "public, max-age=31536000, immutable" },
      { path: "/dashboard", control: "no-cache" },
      { path: "/_next/static/no-such-file.js", control: "no-cache" },
    ];
    for (const c of cached) {
      const response = await fetch(`${site.origin}${c.path}`);
      assert.equal(response.headers.get("cache-control"), c.control, c.path);
    }
    const post = await fetch(`${site.origin}/`, { method: "POST", body: "x" });
    assert.equal(post.status, 405);
  });

  it("follows the landing page's link to the sign-in page without loading a new document", async () => {
    const page = await browser.newPage();
    const errors = watchPageErrors(page);
    await page.goto(`${site.origin}/`);
    await page.click("#open-dashboard");
    await page.waitForURL(`${site.origin}/login`);
    const loads = await page.evaluate(() => performance.getEntriesByType("navigation").map((e) => e.name));
    assert.deepEqual(loads, [`${site.origin}/`]);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
