import type { AnyExtension, Editor, Range } from "@tiptap/core";
import { PluginKey } from "@tiptap/pm/state";
import { ReactNodeViewRenderer } from "@tiptap/react";
import { mentionExtension } from "../extensions/mention";
import { reactSuggestionRender } from "../extensions/suggestion-popup";
import { MentionChip } from "./MentionChip";
import { MentionMenu, type MentionMenuProps } from "./MentionMenu";
import { MENTION_MENU_OPTIONS, rankMentionItems, readMentionRecents, recordMentionRecent, type MentionItem, type MentionMenuOptions, type RankedMention } from "./model";

export const MentionPluginKey = new PluginKey("mentionMenu");

/** Records the entry in the recents and replaces the typed "@" and query with its mention and a space. */
export function insertMention(editor: Editor, range: Range, item: MentionItem, options: MentionMenuOptions = MENTION_MENU_OPTIONS): void {
  recordMentionRecent(item.id, options.recentLimit);
  const target = { ...range };
  // A space already after the query is reused instead of doubled.
  const after = editor.state.selection.$to.nodeAfter;
  if (after?.text?.startsWith(" ")) target.to += 1;
  const attrs: Record<string, string> = { id: item.id, label: item.label, type: item.type, folderCategory: item.folderCategory };
  if (item.description) attrs.description = item.description;
  editor
    .chain()
    .focus()
    .insertContentAt(target, [
      { type: "mention", attrs },
      { type: "text", text: " " },
    ])
    .run();
}

/**
 * The editor's mention node: stored exactly as the plain one, drawn as a
 * `MentionChip`, with the "@" menu over the entries `getItems` returns at
 * the moment of each query (so a page's list may change under an existing
 * editor).
 */
export function createEditorMention(getItems: () => readonly MentionItem[], options: MentionMenuOptions = MENTION_MENU_OPTIONS): AnyExtension {
  return mentionExtension
    .extend({
      addNodeView() {
        return ReactNodeViewRenderer(MentionChip, { as: "span" });
      },
    })
    .configure({
      suggestion: {
        char: "@",
        pluginKey: MentionPluginKey,
        allowSpaces: true,
        allowedPrefixes: [" "],
        placement: "bottom-start",
        offset: { mainAxis: 8, crossAxis: 0 },
        flip: false,
        dismissOnOutsideClick: false,
        items: ({ query }: { query: string }): RankedMention[] => rankMentionItems(getItems(), query, readMentionRecents(options.recentLimit), options),
        // The menu hands over the chosen entry, not node attributes; the
        // attributes are picked from it on insertion.
        command: ({ editor, range, props }: { editor: Editor; range: Range; props: unknown }) => insertMention(editor, range, props as MentionItem, options),
        render: reactSuggestionRender<RankedMention, MentionItem, MentionMenuProps>(MentionMenu, {
          className: "tovik-mention-menu z-50",
          size: { minWidth: 260, maxWidth: 340 },
        }),
      },
    });
}
