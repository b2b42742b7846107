import { Extension, type Editor, type Range } from "@tiptap/core";
import { PluginKey } from "@tiptap/pm/state";
import { Suggestion, type SuggestionOptions } from "@tiptap/suggestion";
import type { LucideIcon } from "lucide-react";
import { EDITOR_COMMANDS } from "../commands";

/** What a slash command may reach beyond its own editor. */
export interface SlashCommandContext {
  /** Opens the image picker of the editor the command was typed in. */
  openImagePicker?: () => void;
}

export interface SlashCommandItem {
  id: string;
  title: string;
  description: string;
  icon: LucideIcon;
  run: (editor: Editor, context: SlashCommandContext) => void;
}

/** The block commands of the "/" menu, in the order they are listed: the editor's commands that the menu offers. */
export const SLASH_COMMANDS: readonly SlashCommandItem[] = EDITOR_COMMANDS.flatMap((command) => {
  const slash = command.slash;
  if (!slash) return [];
  const run = slash.run ?? command.run;
  return [{ id: command.id, title: slash.title, description: slash.description, icon: command.icon, run: (editor: Editor, context: SlashCommandContext) => void run({ editor, ...context }) }];
});

/** The commands whose title begins with the query or whose description contains it, case aside. */
export function filterSlashCommands(query: string, commands: readonly SlashCommandItem[] = SLASH_COMMANDS): SlashCommandItem[] {
  const q = query.toLowerCase();
  return commands.filter((command) => command.title.toLowerCase().startsWith(q) || command.description.toLowerCase().includes(q));
}

/** Removes the typed "/" and query, then carries out the command in a focused editor. */
export function runSlashCommand(editor: Editor, range: Range, command: SlashCommandItem, context: SlashCommandContext): void {
  editor.chain().focus().deleteRange(range).run();
  command.run(editor, context);
}

export const SlashCommandPluginKey = new PluginKey("slashCommand");

export interface SlashCommandOptions {
  /**
   * Opens the image picker of this editor. The "Image" command calls it
   * directly rather than sending the window-wide picker event, so that a
   * page with several editors opens one picker, for the editor the author
   * is typing in.
   * @default null
   * @example { openImagePicker: () => setPickerOpen(true) }
   */
  openImagePicker: (() => void) | null;
  /**
   * Draws the menu (see `SlashCommandMenu`); without it the commands still
   * match but nothing is shown.
   * @default null
   */
  render: SuggestionOptions<SlashCommandItem, SlashCommandItem>["render"] | null;
}

/**
 * The "/" menu: "/" typed at the start of a text or after a space, where
 * text may stand outside a code block, opens it; the word typed after it is
 * the query.
 */
export const SlashCommand = Extension.create<SlashCommandOptions>({
  name: "slashCommand",

  addOptions() {
    return { openImagePicker: null, render: null };
  },

  addProseMirrorPlugins() {
    const context: SlashCommandContext = { openImagePicker: () => this.options.openImagePicker?.() };
    return [
      Suggestion<SlashCommandItem, SlashCommandItem>({
        editor: this.editor,
        pluginKey: SlashCommandPluginKey,
        char: "/",
        allowSpaces: false,
        allowedPrefixes: [" "],
        placement: "bottom-start",
        flip: false,
        dismissOnOutsideClick: false,
        allow: ({ state, range }) => {
          const parent = state.doc.resolve(range.from).parent;
          return parent.inlineContent && !parent.type.spec.code;
        },
        items: ({ query }) => filterSlashCommands(query),
        command: ({ editor, range, props }) => runSlashCommand(editor, range, props, context),
        render: this.options.render ?? undefined,
      }),
    ];
  },
});
