// Chapter import in the full manuscript page against the real backend: a
// file chosen through the toolbar's "Import file" lands at the cursor and is
// saved with the chapter; the PDF reader's worker comes from our own server,
// in Chromium and in the real desktop host (WebKit).
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import { getChapterText } from "../../web/foundation/data/records";
import { DOCX_BOLD, DOCX_HEADING, DOCX_PICTURE, makeDocx, makeJapanesePdf, makePdf } from "../web/editor/import-fixtures";
import { HOST_PAGE_HELPERS, configuredBackend, unwrap, type Outcome, repoRoot, startHost, watchPageErrors, type HostSession, type RunningBackend, type RunningServer } from "./support/harness";
import { BUILT_IN_BACKEND, createAccount, openShellContext, openSignedIn, startConfiguredBackend, type Account, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

async function chapterText(account: Account): Promise<string> {
  const { data, error } = await account.client.from("chapters").select("content");
  if (error) throw error;
  assert.equal(data!.length, 1, "the new account has its one bootstrap chapter");
  return getChapterText(data![0].content);
}

async function waitForStoredText(account: Account, fragment: string, timeoutMs = 10000): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const text = await chapterText(account);
    if (text.includes(fragment)) return text;
    assert.ok(Date.now() < deadline, `the chapter was saved with ${JSON.stringify(fragment)}; it holds ${JSON.stringify(text)}`);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

function surface(page: Page) {
  return page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
}

/** Signs a new account in on the manuscript page and types `typed` into its chapter. */
async function openChapter(label: string, typed: string) {
  const account = await createAccount(backend, label);
  const context = await openShellContext(browser, backend);
  const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
  const errors = watchPageErrors(page);
  const editor = surface(page);
  await editor.waitFor();
  await editor.click();
  await page.keyboard.type(typed);
  await waitForStoredText(account, typed);
  return { account, context, page, editor, errors };
}

/** Clicks the toolbar's "Import file" and answers the file chooser with `file`, or with nothing. */
async function importThroughToolbar(page: Page, file: { name: string; mimeType: string; buffer: Buffer } | null) {
  const chooser = page.waitForEvent("filechooser");
  await page.locator("[data-manuscript-toolbar]").getByRole("button", { name: "Import file" }).click();
  const fileChooser = await chooser;
  assert.equal(fileChooser.isMultiple(), false);
  assert.equal(await fileChooser.element().getAttribute("accept"), ".docx,.pdf,.txt");
  await fileChooser.setFiles(file ? [file] : []);
}

/** Closes a test's browser context; a save still in flight may end unanswered. */
async function closeContext(context: BrowserContext) {
  await context.unrouteAll({ behavior: "ignoreErrors" });
  await context.close();
}

/** Records every state the save pill passes through, in order; read with `pillStates`. */
async function watchPill(page: Page) {
  await page.locator('[data-manuscript-save-state="idle"]').waitFor({ timeout: 5000 });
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

const pillStates = (page: Page) => page.evaluate(`window.__pill`) as Promise<string[]>;

describe("chapter import", () => {
  it("inserts a text file at the cursor, angle brackets as text, and saves the chapter with it", async () => {
    const { account, context, page, editor, errors } = await openChapter("import-txt", "Before ");
    await watchPill(page);
    await importThroughToolbar(page, { name: "SCENE.TXT", mimeType: "text/plain", buffer: Buffer.from("Line one\r\nLine <b>two</b>\nLine three ") });
    const stored = await waitForStoredText(account, "Line three");
    // "Imported" (the pill's "saved"), then the autosave of the inserted text.
    const pill = await pillStates(page);
    assert.deepEqual(pill.slice(0, 2), ["idle", "saved"], `pill: ${pill.join(" → ")}`);
    assert.ok(pill.includes("saving"), `the import was saved like typing: ${pill.join(" → ")}`);
    assert.equal(stored, "<p>Before Line one<br>Line &lt;b&gt;two&lt;/b&gt;<br>Line three </p>");
    assert.equal(await editor.locator("b").count(), 0, "no bold element came from the text");
    assert.deepEqual(errors, []);
    await closeContext(context);
  });

  it("reads a two-page PDF with the worker served by our own server", async () => {
    const { account, context, page, errors } = await openChapter("import-pdf", "Start");
    const requests: { url: string; type?: string }[] = [];
    page.on("requestfinished", async (request) => {
      const response = await request.response();
      requests.push({ url: request.url(), type: response?.headers()["content-type"] });
    });
    // A real worker thread, not the library's fallback of parsing on the page's thread.
    const workers: string[] = [];
    page.on("worker", (worker) => workers.push(worker.url()));
    await surface(page).press("Enter");
    await importThroughToolbar(page, { name: "story.pdf", mimeType: "application/pdf", buffer: Buffer.from(makePdf([["It was a dark", "and stormy night."], ["The end."]])) });
    const stored = await waitForStoredText(account, "The end.");
    assert.equal(stored, "<p>Start</p><p>It was a dark and stormy night.<br><br>The end.<br><br></p>");

    const worker = requests.find((entry) => /pdf\.worker[^/]*\.mjs$/.test(new URL(entry.url).pathname) && entry.type);
    assert.ok(worker, `the PDF worker script was loaded: ${requests.map((entry) => entry.url).join(", ")}`);
    assert.equal(new URL(worker.url).origin, site.origin, "the worker comes from the site's own server");
    assert.match(worker.type ?? "", /^text\/javascript/);
    assert.ok(workers.includes(worker.url), `the script runs as a worker: ${workers.join(", ")}`);
    for (const { url } of requests) {
      const origin = new URL(url).origin;
      assert.ok(origin === site.origin || origin === BUILT_IN_BACKEND || url.startsWith("blob:") || url.startsWith("data:"), `no request left our servers: ${url}`);
    }
    assert.deepEqual(errors, []);
    await closeContext(context);
  });

  it("reads text set in a Japanese font through character maps served by the site", async () => {
    const { account, context, page, errors } = await openChapter("import-pdf-ja", "Start");
    const maps: string[] = [];
    page.on("requestfinished", (request) => {
      if (request.url().includes("/pdfjs/cmaps/")) maps.push(request.url());
    });
    await surface(page).press("Enter");
    await importThroughToolbar(page, { name: "letter.pdf", mimeType: "application/pdf", buffer: Buffer.from(makeJapanesePdf("あいう")) });
    assert.equal(await waitForStoredText(account, "あいう"), "<p>Start</p><p>あいう<br><br></p>");
    assert.ok(maps.length > 0 && maps.every((url) => new URL(url).origin === site.origin), `character maps came from the site: ${maps.join(", ")}`);
    assert.deepEqual(errors, []);
    await closeContext(context);
  });

  it("converts a DOCX: heading and bold word kept, picture left out", async () => {
    const { account, context, page } = await openChapter("import-docx", "Intro");
    await surface(page).press("Enter");
    const docx = Buffer.from(await makeDocx(DOCX_HEADING + DOCX_BOLD + DOCX_PICTURE));
    await importThroughToolbar(page, { name: "Chapter.DOCX", mimeType: "application/octet-stream", buffer: docx });
    const stored = await waitForStoredText(account, "<strong>bold</strong>");
    assert.match(stored, /^<p>Intro<\/p><h1>The Storm<\/h1><p>A <strong>bold<\/strong> word\.<\/p>/);
    assert.doesNotMatch(stored, /<img/);
    await closeContext(context);
  });

  it("cancelling the chooser changes nothing and shows no status", async () => {
    const { account, context, page, editor } = await openChapter("import-cancel", "Untouched");
    await watchPill(page);
    await importThroughToolbar(page, null);
    // Longer than the editor's and the page's quiet times together.
    await page.waitForTimeout(2500);
    assert.deepEqual(await pillStates(page), ["idle"]);
    assert.equal(await editor.textContent(), "Untouched");
    assert.equal(await chapterText(account), "<p>Untouched</p>");
    await closeContext(context);
  });

  it("a file that is not a PDF shows Sync failed and leaves the chapter as it was", async () => {
    const { account, context, page, editor } = await openChapter("import-bad", "Kept");
    await importThroughToolbar(page, { name: "broken.pdf", mimeType: "application/pdf", buffer: Buffer.from("this is not a pdf") });
    await page.locator('[data-manuscript-save-state="error"]').waitFor();
    assert.equal(await editor.textContent(), "Kept");
    await page.waitForTimeout(2500);
    assert.equal(await chapterText(account), "<p>Kept</p>");
    await closeContext(context);
  });
});

/** The PDF worker's address in the export the host embeds (its name carries a content hash). */
function exportedWorkerPath(): string {
  const media = path.join(repoRoot, "out/_next/static/media");
  const name = readdirSync(media).find((file) => /^pdf\.worker\.min\.[0-9a-f]+\.mjs$/.test(file));
  assert.ok(name, "the export holds the PDF worker");
  return `/_next/static/media/${name}`;
}

describe("chapter import in the desktop host", () => {
  let host: HostSession | null = null;
  let backend: RunningBackend | null = null;
  let account: Account | null = null;

  before(async () => {
    backend = await startConfiguredBackend();
    if (!backend) return;
    account = await createAccount(backend, "import-host");
    host = await startHost({ LANG: "C.UTF-8" });
  });

  after(async () => {
    await host?.close();
    await backend?.stop();
  });

  it("imports a two-page PDF through the toolbar and saves it", async (t) => {
    if (!host || !account) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    const pdf = Buffer.from(makePdf([["It was a dark", "and stormy night."], ["The end."]])).toString("base64");
    const result = unwrap(
      await host.run<Outcome<{ logs: string[] }>>(
        `${HOST_PAGE_HELPERS}
        const [email, password, pdfBase64] = [arguments[0], arguments[1], arguments[2]];
        await signIn(email, password);
        await openManuscript();
        const button = await waitFor(() => document.querySelector('[data-manuscript-toolbar] button[aria-label="Import file"]'), "the Import file button");
        const bytes = Uint8Array.from(atob(pdfBase64), (c) => c.charCodeAt(0));
        const restoreChooser = handImportFile(new File([bytes], "story.pdf", { type: "application/pdf" }));
        // The PDF library reports through the console when it cannot start
        // its worker and parses on the page's thread instead.
        const logs = [];
        const log = console.log;
        const warn = console.warn;
        console.log = (...args) => { logs.push(args.join(" ")); log.apply(console, args); };
        console.warn = (...args) => { logs.push(args.join(" ")); warn.apply(console, args); };
        try {
          button.click();
          await waitFor(() => surface().textContent.includes("The end."), "the imported PDF text", 30000);
        } finally {
          restoreChooser();
          console.log = log;
          console.warn = warn;
        }
        return { logs };
      `,
        account.email,
        account.password,
        pdf,
      ),
    );
    assert.ok(!result.logs.some((line) => /fake worker/i.test(line)), `the PDF was parsed in its worker: ${result.logs.join(" | ")}`);

    assert.equal(await waitForStoredText(account, "The end.", 15000), "<p>It was a dark and stormy night.<br><br>The end.<br><br></p>");
  });

  it("reads Japanese text through the embedded character maps", async (t) => {
    if (!host || !account) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    const pdf = Buffer.from(makeJapanesePdf("あいう")).toString("base64");
    unwrap(
      await host.run<Outcome<null>>(
        `${HOST_PAGE_HELPERS}
        const pdfBase64 = arguments[0];
        await waitFor(surface, "the manuscript editor");
        const button = await waitFor(() => document.querySelector('[data-manuscript-toolbar] button[aria-label="Import file"]'), "the Import file button");
        const bytes = Uint8Array.from(atob(pdfBase64), (c) => c.charCodeAt(0));
        const restoreChooser = handImportFile(new File([bytes], "letter.pdf", { type: "application/pdf" }));
        try {
          button.click();
          await waitFor(() => surface().textContent.includes("あいう"), "the imported Japanese text", 30000);
        } finally {
          restoreChooser();
        }
        return null;
      `,
        pdf,
      ),
    );
    assert.ok((await waitForStoredText(account, "あいう", 15000)).includes("あいう<br><br>"));
  });

  it("runs the PDF worker from the embedded files as a module worker", async (t) => {
    if (!host) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    const reply = unwrap(
      await host.run<Outcome<{ protocol: string; message: unknown }>>(
        `${HOST_PAGE_HELPERS}
        const worker = new Worker(arguments[0], { type: "module" });
        const message = await new Promise((resolve) => {
          worker.onmessage = (event) => resolve(event.data);
          worker.onerror = (event) => resolve({ error: String(event.message ?? "the worker failed to load") });
          setTimeout(() => resolve({ error: "no answer from the worker" }), 10000);
        });
        worker.terminate();
        return { protocol: location.protocol, message };
      `,
        exportedWorkerPath(),
      ),
    );
    assert.equal(reply.protocol, `${config.pageOrigin.scheme}:`, "the page runs on the host's own scheme");
    assert.equal((reply.message as { action?: string }).action, "ready", `the worker started: ${JSON.stringify(reply.message)}`);
  });
});
