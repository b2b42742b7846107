// The export wizard's rules and one export's run: the book-edition switch,
// the chapter set across project changes, what the request asks for, the
// summary, the status pill, the success timer, cancelling and a closed save
// dialog. Saving itself is checked with a fake host and a fake download.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import JSZip from "jszip";
import { chapterExportOptions, exportChapterDocx, saveExportFile, type ExportResult, type SaveEnvironment } from "../../../web/export";
import { ExportRun, SUCCESS_SHOWN_MS, type ExportRunEnvironment } from "../../../web/export/wizard/export-run";
import { INITIAL_OPTIONS, nextChapterSet, pillState, requestOptions, setBookEdition, summaryLines } from "../../../web/export/wizard/model";
import { installFixture, PROJECT_ID } from "./fixtures";

const chapter = (id: string, projectId: string) => ({ id, project_id: projectId }) as never;
const element = (type: string, projectId = "p") => ({ type, project_id: projectId }) as never;

describe("wizard options", () => {
  it("turns the book edition on with title page and contents and without world sections; off changes nothing more", () => {
    const on = setBookEdition({ ...INITIAL_OPTIONS, includeManuscript: false, includeTitlePage: false }, true);
    assert.deepEqual(on, {
      includeManuscript: true,
      includeTitlePage: true,
      includeTableOfContents: true,
      exportAsBook: true,
      includeCharacters: false,
      includeLocations: false,
      includeLore: false,
      includeItems: false,
      includeIdeas: false,
    });
    assert.deepEqual(setBookEdition(on, false), { ...on, exportAsBook: false });
  });

  it("takes the chapter set once per project and again when the project changes", () => {
    const first = nextChapterSet(null, "p", [chapter("a", "p"), chapter("b", "p")]);
    assert.deepEqual(first, { projectId: "p", ids: ["a", "b"] });
    assert.equal(nextChapterSet(first, "p", [chapter("a", "p"), chapter("b", "p"), chapter("c", "p")]), first);
    // Regression: the set stayed that of the first project after a switch,
    // and exports of the second project asked for chapters it does not have.
    assert.equal(nextChapterSet(first, "q", [chapter("a", "p")]), null, "the old project's chapters are not taken");
    assert.deepEqual(nextChapterSet(first, "q", [chapter("x", "q")]), { projectId: "q", ids: ["x"] });
    assert.equal(nextChapterSet(first, null, []), null);
  });

  it("sends the chapter list only when chapters were added since the set was taken", () => {
    const set = { projectId: "p", ids: ["a", "b"] };
    assert.equal(requestOptions(INITIAL_OPTIONS, set, 2).includeManuscript, true);
    assert.deepEqual(requestOptions(INITIAL_OPTIONS, set, 3).includeManuscript, ["a", "b"]);
    assert.equal(requestOptions({ ...INITIAL_OPTIONS, includeManuscript: false }, set, 3).includeManuscript, false);
    assert.equal(requestOptions(INITIAL_OPTIONS, null, 3).includeManuscript, true);
  });

  it("lists the included sections with their counts, or none", () => {
    const elements = [element("character"), element("character"), element("lore"), element("character", "other")];
    assert.deepEqual(
      summaryLines({ ...INITIAL_OPTIONS, includeLocations: false }, null, "p", elements).map((l) => [l.key, l.count, l.unit]),
      [
        ["exp.summary.manuscript", 0, "exp.summary.chapters"],
        ["exp.summary.characters", 2, "exp.summary.entries"],
        ["exp.summary.lore", 1, "exp.summary.entries"],
        ["exp.summary.items", 0, "exp.summary.entries"],
        ["exp.summary.ideas", 0, "exp.summary.entries"],
      ],
    );
    const none = { ...INITIAL_OPTIONS, includeManuscript: false, includeCharacters: false, includeLocations: false, includeLore: false, includeItems: false, includeIdeas: false };
    assert.deepEqual(summaryLines(none, null, "p", elements), []);
  });

  it("shows the pill by priority: exporting, error, success, idle", () => {
    assert.equal(pillState(true, "x", "y", true), "saving");
    assert.equal(pillState(false, null, "workspace", true), "error");
    assert.equal(pillState(false, null, null, true), "saved");
    assert.equal(pillState(false, null, null, false), "idle");
  });
});

function result(): ExportResult {
  return { blob: new Blob(["x"]), contentType: "text/markdown", fileName: "book.md" };
}

function harness(overrides: Partial<ExportRunEnvironment> = {}) {
  const timers = new Map<number, () => void>();
  let next = 1;
  const env: ExportRunEnvironment = {
    request: async () => result(),
    save: async () => ({ saved: true }),
    setTimer: (run) => {
      timers.set(next, run);
      return next++;
    },
    clearTimer: (handle) => timers.delete(handle as number),
    ...overrides,
  };
  return { run: new ExportRun(env), timers };
}

describe("one export run", () => {
  it("reports success for 4 seconds with a single timer, even over two exports", async () => {
    assert.equal(SUCCESS_SHOWN_MS, 4000);
    const { run, timers } = harness();
    await run.start("p", "md", {});
    assert.deepEqual([run.current.success, run.current.status], [true, { key: "exp.status.success" }]);
    await run.start("p", "md", {});
    // Regression: each export started its own timer, and the first one's
    // end cleared the second export's message early.
    assert.equal(timers.size, 1);
    [...timers.values()][0]();
    assert.deepEqual([run.current.success, run.current.status, run.current.exporting], [false, null, false]);
  });

  it("reports nothing as saved when the save dialog is cancelled", async () => {
    const { run, timers } = harness({ save: async () => ({ saved: false }) });
    await run.start("p", "docx", {});
    assert.deepEqual([run.current.success, run.current.status, run.current.error], [false, null, null]);
    assert.equal(timers.size, 0);
  });

  it("shows errors by message, a fixed text without one, and asks for a project first", async () => {
    const failing = harness({ request: async () => Promise.reject(new Error("Project not found.")) });
    await failing.run.start("p", "md", {});
    assert.deepEqual(failing.run.current.error, { text: "Project not found." });
    assert.equal(failing.run.current.exporting, false);
    const silent = harness({ save: async () => Promise.reject(new Error("")) });
    await silent.run.start("p", "md", {});
    assert.deepEqual(silent.run.current.error, { key: "exp.error.failed" });
    const none = harness();
    await none.run.start(null, "md", {});
    assert.deepEqual(none.run.current.error, { key: "exp.error.no_project" });
  });

  it("follows progress and stops on cancel without saving or reporting an error", async () => {
    let saved = 0;
    const seen: unknown[] = [];
    const { run } = harness({
      request: (_p, _f, _o, control) =>
        new Promise((_resolve, reject) => {
          control.onProgress?.({ phase: "writing", done: 1, total: 3 });
          control.signal?.addEventListener("abort", () => reject(Object.assign(new Error("Export cancelled."), { name: "AbortError" })));
        }),
      save: async () => {
        saved += 1;
        return { saved: true };
      },
    });
    run.subscribe((state) => seen.push(state.progress));
    const running = run.start("p", "pdf", {});
    assert.deepEqual(run.current.progress, { phase: "writing", done: 1, total: 3 });
    assert.equal(run.current.exporting, true);
    run.cancel();
    await running;
    assert.deepEqual([run.current.exporting, run.current.error, run.current.status, saved], [false, null, null, 0]);
    assert.ok(seen.length > 0);
  });
});

describe("saving a file", () => {
  const env = (host: boolean, picked: string | null) => {
    const calls: unknown[][] = [];
    const value: SaveEnvironment = {
      isDesktopHost: () => host,
      saveWithDialog: async (name, bytes) => {
        calls.push(["dialog", name, bytes.length]);
        return picked;
      },
      download: (blob, name) => calls.push(["download", name, blob.size]),
    };
    return { value, calls };
  };

  it("downloads under the file name in a browser and asks for a place in the host", async () => {
    const browser = env(false, null);
    assert.deepEqual(await saveExportFile(result(), browser.value), { saved: true });
    assert.deepEqual(browser.calls, [["download", "book.md", 1]]);
    const host = env(true, "/home/a/book.md");
    assert.deepEqual(await saveExportFile(result(), host.value), { saved: true, path: "/home/a/book.md" });
    const cancelled = env(true, null);
    assert.deepEqual(await saveExportFile(result(), cancelled.value), { saved: false });
    assert.deepEqual(cancelled.calls, [["dialog", "book.md", 1]]);
  });

  it("exports one chapter as a DOCX named after the project", async () => {
    const { restore } = installFixture();
    try {
      const browser = env(false, null);
      const outcome = await exportChapterDocx(PROJECT_ID, "ch-2", {}, browser.value);
      assert.equal(outcome.saved, true);
      assert.equal(outcome.result.fileName, "my-novel-part-1.docx");
      assert.deepEqual(browser.calls.map((c) => c.slice(0, 2)), [["download", "my-novel-part-1.docx"]]);
      assert.deepEqual(chapterExportOptions("ch-2").includeManuscript, ["ch-2"]);
      const zip = await JSZip.loadAsync(await outcome.result.blob.arrayBuffer());
      const xml = (await zip.file("word/document.xml")?.async("string")) ?? "";
      assert.ok(xml.includes("The Road") && xml.includes("Ana walks."), "the chapter");
      assert.ok(!xml.includes("Beginnings") && !xml.includes("My Novel"), "no other chapter, no title page");
    } finally {
      restore();
    }
  });
});
