// The dashboard, the sign-up wizard and the export page in other languages
// against the real backend: no interface text stays in English where the
// language has its own, no button or label is cut off by its box, and the
// document's direction follows the language. A failing page is saved as a
// screenshot under test-results/ and named in the message.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import type { Page } from "playwright-core";
import { TRANSLATIONS } from "../../i18n";
import type { LocaleCode } from "../../i18n/locales";
import { type Account, createAccount, openShellContext, openSignedIn, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;

before(async () => {
  stack = await startShellStack();
});

after(() => stack?.stop());

const LANGUAGE_KEY = "tovik_language";
const SHOTS = path.resolve("test-results");

/** A placeholder in a table text, e.g. "{count}". */
const PLACEHOLDER = /\{[A-Za-z_][A-Za-z0-9_]*\}/g;

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/**
 * The English texts that must not show in `code`: those whose key has a
 * different text in that language, minus any that are also one of that
 * language's own texts (a word both languages share under another key).
 */
function englishOnlyTexts(code: LocaleCode): { exact: Set<string>; patterns: { text: string; pattern: RegExp }[] } {
  const english = TRANSLATIONS.en;
  const local = TRANSLATIONS[code];
  const own = new Set(Object.values(local).map((text) => text.trim()));
  const exact = new Set<string>();
  const patterns: { text: string; pattern: RegExp }[] = [];
  for (const [key, text] of Object.entries(english)) {
    const translated = local[key];
    const trimmed = text.trim();
    if (!translated || translated.trim() === trimmed || own.has(trimmed)) continue;
    // Texts without a letter (symbols, "{count}") say nothing about the language.
    if (!/\p{L}/u.test(trimmed.replace(PLACEHOLDER, ""))) continue;
    if (PLACEHOLDER.test(trimmed)) {
      PLACEHOLDER.lastIndex = 0;
      const source = trimmed.split(PLACEHOLDER).map(escapeRegExp).join(".+?");
      patterns.push({ text: trimmed, pattern: new RegExp(`^${source}$`, "s") });
    } else {
      exact.add(trimmed);
    }
    PLACEHOLDER.lastIndex = 0;
  }
  return { exact, patterns };
}

interface PageReading {
  lang: string;
  dir: string;
  texts: string[];
  clipped: string[];
}

/** Visible texts (text nodes and placeholders) and labels cut off by a hidden overflow. */
async function readPage(page: Page): Promise<PageReading> {
  // The test runner's compiler names local functions through a helper that
  // exists only on the Node side; the page gets a stand-in.
  await page.evaluate("globalThis.__name ??= (fn) => fn");
  return page.evaluate(() => {
    const visible = (el: Element) => el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    const texts: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = (node.textContent ?? "").trim();
      const parent = node.parentElement;
      if (!text || !parent || parent.closest("script, style, noscript")) continue;
      if (visible(parent)) texts.push(text);
    }
    for (const field of document.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>("input[placeholder], textarea[placeholder]")) {
      if (visible(field) && !field.value) texts.push(field.placeholder.trim());
    }

    const clipped: string[] = [];
    const labels = document.querySelectorAll<HTMLElement>("button, label, a, [role=button], [role=tab], [role=menuitem], [role=option], h1, h2, h3, h4, th, legend, span, p");
    for (const el of labels) {
      if (!visible(el) || el.clientWidth === 0) continue;
      const ownText = Array.from(el.childNodes).some((child) => child.nodeType === Node.TEXT_NODE && (child.textContent ?? "").trim() !== "");
      if (!ownText) continue;
      const style = getComputedStyle(el);
      const hides = (value: string) => value === "hidden" || value === "clip";
      if (style.textOverflow === "ellipsis") continue;
      const wide = hides(style.overflowX) && el.scrollWidth > el.clientWidth + 1;
      const tall = hides(style.overflowY) && el.scrollHeight > el.clientHeight + 1;
      // Multi-line clamps are an intended cut, like an ellipsis.
      if (tall && !wide && style.webkitLineClamp !== "none") continue;
      if (wide || tall) clipped.push(`${el.tagName.toLowerCase()} "${(el.textContent ?? "").trim().slice(0, 60)}" (${el.scrollWidth}x${el.scrollHeight} in ${el.clientWidth}x${el.clientHeight})`);
    }
    return { lang: document.documentElement.lang, dir: document.documentElement.dir, texts, clipped };
  });
}

/** Waits until the language gate is open, the language applied and the network quiet. */
async function settle(page: Page, code: string): Promise<void> {
  await page.waitForFunction((want) => {
    const gate = document.querySelector<HTMLElement>("[data-language-gate]");
    return document.documentElement.lang === want && (!gate || gate.style.visibility !== "hidden");
  }, code);
  await page.waitForLoadState("networkidle");
  // Lists fill after their queries answer; give the last render a frame.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 150))));
}

/** Problems on the page as it stands, with a screenshot when there are any. */
async function check(page: Page, code: LocaleCode, label: string, ignore: Set<string>): Promise<string[]> {
  const { exact, patterns } = englishOnlyTexts(code);
  const reading = await readPage(page);
  const problems: string[] = [];
  const wantDir = code === "ar" ? "rtl" : "ltr";
  if (reading.dir !== wantDir) problems.push(`dir is "${reading.dir}", expected "${wantDir}"`);
  const english = new Set<string>();
  for (const text of reading.texts) {
    if (ignore.has(text)) continue;
    if (exact.has(text) || patterns.some((p) => p.pattern.test(text))) english.add(text);
  }
  if (english.size) problems.push(`English texts: ${[...english].map((t) => JSON.stringify(t)).join(", ")}`);
  if (reading.clipped.length) problems.push(`clipped: ${reading.clipped.join("; ")}`);
  if (!problems.length) return [];
  mkdirSync(SHOTS, { recursive: true });
  const shot = path.join(SHOTS, `i18n-${code}-${label}.png`);
  await page.screenshot({ path: shot, fullPage: true });
  return [`${code} ${label} (screenshot ${shot}): ${problems.join(" | ")}`];
}

/** The account's own data (project and chapter names, e-mail), which stays as typed. */
async function userData(account: Account): Promise<Set<string>> {
  const data = new Set<string>([account.email]);
  const projects = await account.client.from("projects").select("*");
  for (const row of (projects.data ?? []) as Record<string, unknown>[]) {
    for (const value of Object.values(row)) if (typeof value === "string") data.add(value.trim());
  }
  const chapters = await account.client.from("chapters").select("*");
  for (const row of (chapters.data ?? []) as Record<string, unknown>[]) {
    for (const value of Object.values(row)) if (typeof value === "string") data.add(value.trim());
  }
  return data;
}

/** Walks the sign-up wizard up to its last step without submitting, checking every step. */
async function walkWizard(page: Page, code: LocaleCode): Promise<string[]> {
  const problems: string[] = [];
  const next = page.getByRole("button", { name: TRANSLATIONS[code]["onboarding.next"], exact: true });
  for (let step = 1; ; step++) {
    await page.locator(`[data-step='${step}']`).waitFor();
    await settle(page, code);
    problems.push(...(await check(page, code, `onboarding-step${step}`, new Set())));
    if (step === 8) break;
    for (const [name, value] of [["name", "Ana Writer"], ["email", `wizard-${Date.now()}@example.com`], ["password", "correct horse"]] as const) {
      const field = page.locator(`input[name="${name}"]:visible`);
      if (await field.count()) await field.fill(value);
    }
    const terms = page.locator('input[name="acceptTerms"]:visible');
    if (await terms.count()) await terms.check();
    const choice = page.locator("[data-choice]:visible").first();
    if (await choice.count()) await choice.click();
    for (const field of await page.locator('input[type="text"]:visible').all()) {
      if (!(await field.inputValue())) await field.fill("Orchard");
    }
    if (!(await next.isEnabled())) {
      problems.push(`${code} onboarding: step ${step} could not be left`);
      break;
    }
    await next.click();
  }
  return problems;
}

const LANGUAGES: LocaleCode[] = ["de", "ja", "ar", "zh"];

describe("pages in other languages", () => {
  for (const code of LANGUAGES) {
    it(`${code}: dashboard, sign-up wizard and export page are fully translated and nothing is cut off`, async () => {
      const problems: string[] = [];
      const account = await createAccount(stack.backend, `i18n-${code}`);
      const signed = await openShellContext(stack.browser, stack.backend, { width: 1280, height: 900 });
      const page = await openSignedIn(signed, stack.site.origin, account);
      await page.evaluate(([key, value]) => localStorage.setItem(key, value), [LANGUAGE_KEY, code]);
      const ignore = await userData(account);
      for (const [route, label] of [["/dashboard", "dashboard"], ["/dashboard/export", "export"]] as const) {
        await page.goto(`${stack.site.origin}${route}`);
        await page.locator("[data-dashboard-frame]").waitFor();
        await settle(page, code);
        problems.push(...(await check(page, code, label, ignore)));
      }
      // The export wizard's later steps: content, then the summary.
      const onward = page.getByRole("button", { name: TRANSLATIONS[code]["exp.action.continue"], exact: true });
      for (const step of [2, 3]) {
        await onward.click();
        await settle(page, code);
        problems.push(...(await check(page, code, `export-step${step}`, ignore)));
      }
      await signed.close();

      const visitor = await openShellContext(stack.browser, stack.backend, { width: 1280, height: 900, storage: { [LANGUAGE_KEY]: code } });
      const wizard = await visitor.newPage();
      await wizard.goto(`${stack.site.origin}/onboarding`);
      problems.push(...(await walkWizard(wizard, code)));
      await visitor.close();

      assert.deepEqual(problems, [], problems.join("\n"));
    });
  }
});
