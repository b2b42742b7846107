// Chapter import into a real editor (in a simulated document): where the
// text lands, that cancelling changes nothing, and that a failed import
// leaves the chapter as it was.
import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { Window } from "happy-dom";
import { editorMount, installPageGlobals } from "../support/simulated-page";
import type { Editor } from "@tiptap/core";
import type { ImportFile, ImportLibraries } from "../../../web/editor/import";
import { browserDocxLibrary, DOCX_BOLD, DOCX_HEADING, fakeFile, makeDocx } from "./import-fixtures";

const page = new Window();
const libraries: ImportLibraries = { docx: browserDocxLibrary };
let importChapterFile: typeof import("../../../web/editor/import").importChapterFile;
let makeEditor: (html: string) => Editor;

before(async () => {
  installPageGlobals(page);
  const { Editor: EditorClass } = await import("@tiptap/core");
  const { contentExtensions } = await import("../../../web/editor/extensions");
  ({ importChapterFile } = await import("../../../web/editor/import"));
  makeEditor = (html) => {
    return new EditorClass({ element: editorMount(page), extensions: contentExtensions, content: html });
  };
});

after(() => page.happyDOM.close());

/** The events an import reported, in order. */
function recorder() {
  const events: string[] = [];
  return { events, onStart: () => events.push("start"), onEnd: (ok: boolean) => events.push(ok ? "imported" : "failed") };
}

/** An editor holding "<p>Hello world</p>" with the cursor after "Hello ". */
function editorWithCursor(): Editor {
  const editor = makeEditor("<p>Hello world</p>");
  editor.commands.setTextSelection(7);
  return editor;
}

let errors: unknown[][] = [];
const consoleError = console.error;
beforeEach(() => {
  errors = [];
  console.error = (...args: unknown[]) => errors.push(args);
});
after(() => {
  console.error = consoleError;
});

describe("importing into the chapter's editor", () => {
  const inserted: { name: string; file: () => Promise<ImportFile>; expected: string }[] = [
    { name: "three text lines at the cursor, inside the paragraph", file: async () => fakeFile("a.txt", "one\ntwo\nthree "), expected: "<p>Hello one<br>two<br>three world</p>" },
    // A single line parses to bare text, the case in which the editor's
    // insert command would insert an HTML string verbatim, entities and all.
    { name: 'a one-line "<b>" arrives as "<b>", not as markup or entities', file: async () => fakeFile("a.TXT", "<b> & "), expected: "<p>Hello &lt;b&gt; &amp; world</p>" },
    { name: "a DOCX heading and bold word", file: async () => fakeFile("a.docx", await makeDocx(DOCX_HEADING + DOCX_BOLD)), expected: "<p>Hello </p><h1>The Storm</h1><p>A <strong>bold</strong> word.</p><p>world</p>" },
  ];
  for (const { name, file, expected } of inserted) {
    it(name, async () => {
      const editor = editorWithCursor();
      const chosen = await file();
      const events = recorder();
      await importChapterFile({ getEditor: () => editor, choose: async () => chosen, libraries, ...events });
      assert.equal(editor.getHTML(), expected);
      assert.deepEqual(events.events, ["start", "imported"]);
      editor.destroy();
    });
  }

  it("cancelling the chooser changes nothing and reports nothing", async () => {
    const editor = editorWithCursor();
    const events = recorder();
    await importChapterFile({ getEditor: () => editor, choose: async () => null, libraries, ...events });
    assert.equal(editor.getHTML(), "<p>Hello world</p>");
    assert.deepEqual(events.events, []);
    editor.destroy();
  });

  it("a damaged DOCX fails, logs the failure and leaves the chapter unchanged", async () => {
    const editor = editorWithCursor();
    const events = recorder();
    await importChapterFile({ getEditor: () => editor, choose: async () => fakeFile("a.docx", "PK not really"), libraries, ...events });
    assert.equal(editor.getHTML(), "<p>Hello world</p>");
    assert.deepEqual(events.events, ["start", "failed"]);
    assert.equal(errors[0]?.[0], "Import error:");
    editor.destroy();
  });

  it("an editor closed while the file converts receives nothing, and the import fails", async () => {
    const editor = editorWithCursor();
    const events = recorder();
    const chosen = fakeFile("a.txt", "late text");
    await importChapterFile({
      getEditor: () => editor,
      choose: async () => ({ ...chosen, text: async () => (editor.destroy(), chosen.text()) }),
      libraries,
      ...events,
    });
    assert.deepEqual(events.events, ["start", "failed"]);
  });

  it("a read-only editor offers no import", async () => {
    const editor = editorWithCursor();
    editor.setEditable(false);
    let asked = false;
    const events = recorder();
    await importChapterFile({ getEditor: () => editor, choose: async () => ((asked = true), fakeFile("a.txt", "x")), libraries, ...events });
    assert.equal(asked, false);
    assert.equal(editor.getHTML(), "<p>Hello world</p>");
    editor.destroy();
  });
});
