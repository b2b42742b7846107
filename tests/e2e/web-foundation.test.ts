import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import { launchBrowser, startSite, watchPageErrors } from "./support/harness";

// A stand-in for the desktop host's injected bridge, under the same global
// names the host uses. Each command answers from a small script table:
// { result } resolves, { error } rejects; unknown commands reject like the
// host's permission check. Every call is reported to the test.
interface FakeAnswer {
  result?: unknown;
  error?: string;
}
type FakeHost = Record<string, FakeAnswer>;

function installFakeHost(args: { names: typeof config.bridge; answers: FakeHost }) {
  const calls: { command: string; args: unknown }[] = [];
  (window as unknown as Record<string, unknown>).__fakeHostCalls = calls;
  let nextId = 1;
  (window as unknown as Record<string, unknown>)[args.names.internals] = {
    invoke(command: string, payload: unknown) {
      calls.push({ command, args: JSON.parse(JSON.stringify(payload ?? {})) });
      const answer = args.answers[command];
      if (!answer) return Promise.reject(`Command ${command} not allowed by ACL`);
      return answer.error !== undefined ? Promise.reject(answer.error) : Promise.resolve(answer.result);
    },
    transformCallback() {
      return nextId++;
    },
    unregisterCallback() {},
  };
}

const BASE_HOST: FakeHost = {
  get_platform_info: { result: { os: "linux", arch: "x86_64", supports_mica: false, app_version: "0.1.3" } },
  get_system_preferences: { result: { dark_mode: true, language: "", locale: "en" } },
  "plugin:updater|check": { result: null },
};

let site: { origin: string; stop: () => Promise<void> };
let browser: Browser;

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.stop();
});

async function openPage(options: {
  host?: FakeHost;
  storage?: Record<string, string>;
  locale?: string;
  colorScheme?: "light" | "dark";
  userAgent?: string;
}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({
    locale: options.locale ?? "en-US",
    colorScheme: options.colorScheme ?? "light",
    userAgent: options.userAgent,
  });
  if (options.storage) {
    await context.addInitScript((entries: Record<string, string>) => {
      // Only on the first document of the test, so reloads see what the page stored.
      if (sessionStorage.getItem("__seeded")) return;
      sessionStorage.setItem("__seeded", "1");
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  if (options.host) {
    await context.addInitScript(installFakeHost, { names: config.bridge, answers: options.host });
  }
  const page = await context.newPage();
  return { context, page };
}

async function rootState(page: Page) {
  return page.evaluate(() => ({
    classes: [...document.documentElement.classList],
    dataTheme: document.documentElement.getAttribute("data-theme"),
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
  }));
}

async function hostCalls(page: Page): Promise<{ command: string; args: unknown }[]> {
  return page.evaluate(() => (window as unknown as { __fakeHostCalls?: [] }).__fakeHostCalls ?? []);
}

describe("theme before first paint", () => {
  const cases: { name: string; stored: string | null; scheme: "light" | "dark"; mode: string; dataTheme: string }[] = [
    { name: "stored dark", stored: "dark", scheme: "light", mode: "dark", dataTheme: "dark" },
    { name: "stored light on a dark system", stored: "light", scheme: "dark", mode: "light", dataTheme: "light" },
    { name: "stored system on a dark system", stored: "system", scheme: "dark", mode: "dark", dataTheme: "system" },
    { name: "nothing stored", stored: null, scheme: "dark", mode: "dark", dataTheme: "system" },
    { name: "unknown value counts as system", stored: "sepia", scheme: "dark", mode: "dark", dataTheme: "system" },
  ];
  for (const c of cases) {
    it(`${c.name}: mode ${c.mode}, data-theme ${c.dataTheme}, with no application script run`, async () => {
      const { context, page } = await openPage({
        storage: c.stored === null ? undefined : { theme: c.stored },
        colorScheme: c.scheme,
      });
      // Blocking every bundle proves the document's own inline scripts set the theme.
      await context.route("**/_next/static/**/*.js", (route) => route.abort());
      await page.goto(`${site.origin}/`);
      const state = await rootState(page);
      assert.ok(state.classes.includes(c.mode), `classes ${state.classes}`);
      assert.ok(!state.classes.includes(c.mode === "dark" ? "light" : "dark"));
      assert.ok(!state.classes.includes("sepia"));
      assert.equal(state.dataTheme, c.dataTheme);
      await context.close();
    });
  }

  it("a stored dark choice never shows the light mode while the page starts", async () => {
    const { context, page } = await openPage({ storage: { theme: "dark" }, colorScheme: "light" });
    // Records every class the root element takes, from the first parsed byte on.
    await context.addInitScript({
      content: `window.__rootClasses = [];
        new MutationObserver(() => window.__rootClasses.push(document.documentElement.className))
          .observe(document, { subtree: true, attributes: true, attributeFilter: ["class"] });`,
    });
    await page.goto(`${site.origin}/login`);
    await page.getByRole("button", { name: "Dark" }).waitFor();
    await page.waitForTimeout(300);
    const seen = await page.evaluate(() => (window as unknown as { __rootClasses: string[] }).__rootClasses);
    assert.ok(seen.length > 0);
    assert.deepEqual(seen.filter((classes) => /\blight\b/.test(classes)), []);
    await context.close();
  });

  it("a system choice follows the system scheme without a reload", async () => {
    const { context, page } = await openPage({ storage: { theme: "system" }, colorScheme: "dark" });
    await page.goto(`${site.origin}/login`);
    await page.waitForFunction(() => document.documentElement.style.colorScheme === "dark");
    await page.emulateMedia({ colorScheme: "light" });
    await page.waitForFunction(() => document.documentElement.classList.contains("light"));
    let state = await rootState(page);
    assert.ok(!state.classes.includes("dark"));
    assert.equal(state.dataTheme, "system");
    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(() => document.documentElement.classList.contains("dark"));
    state = await rootState(page);
    assert.equal(state.dataTheme, "system");
    await context.close();
  });
});

describe("theme toggle", () => {
  it("shows the system's mode as active for a system choice, and a click stores the new choice", async () => {
    const { context, page } = await openPage({ storage: { theme: "system" }, colorScheme: "dark" });
    await page.goto(`${site.origin}/login`);
    const dark = page.getByRole("button", { name: "Dark" });
    const light = page.getByRole("button", { name: "Light" });
    await dark.waitFor();
    assert.equal(await dark.getAttribute("aria-pressed"), "true");
    assert.equal(await light.getAttribute("aria-pressed"), "false");
    await light.click();
    await page.waitForFunction(() => document.documentElement.classList.contains("light"));
    assert.equal(await page.evaluate(() => localStorage.getItem("theme")), "light");
    const state = await rootState(page);
    assert.equal(state.dataTheme, "light");
    assert.ok(!state.classes.includes("dark"));
    assert.equal(await light.getAttribute("aria-pressed"), "true");
    await context.close();
  });
});

describe("pages load cleanly", () => {
  for (const path of ["/", "/dashboard", "/fr", "/ar"]) {
    it(`${path} hydrates without a page error`, async () => {
      const { context, page } = await openPage({ storage: { theme: "dark" } });
      const errors = watchPageErrors(page);
      await page.goto(`${site.origin}${path}`);
      await page.waitForFunction(() => !document.querySelector('[data-language-gate][style*="hidden"]'));
      await page.waitForTimeout(200);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe("language from the address", () => {
  it("/fr shows French and keeps the stored language", async () => {
    const { context, page } = await openPage({ storage: { tovik_language: "de" } });
    await page.goto(`${site.origin}/fr`);
    await page.waitForFunction(() => document.documentElement.lang === "fr");
    const link = page.locator("#open-dashboard");
    assert.equal(await link.textContent(), "Ouvrir le studio");
    assert.ok(await link.isVisible());
    assert.ok(await page.getByText("Voir en action").isVisible());
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik_language")), "de");
    await context.close();
  });

  it("Arabic sets lang ar and right-to-left", async () => {
    const { context, page } = await openPage({});
    await page.goto(`${site.origin}/ar`);
    await page.waitForFunction(() => document.documentElement.lang === "ar");
    const state = await rootState(page);
    assert.equal(state.dir, "rtl");
    await context.close();
  });

  const browserCases = [
    { browserLocale: "pt-BR", lang: "pt" },
    { browserLocale: "en-US", lang: "en" },
    { browserLocale: "xx-YY", lang: "en" },
  ];
  for (const c of browserCases) {
    it(`nothing stored and a browser language of ${c.browserLocale} gives ${c.lang}`, async () => {
      const { context, page } = await openPage({ locale: c.browserLocale });
      await page.goto(`${site.origin}/dashboard`);
      await page.waitForFunction(() => !document.querySelector('[data-language-gate][style*="hidden"]'));
      assert.equal((await rootState(page)).lang, c.lang);
      await context.close();
    });
  }
});

describe("in a browser", () => {
  it("stays on the start page, sends no host command and leaves the page's browser behaviour alone", async () => {
    const { context, page } = await openPage({});
    await page.goto(`${site.origin}/`);
    await page.waitForFunction(() => !document.querySelector('[data-language-gate][style*="hidden"]'));
    await page.waitForTimeout(300);
    assert.equal(new URL(page.url()).pathname, "/");
    const state = await page.evaluate(() => ({
      html: [...document.documentElement.classList].filter((c) => c.startsWith("host-")),
      body: [...document.body.classList].filter((c) => c.startsWith("host-")),
      opener: typeof window.__tovik_openUrl,
      menuBlocked: !document.body.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })),
    }));
    assert.deepEqual(state, { html: [], body: [], opener: "undefined", menuBlocked: false });
    await context.close();
  });
});

describe("inside the desktop host (injected bridge)", () => {
  // The window opens the start page as "index.html"; a plain "/" is the same page.
  for (const start of ["/", "/index.html"]) {
    it(`a full load of ${start} replaces itself with /dashboard and the document carries the host classes`, async () => {
      const { context, page } = await openPage({ host: BASE_HOST });
      await page.goto(`${site.origin}${start}`);
      await page.waitForURL(`${site.origin}/dashboard`);
      await page.waitForFunction(() => document.body.classList.contains("host-linux"));
      const classes = await page.evaluate(() => ({
        html: [...document.documentElement.classList].filter((c) => c.startsWith("host-")).sort(),
        body: [...document.body.classList].filter((c) => c.startsWith("host-")).sort(),
      }));
      assert.deepEqual(classes, { html: ["host-app", "host-linux"], body: ["host-app", "host-linux"] });
      // A replacement: the start page is no longer in the tab's history.
      // (The history is read rather than walked: closing the context while
      // a step back is still under way can leave Chromium hanging.)
      const session = await context.newCDPSession(page);
      const { entries } = await session.send("Page.getNavigationHistory");
      assert.ok(entries.length > 0);
      assert.deepEqual(entries.filter((entry) => entry.url === `${site.origin}${start}`), []);
      await context.close();
    });
  }

  it("a full load of another route stays there", async () => {
    const { context, page } = await openPage({ host: BASE_HOST });
    await page.goto(`${site.origin}/fr/docs`);
    await page.waitForFunction(() => document.body.classList.contains("host-app"));
    await page.waitForTimeout(300);
    assert.equal(new URL(page.url()).pathname, "/fr/docs");
    await context.close();
  });

  it("a refused platform query guesses the platform from the browser", async () => {
    const { get_platform_info: _refused, ...host } = BASE_HOST;
    const { context, page } = await openPage({
      host,
      userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Safari/537.36",
    });
    // The platform text outranks the user agent, so it must say Windows too.
    await context.addInitScript({
      content: 'Object.defineProperty(Navigator.prototype, "platform", { get() { return "Win32"; } });',
    });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForFunction(() => document.documentElement.classList.contains("host-windows"));
    assert.ok((await hostCalls(page)).some((call) => call.command === "get_platform_info"));
    await context.close();
  });

  it("blocks the browser's context menu", async () => {
    const { context, page } = await openPage({ host: BASE_HOST });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForFunction(() => typeof window.__tovik_openUrl === "function");
    const blocked = await page.evaluate(
      () => !document.body.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })),
    );
    assert.equal(blocked, true);
    await context.close();
  });

  const openCases = [
    { name: "https address", url: "https://tovik.app/docs", host: "opened", window: null },
    { name: "mailto address", url: "mailto:hello@tovik.app", host: "opened", window: null },
    { name: "javascript address", url: "javascript:alert(1)", host: null, window: null },
    { name: "file address", url: "file:///etc/passwd", host: null, window: null },
    { name: "https address the host refuses", url: "https://tovik.app/changelog", host: "refused", window: "https://tovik.app/changelog" },
  ] as const;
  for (const c of openCases) {
    it(`the menu's link opener with a ${c.name}`, async () => {
      const answers: FakeHost =
        c.host === "refused"
          ? { ...BASE_HOST, open_external_url: { error: "Command open_external_url not allowed by ACL" } }
          : { ...BASE_HOST, open_external_url: { result: null } };
      const { context, page } = await openPage({ host: answers });
      await context.addInitScript(() => {
        const opened: unknown[] = [];
        (window as unknown as Record<string, unknown>).__opened = opened;
        window.open = ((...args: unknown[]) => {
          opened.push(args);
          return null;
        }) as typeof window.open;
      });
      await page.goto(`${site.origin}/dashboard`);
      await page.waitForFunction(() => typeof window.__tovik_openUrl === "function");
      await page.evaluate((url) => window.__tovik_openUrl?.(url), c.url);
      await page.waitForTimeout(300);
      const sent = (await hostCalls(page)).filter((call) => call.command === "open_external_url");
      const opened = await page.evaluate(() => (window as unknown as { __opened: unknown[][] }).__opened);
      if (c.host === null) assert.deepEqual(sent, []);
      else assert.deepEqual(sent, [{ command: "open_external_url", args: { url: c.url } }]);
      if (c.window === null) assert.deepEqual(opened, []);
      else assert.deepEqual(opened, [[c.window, "_blank", "noopener,noreferrer"]]);
      await context.close();
    });
  }

  it("adopts the system language on first start and stores it", async () => {
    const host = { ...BASE_HOST, get_system_preferences: { result: { dark_mode: false, language: "", locale: "es-ES" } } };
    const { context, page } = await openPage({ host });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForFunction(() => document.documentElement.lang === "es");
    assert.equal(await page.evaluate(() => localStorage.getItem("tovik_language")), "es");
    await context.close();
  });

  it("does not ask the host for the language once one is stored", async () => {
    const { context, page } = await openPage({ host: BASE_HOST, storage: { tovik_language: "de" } });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForFunction(() => document.documentElement.lang === "de");
    await page.waitForTimeout(300);
    const asked = (await hostCalls(page)).filter((call) => call.command === "get_system_preferences");
    assert.deepEqual(asked, []);
    await context.close();
  });
});

describe("update notice", () => {
  const offer = { rid: 7, version: "0.2.0", currentVersion: "0.1.3", date: null, body: "", rawJson: {} };

  it("offers an update three seconds after load; a failed install shows the error and frees the buttons", async () => {
    const host = {
      ...BASE_HOST,
      "plugin:updater|check": { result: offer },
      "plugin:updater|download_and_install": { error: "signature mismatch" },
    };
    const { context, page } = await openPage({ host });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForTimeout(2000);
    assert.deepEqual((await hostCalls(page)).filter((call) => call.command === "plugin:updater|check"), []);
    await page.getByText("Update Available").waitFor({ timeout: 5000 });
    assert.ok(await page.getByText("Version 0.2.0 is ready to install.").isVisible());
    await page.getByRole("button", { name: "Restart & Install" }).click();
    await page.getByText("Failed to install the update. Please try downloading it from the website.").waitFor();
    const install = (await hostCalls(page)).filter((call) => call.command === "plugin:updater|download_and_install");
    assert.equal(install.length, 1);
    assert.equal((install[0].args as { rid: number }).rid, 7);
    assert.ok(await page.getByRole("button", { name: "Restart & Install" }).isEnabled());
    await page.getByRole("button", { name: "Not now" }).click();
    await page.getByText("Update Available").waitFor({ state: "detached" });
    await context.close();
  });

  it("an installed update restarts the application", async () => {
    const host = {
      ...BASE_HOST,
      "plugin:updater|check": { result: offer },
      "plugin:updater|download_and_install": { result: null },
      "plugin:process|restart": { result: null },
    };
    const { context, page } = await openPage({ host });
    await page.goto(`${site.origin}/dashboard`);
    await page.getByRole("button", { name: "Restart & Install" }).click({ timeout: 6000 });
    await page.waitForFunction(() =>
      ((window as unknown as { __fakeHostCalls: { command: string }[] }).__fakeHostCalls).some(
        (call) => call.command === "plugin:process|restart",
      ),
    );
    await context.close();
  });

  it("no update shows nothing", async () => {
    const { context, page } = await openPage({ host: BASE_HOST });
    await page.goto(`${site.origin}/dashboard`);
    await page.waitForFunction(() =>
      ((window as unknown as { __fakeHostCalls: { command: string }[] }).__fakeHostCalls).some(
        (call) => call.command === "plugin:updater|check",
      ),
    { timeout: 6000 });
    await page.waitForTimeout(200);
    assert.equal(await page.getByText("Update Available").count(), 0);
    await context.close();
  });
});
