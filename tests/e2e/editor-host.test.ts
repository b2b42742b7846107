// The road of one edit inside the real desktop host (WebKit, under the test
// display): sign in in the host's window, open the manuscript, type, and
// follow the text from the draft in web storage to the stored chapter row,
// and through a backend that goes away and comes back.
//
// The host hands the page the configured backend address, so this test
// needs that port; when something else holds it, the test is skipped
// rather than talk to a foreign service. The backend keeps its data folder
// across a restart, so the account and its session survive the outage.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import * as Y from "yjs";
import { getChapterText } from "../../web/foundation/data/records";
import { HOST_PAGE_HELPERS, configuredBackend, unwrap, type Outcome, startHost, type HostSession, type RunningBackend } from "./support/harness";
import { CONFIGURED_LISTEN, createAccount, startConfiguredBackend, startShellBackend, type Account } from "./shell-support";

// The manuscript's own page-side vocabulary, sent with every script after
// the shared helpers.
const PAGE_HELPERS = `${HOST_PAGE_HELPERS}
  const pillState = () => document.querySelector("[data-manuscript-save-state]")?.getAttribute("data-manuscript-save-state") ?? null;
  // Types like a person: one character at a time through the browser's own
  // text-insertion command, which the editor reads as typed input.
  const typeText = async (text) => {
    // The caret goes to the end as a click there would put it, through the
    // editor (its instance hangs on its element), so that the editor's own
    // idea of the caret agrees with the window's.
    surface().editor.commands.focus("end");
    await sleep(50);
    let lastKeyAt = 0;
    for (const character of text) {
      document.execCommand("insertText", false, character);
      lastKeyAt = performance.now();
      await sleep(25);
    }
    return lastKeyAt;
  };
  // Records, against the page clock, each state the save pill passes
  // through and the moments the draft record appears and goes away.
  const watchRoad = (draftKey, fragment) => {
    const road = { pill: [], draftAt: null, draftGoneAt: null };
    const readPill = () => {
      const state = pillState();
      const last = road.pill[road.pill.length - 1];
      if (state && (!last || last.state !== state)) road.pill.push({ state, at: performance.now() });
    };
    new MutationObserver(readPill).observe(document.body, { subtree: true, attributes: true, childList: true });
    readPill();
    const poll = setInterval(() => {
      const draft = localStorage.getItem(draftKey);
      if (road.draftAt === null && draft !== null && draft.includes(fragment)) road.draftAt = performance.now();
      if (road.draftAt !== null && road.draftGoneAt === null && draft === null) road.draftGoneAt = performance.now();
    }, 10);
    window.__road = road;
    window.__stopRoad = () => clearInterval(poll);
    return road;
  };
`;

function pageScript(body: string): string {
  return `${PAGE_HELPERS}\n${body}`;
}

interface PillStep {
  state: string;
  at: number;
}

interface Road {
  pill: PillStep[];
  draftAt: number | null;
  draftGoneAt: number | null;
  lastKeyAt: number;
}

describe("the road of one edit in the desktop host", () => {
  let host: HostSession | null = null;
  let backend: RunningBackend | null = null;
  let account: Account | null = null;
  let chapterId = "";
  // Kept across a backend restart; the harness's own folder goes with each stop.
  const dataDir = mkdtempSync(path.join(tmpdir(), "tovik-editor-host-"));
  const dataArgs = ["--data-dir", dataDir];

  async function storedChapter() {
    const { data, error } = await account!.client.from("chapters").select("id, content, word_count");
    if (error) throw error;
    assert.equal(data!.length, 1, "the new account has its one bootstrap chapter");
    return data![0] as { id: string; content: unknown; word_count: number };
  }

  async function waitForStoredText(fragment: string, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const chapter = await storedChapter().catch(() => null);
      if (chapter && getChapterText(chapter.content).includes(fragment)) return chapter;
      assert.ok(Date.now() < deadline, `the chapter was saved with "${fragment}"`);
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
  }

  /** Waits until the chapter's stored shared state holds `fragment`. */
  async function waitForStoredSharedText(fragment: string, what: string, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const { data } = await account!.client.from("chapters").select("document_state").eq("id", chapterId).single();
      const state = (data as { document_state: unknown } | null)?.document_state;
      const doc = new Y.Doc();
      if (Array.isArray(state) && state.length > 0) Y.applyUpdate(doc, new Uint8Array(state as number[]));
      const text = doc.getXmlFragment("default").toString();
      doc.destroy();
      if (text.includes(fragment)) return;
      assert.ok(Date.now() < deadline, what);
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
  }

  before(async () => {
    backend = await startConfiguredBackend(dataArgs);
    if (!backend) return;
    account = await createAccount(backend, "host-road");
    host = await startHost({ LANG: "C.UTF-8" });
  });

  after(async () => {
    await host?.close();
    await backend?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  });

  it("signs in in the host window and opens the manuscript", async (t) => {
    if (!host || !account) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    const state = unwrap(
      await host.run<Outcome<{ path: string; editor: boolean; title: string }>>(
        pageScript(`
        const [email, password] = [arguments[0], arguments[1]];
        await signIn(email, password);
        await openManuscript();
        await waitFor(() => document.querySelector("[data-manuscript-page] input")?.value, "the chapter title");
        return { path: location.pathname, editor: !!surface(), title: document.querySelector("[data-manuscript-page] input").value };
      `),
        account.email,
        account.password,
      ),
    );
    assert.deepEqual(state, { path: "/dashboard/manuscript", editor: true, title: "Chapter 1" });
    chapterId = (await storedChapter()).id;
  });

  it("keeps a draft at once, saves after the quiet time, clears the draft and shows the text after a reload", async (t) => {
    if (!host || !account || !chapterId) return t.skip("the host did not open the manuscript");
    const fragment = "The road of one edit";
    const road = unwrap(
      await host.run<Outcome<Road>>(
        pageScript(`
        const [key, fragment] = [arguments[0], arguments[1]];
        const road = watchRoad(key, fragment);
        road.lastKeyAt = await typeText(fragment);
        await waitFor(() => road.pill.some((step) => step.state === "saved") && road.draftGoneAt !== null, "the save", 20000);
        window.__stopRoad();
        return road;
      `),
        `tovik-backup-ms-${chapterId}`,
        fragment,
      ),
    );
    const since = (at: number | null) => (at === null ? NaN : Math.round(at - road.lastKeyAt));
    const saving = road.pill.find((step) => step.state === "saving");
    const saved = road.pill.find((step) => step.state === "saved");
    const timeline = `draft +${since(road.draftAt)} ms, pill ${road.pill.map((s) => `${s.state} +${since(s.at)}`).join(" → ")}, draft gone +${since(road.draftGoneAt)} ms`;
    t.diagnostic(timeline);
    // The editor reports 350 ms after the last key and the page mirrors the
    // draft in the same turn; the save waits another 1500 ms of quiet.
    assert.ok(since(road.draftAt) >= 340 && since(road.draftAt) < 1500, `the draft is written when the editor reports (${timeline})`);
    assert.ok(saving && since(saving.at) >= 1840, `no save before 350 + 1500 ms of quiet (${timeline})`);
    assert.ok(saved && saved.at >= saving!.at, `the pill goes Saving then Saved (${timeline})`);
    assert.ok(road.draftGoneAt! >= saving!.at, `the draft goes once the save is through (${timeline})`);

    const stored = await storedChapter();
    assert.equal(getChapterText(stored.content), `<p>${fragment}</p>`);
    assert.equal(stored.word_count, 5);

    // The reload comes after the script has answered (a reload inside it
    // would end the script's frame before its answer arrives); the old page
    // is marked so that the next script is sure to run in the new one.
    await host.run(`window.__beforeReload = true; setTimeout(() => location.reload(), 200); return true;`);
    await new Promise((resolve) => setTimeout(resolve, 600));
    const reloaded = unwrap(
      await host.run<Outcome<{ text: string; draft: string | null }>>(
        pageScript(`
        const key = arguments[0];
        if (window.__beforeReload) throw new Error("the page did not reload");
        const editor = await waitFor(surface, "the editor after the reload");
        await waitFor(() => editor.textContent.length > 0, "the chapter text");
        return { text: editor.textContent, draft: localStorage.getItem(key) };
      `),
        `tovik-backup-ms-${chapterId}`,
      ),
    );
    assert.deepEqual(reloaded, { text: fragment, draft: null });
  });

  it("shows Sync failed while the backend is gone, retries, and saves once it is back", async (t) => {
    if (!host || !account || !chapterId || !backend) return t.skip("the host did not open the manuscript");
    const fragment = " Kept while offline";
    const key = `tovik-backup-ms-${chapterId}`;
    await backend.stop();
    backend = null;

    const failing = unwrap(
      await host.run<Outcome<{ retries: number[]; draft: string | null; failedText: boolean }>>(
        pageScript(`
        const [key, fragment] = [arguments[0], arguments[1]];
        // Each save starts by reading the stored chapter; counting those
        // reads counts the attempts (the client looks fetch up per call).
        const attempts = [];
        const originalFetch = window.fetch;
        window.fetch = (input, init) => {
          const url = String(input instanceof Request ? input.url : input);
          if (url.includes("/rest/v1/chapters") && url.includes("select=content")) attempts.push(performance.now());
          return originalFetch(input, init);
        };
        await typeText(fragment);
        await waitFor(() => pillState() === "error", "the failed save", 15000);
        const failedAt = performance.now();
        // The pill fades the old label out before the new one shows; its
        // textContent, not innerText, as it is drawn in capitals.
        const failedText = await waitFor(() => document.querySelector("[data-manuscript-save-state]").textContent.includes("Sync failed"), "the label", 3000).catch(() => false);
        // Long enough for at least two retries, 1000 ms apart.
        await sleep(3600);
        window.fetch = originalFetch;
        return { retries: attempts.filter((at) => at > failedAt).map((at) => Math.round(at - failedAt)), draft: localStorage.getItem(key), failedText };
      `),
        key,
        fragment,
      ),
    );
    assert.ok(failing.failedText, "the pill reads Sync failed");
    // A failed save is tried again 1000 ms after it failed, and fails at once
    // while nothing listens on the port.
    assert.ok(failing.retries.length >= 2, `saves are retried every second while they fail (at +${failing.retries.join(", +")} ms)`);
    assert.ok(failing.draft?.includes("Kept while offline"), "the draft stays while saves fail");

    // Another program may take the configured port while it is free; the
    // recovery half needs the port back and is skipped when it stays taken.
    for (let attempt = 0; attempt < 20 && !backend; attempt++) {
      backend = await startShellBackend([...CONFIGURED_LISTEN, ...dataArgs]).catch((error: unknown) => {
        if (!String(error).includes("Address already in use")) throw error;
        return new Promise<null>((resolve) => setTimeout(() => resolve(null), 500));
      });
    }
    if (!backend) return t.skip(`the configured backend port ${configuredBackend.port} was taken during the outage`);
    const stored = await waitForStoredText("Kept while offline");
    assert.equal(getChapterText(stored.content), "<p>The road of one edit Kept while offline</p>");
    assert.equal(stored.word_count, 8);
    const recovered = unwrap(
      await host.run<Outcome<{ pill: string | null; draft: string | null }>>(
        pageScript(`
        const key = arguments[0];
        await waitFor(() => pillState() !== "error" && localStorage.getItem(key) === null, "the draft to go");
        return { pill: pillState(), draft: localStorage.getItem(key) };
      `),
        key,
      ),
    );
    assert.equal(recovered.draft, null);
    assert.notEqual(recovered.pill, "error");

    // The chapter is co-edited: its shared state, whose writes failed during
    // the outage too, reaches the row with the text typed meanwhile.
    await waitForStoredSharedText("Kept while offline", "the shared state is stored once the backend is back");
  });

  it("sends a long chapter's save and shared state from a worker, and both are stored", async (t) => {
    if (!host || !account || !chapterId || !backend) return t.skip("the host did not open the manuscript");
    // Over the length from which the page hands a request to a worker, as
    // one typed paste; the shared state's row write is longer still.
    const ending = "Ends the long paste";
    const long = `${" Many words".repeat(15000)} ${ending}`;
    const onPage = unwrap(
      await host.run<Outcome<{ longOnPage: string[]; pill: string | null }>>(
        pageScript(`
        const text = arguments[0];
        // Requests to the backend the page sends itself, with the length of
        // their bodies (the host's own channel, tovik-ipc:, is not one).
        const longOnPage = [];
        const originalFetch = window.fetch;
        window.fetch = (input, init) => {
          const body = init && init.body;
          const size = typeof body === "string" ? body.length : body && body.byteLength ? body.byteLength : 0;
          if (size > 100000 && /^https?:/.test(String(input))) longOnPage.push(size + " " + (init && init.method) + " " + String(input));
          return originalFetch(input, init);
        };
        surface().editor.commands.focus("end");
        document.execCommand("insertText", false, text);
        await waitFor(() => pillState() === "saved", "the save", 20000);
        await sleep(4000);
        window.fetch = originalFetch;
        return { longOnPage, pill: pillState() };
      `),
        long,
      ),
    );
    assert.deepEqual(onPage.longOnPage, [], "no long request was sent from the page itself");
    const stored = await waitForStoredText(ending);
    assert.ok(getChapterText(stored.content).length > 150000);
    await waitForStoredSharedText(ending, "the long shared state is stored");
  });
});
