// The editor's binding to the shared document writing only the block that
// changed: after every kind of edit, local or from another person, the
// shared document must hold exactly the editor's document, and an edit
// inside one block must not make the binding compare the whole chapter.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Window } from "happy-dom";
import * as Y from "yjs";
import { editorMount, installPageGlobals } from "../support/simulated-page";
import type { Editor } from "@tiptap/core";

const page = new Window();
let makeEditor: (doc: Y.Doc) => Promise<Editor>;
let sharedJson: (doc: Y.Doc) => unknown;
const FIELD = "default";

before(async () => {
  installPageGlobals(page);
  const { Editor: EditorClass } = await import("@tiptap/core");
  const { default: Collaboration } = await import("@tiptap/extension-collaboration");
  const { buildContentExtensions } = await import("../../../web/editor/extensions");
  const { ChangedBlockSync } = await import("../../../web/editor/collab/block-sync");
  const { yXmlFragmentToProsemirrorJSON } = await import("@tiptap/y-tiptap");
  sharedJson = (doc) => plain(yXmlFragmentToProsemirrorJSON(doc.getXmlFragment(FIELD)));
  makeEditor = async (doc) => {
    const editor = new EditorClass({
      element: editorMount(page),
      extensions: [...buildContentExtensions(undefined, true), Collaboration.configure({ document: doc, field: FIELD }), ChangedBlockSync],
    });
    // The editor announces itself, which installs the block writer, after a turn.
    await new Promise((resolve) => editor.on("create", resolve));
    return editor;
  };
});

after(() => page.happyDOM.close());

/** Position just inside the start of the top-level block `index`. */
function insideBlock(editor: Editor, index: number): number {
  let pos = 0;
  for (let i = 0; i < index; i++) pos += editor.state.doc.child(i).nodeSize;
  return pos + 1;
}

/** Counts the binding's whole-document comparisons (each lists the shared top-level blocks). */
function countFullComparisons(doc: Y.Doc): { count: number } {
  const fragment = doc.getXmlFragment(FIELD);
  const counter = { count: 0 };
  const list = fragment.toArray.bind(fragment);
  fragment.toArray = () => {
    counter.count += 1;
    return list();
  };
  return counter;
}

/** The JSON as plain objects (the two sides build attributes differently). */
function plain(json: unknown): unknown {
  return JSON.parse(JSON.stringify(json));
}

function sameAsShared(editor: Editor, doc: Y.Doc, step: string) {
  assert.deepEqual(sharedJson(doc), plain(editor.getJSON()), `after ${step}, the shared document holds the editor's`);
}

const BLOCKS = Array.from({ length: 12 }, (_, index) => `<p>Paragraph ${index} with <strong>some</strong> words.</p>`).join("");

describe("writing only the changed block into the shared document", () => {
  it("keeps the shared document equal to the editor's through every kind of edit", async () => {
    const doc = new Y.Doc();
    const editor = await makeEditor(doc);
    editor.commands.setContent(BLOCKS);
    sameAsShared(editor, doc, "the first content");
    const edits: [string, () => void][] = [
      ["typing in the middle", () => editor.chain().setTextSelection(insideBlock(editor, 5) + 4).insertContent("abc").run()],
      ["typing in the last block", () => editor.chain().setTextSelection(insideBlock(editor, 11) + 2).insertContent("z").run()],
      ["a bold mark", () => editor.chain().setTextSelection({ from: insideBlock(editor, 3), to: insideBlock(editor, 3) + 5 }).toggleBold().run()],
      ["a split", () => editor.chain().setTextSelection(insideBlock(editor, 4) + 3).splitBlock().run()],
      ["a join", () => editor.chain().setTextSelection(insideBlock(editor, 5)).joinBackward().run()],
      ["a heading", () => editor.chain().setTextSelection(insideBlock(editor, 2)).setNode("heading", { level: 2 }).run()],
      ["a list", () => editor.chain().setTextSelection(insideBlock(editor, 7)).toggleBulletList().run()],
      ["typing in the list", () => editor.chain().setTextSelection(insideBlock(editor, 7) + 2).insertContent("li").run()],
      ["a deletion across blocks", () => editor.chain().setTextSelection({ from: insideBlock(editor, 8) + 2, to: insideBlock(editor, 9) + 3 }).deleteSelection().run()],
      ["typing after it", () => editor.chain().setTextSelection(insideBlock(editor, 8) + 1).insertContent("q").run()],
    ];
    for (const [step, edit] of edits) {
      edit();
      sameAsShared(editor, doc, step);
    }
    editor.destroy();
  });

  it("compares the whole document only for changes beyond one block, and after the others' changes", async () => {
    const doc = new Y.Doc();
    const other = new Y.Doc();
    doc.on("update", (update: Uint8Array, origin: unknown) => origin !== "remote" && Y.applyUpdate(other, update, "remote"));
    other.on("update", (update: Uint8Array, origin: unknown) => origin !== "remote" && Y.applyUpdate(doc, update, "remote"));
    const editor = await makeEditor(doc);
    editor.commands.setContent(BLOCKS);
    const full = countFullComparisons(doc);

    for (const letter of "typing") editor.chain().setTextSelection(insideBlock(editor, 6) + 2).insertContent(letter).run();
    assert.equal(full.count, 0, "keystrokes inside one block wrote that block alone");
    sameAsShared(editor, doc, "typing");

    editor.chain().setTextSelection(insideBlock(editor, 6) + 2).splitBlock().run();
    assert.ok(full.count > 0, "a split compares the document");
    sameAsShared(editor, doc, "a split");

    // The other person changes the very block typed into next, then another one.
    const theirs = other.getXmlFragment(FIELD).get(6) as Y.XmlElement;
    (theirs.get(0) as Y.XmlText).insert(0, "THEIRS ");
    assert.match(editor.state.doc.child(6).textContent, /^THEIRS /);
    const before = full.count;
    editor.chain().setTextSelection(insideBlock(editor, 6) + 1).insertContent("x").run();
    assert.ok(full.count > before, "a block the others changed is compared in full");
    sameAsShared(editor, doc, "typing into their change");
    ((other.getXmlFragment(FIELD).get(9) as Y.XmlElement).get(0) as Y.XmlText).insert(0, "ALSO ");
    editor.chain().setTextSelection(insideBlock(editor, 2) + 1).insertContent("y").run();
    sameAsShared(editor, doc, "typing after their change elsewhere");
    assert.deepEqual(sharedJson(other), plain(editor.getJSON()), "the other person's document agrees");

    const settled = full.count;
    editor.chain().setTextSelection(insideBlock(editor, 2) + 1).insertContent("w").run();
    assert.equal(full.count, settled, "once settled, one block is written alone again");
    sameAsShared(editor, doc, "typing once settled");
    editor.destroy();
  });
});
