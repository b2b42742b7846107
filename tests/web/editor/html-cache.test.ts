// The editor's remembering serialiser: after any sequence of edits it must
// write exactly what `getHTML()` writes, since its text is what is stored.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Window } from "happy-dom";
import { editorMount, installPageGlobals } from "../support/simulated-page";
import type { Editor } from "@tiptap/core";
import type { DocumentSerializer } from "../../../web/editor/extensions/html-cache";

const page = new Window();
let makeEditor: (html: string) => Editor;
let makeSerializer: () => DocumentSerializer;

before(async () => {
  installPageGlobals(page);
  const { Editor: EditorClass } = await import("@tiptap/core");
  const { contentExtensions } = await import("../../../web/editor/extensions");
  ({ createDocumentSerializer: makeSerializer } = await import("../../../web/editor/extensions/html-cache"));
  makeEditor = (html) => {
    return new EditorClass({ element: editorMount(page), extensions: contentExtensions, content: html });
  };
});

after(() => page.happyDOM.close());

const CHAPTER =
  "<h1>One</h1><p>Plain &amp; <strong>bold</strong> <em>it</em> <a href=\"https://example.com/a\">link</a><br>line</p>" +
  '<ul><li><p>a</p></li><li><p>b</p></li></ul><blockquote><p>q</p></blockquote><pre><code>x &lt; y</code></pre><hr>' +
  '<img src="https://h/s.png?token=1" alt="a" data-storage-path="u/1/a.png">' +
  '<p>Hi <span data-type="mention" id="c1" label="Aria">@Aria</span> "quoted" \u00a0</p>' +
  '<div data-youtube-video><iframe src="https://www.youtube.com/embed/dQw4w9WgXcQ" width="640" height="480"></iframe></div><p>Last</p>';

/** Position just inside the start of the top-level block `index`. */
function insideBlock(editor: Editor, index: number): number {
  let pos = 0;
  for (let i = 0; i < index; i++) pos += editor.state.doc.child(i).nodeSize;
  return pos + 1;
}

describe("remembering serialiser", () => {
  const edits: { name: string; run: (editor: Editor) => void }[] = [
    { name: "nothing changed", run: () => undefined },
    { name: "text typed into a paragraph", run: (e) => e.view.dispatch(e.state.tr.insertText("xyz", insideBlock(e, 1) + 2)) },
    { name: "text typed at the end", run: (e) => e.commands.insertContentAt(e.state.doc.content.size - 1, "more") },
    { name: "paragraph split", run: (e) => e.chain().setTextSelection(insideBlock(e, 1) + 3).splitBlock().run() },
    { name: "paragraph turned into a heading", run: (e) => e.chain().setTextSelection(insideBlock(e, 2)).setNode("heading", { level: 2 }).run() },
    { name: "heading level changed", run: (e) => e.chain().setTextSelection(insideBlock(e, 0)).setNode("heading", { level: 3 }).run() },
    { name: "bold added across blocks", run: (e) => e.chain().setTextSelection({ from: 2, to: e.state.doc.content.size - 2 }).toggleBold().run() },
    { name: "list item added", run: (e) => e.chain().setTextSelection(insideBlock(e, 3) + 3).splitListItem("listItem").run() },
    { name: "block deleted", run: (e) => e.view.dispatch(e.state.tr.delete(insideBlock(e, 4) - 1, insideBlock(e, 5) - 1)) },
    { name: "markup characters typed", run: (e) => e.view.dispatch(e.state.tr.insertText('<b>&"\'', insideBlock(e, 0))) },
    { name: "whole content replaced", run: (e) => e.commands.setContent("<p>new</p><p>text</p>") },
    { name: "emptied", run: (e) => e.commands.clearContent() },
  ];

  it("writes what getHTML writes after every edit of a sequence", () => {
    const editor = makeEditor(CHAPTER);
    const serialize = makeSerializer();
    assert.equal(serialize(editor.state.doc, editor.schema), editor.getHTML(), "first serialisation");
    for (const { name, run } of edits) {
      run(editor);
      assert.equal(serialize(editor.state.doc, editor.schema), editor.getHTML(), name);
    }
    editor.destroy();
  });

  it("after undo and redo, serves no stale block", () => {
    const editor = makeEditor(CHAPTER);
    const serialize = makeSerializer();
    const before = serialize(editor.state.doc, editor.schema);
    editor.view.dispatch(editor.state.tr.insertText("typed", insideBlock(editor, 1)));
    const typed = serialize(editor.state.doc, editor.schema);
    assert.notEqual(typed, before);
    editor.commands.undo();
    assert.equal(serialize(editor.state.doc, editor.schema), before);
    editor.commands.redo();
    assert.equal(serialize(editor.state.doc, editor.schema), typed);
    assert.equal(typed, editor.getHTML());
    editor.destroy();
  });

  it("keeps editors apart: one serialiser per schema", () => {
    const first = makeEditor("<p>same</p>");
    const second = makeEditor("<p>other</p>");
    const serialize = makeSerializer();
    assert.equal(serialize(first.state.doc, first.schema), "<p>same</p>");
    assert.equal(serialize(second.state.doc, second.schema), "<p>other</p>");
    assert.equal(serialize(first.state.doc, first.schema), "<p>same</p>");
    first.destroy();
    second.destroy();
  });
});
