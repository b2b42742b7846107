// The "/" menu: which commands a query lists, where the menu opens, and what
// choosing a command does to the document (in a real editor over a simulated
// document; the drawn menu is covered by the browser tests).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Window } from "happy-dom";
import { editorMount, installPageGlobals } from "../support/simulated-page";
import type { Editor } from "@tiptap/core";
import type { SuggestionProps } from "@tiptap/suggestion";
import { filterSlashCommands, type SlashCommandItem } from "../../../web/editor/extensions/slash-command";

describe("slash command filtering", () => {
  const cases: { name: string; query: string; expected: string[] }[] = [
    { name: "empty query lists all, in order", query: "", expected: ["Heading 1", "Heading 2", "Bullet List", "Numbered List", "Blockquote", "Image"] },
    { name: '"hea" by title', query: "hea", expected: ["Heading 1", "Heading 2"] },
    { name: "title prefix ignores case", query: "HEADING 2", expected: ["Heading 2"] },
    { name: '"list" by description', query: "list", expected: ["Bullet List", "Numbered List"] },
    { name: "description anywhere", query: "quot", expected: ["Blockquote"] },
    { name: '"im" title and description', query: "im", expected: ["Bullet List", "Image"] },
    { name: "a title must begin with the query", query: "1", expected: [] },
    { name: "nothing matches", query: "zzz", expected: [] },
  ];
  for (const { name, query, expected } of cases) {
    it(name, () =>
      assert.deepEqual(
        filterSlashCommands(query).map((c) => c.title),
        expected,
      ),
    );
  }
});

type MenuProps = SuggestionProps<SlashCommandItem, SlashCommandItem>;

const page = new Window();
let makeEditor: (html: string, options?: { readOnly?: boolean; picker?: () => void }) => { editor: Editor; menu: () => MenuProps | null };

before(async () => {
  installPageGlobals(page);
  const { Editor: EditorClass } = await import("@tiptap/core");
  const { contentExtensions, SlashCommand } = await import("../../../web/editor/extensions");
  makeEditor = (html, options = {}) => {
    let shown: MenuProps | null = null;
    const editor = new EditorClass({
      element: editorMount(page),
      editable: !options.readOnly,
      content: html,
      extensions: [
        ...contentExtensions,
        SlashCommand.configure({
          openImagePicker: options.picker ?? null,
          render: () => ({
            onStart: (props) => void (shown = props),
            onUpdate: (props) => void (shown = props),
            onExit: () => void (shown = null),
          }),
        }),
      ],
    });
    return { editor, menu: () => shown };
  };
});

after(() => page.happyDOM.close());

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Types text at the end of the first block, as keystrokes would. */
async function type(editor: Editor, text: string) {
  for (const letter of text) {
    const { state, view } = editor;
    view.dispatch(state.tr.insertText(letter));
    await settle();
  }
}

describe("slash menu in an editor", () => {
  const opens: { name: string; html: string; typed: string; open: boolean; query?: string }[] = [
    { name: "at the start of a text", html: "<p></p>", typed: "/he", open: true, query: "he" },
    { name: "after a space", html: "<p>Intro</p>", typed: " /li", open: true, query: "li" },
    { name: "not inside a word", html: "<p>and</p>", typed: "/or", open: false },
    { name: "not in a code block", html: "<pre><code></code></pre>", typed: "/he", open: false },
    { name: "a space ends the query", html: "<p></p>", typed: "/he x", open: false },
  ];
  for (const { name, html, typed, open, query } of opens) {
    it(`opens ${name}: ${open}`, async () => {
      const { editor, menu } = makeEditor(html);
      editor.commands.focus("end");
      await type(editor, typed);
      assert.equal(menu() !== null, open);
      if (open) assert.equal(menu()!.query, query);
      editor.destroy();
    });
  }

  it("a read-only editor never opens it", async () => {
    const { editor, menu } = makeEditor("<p>/he</p>", { readOnly: true });
    editor.commands.setTextSelection(4);
    await settle();
    assert.equal(menu(), null);
    editor.destroy();
  });

  const effects: { title: string; expected: string }[] = [
    // The trailing empty paragraph is the framework's, kept after a last block that is not one.
    { title: "Heading 1", expected: "<h1>Intro </h1><p></p>" },
    { title: "Heading 2", expected: "<h2>Intro </h2><p></p>" },
    { title: "Bullet List", expected: "<ul><li><p>Intro </p></li></ul><p></p>" },
    { title: "Numbered List", expected: "<ol><li><p>Intro </p></li></ol><p></p>" },
    { title: "Blockquote", expected: "<blockquote><p>Intro </p></blockquote><p></p>" },
  ];
  for (const { title, expected } of effects) {
    it(`"${title}" removes the typed text and changes the block`, async () => {
      const { editor, menu } = makeEditor("<p>Intro</p>");
      editor.commands.focus("end");
      await type(editor, " /");
      const props = menu()!;
      props.command(props.items.find((item) => item.title === title)!);
      await settle();
      assert.equal(editor.getHTML(), expected);
      assert.equal(menu(), null);
      editor.destroy();
    });
  }

  it('"Image" removes the typed text and calls only its own editor\'s picker', async () => {
    const calls: string[] = [];
    const first = makeEditor("<p>One</p>", { picker: () => calls.push("first") });
    const second = makeEditor("<p>Two</p>", { picker: () => calls.push("second") });
    second.editor.commands.focus("end");
    await type(second.editor, " /ima");
    const props = second.menu()!;
    assert.deepEqual(
      props.items.map((item) => item.title),
      ["Image"],
    );
    props.command(props.items[0]);
    await settle();
    assert.deepEqual(calls, ["second"]);
    assert.equal(second.editor.getHTML(), "<p>Two </p>");
    assert.equal(first.editor.getHTML(), "<p>One</p>");
    first.editor.destroy();
    second.editor.destroy();
  });
});
