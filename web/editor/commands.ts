// The editor's commands as data. Every surface that offers a command (the
// toolbar, the "/" menu, a page's keyboard shortcuts) reads its entry here,
// so a command's label, icon, availability and effect are written once.
import type { Editor } from "@tiptap/core";
import {
  Bold,
  Code,
  FileUp,
  Heading1,
  Heading2,
  Heading3,
  ImagePlus,
  Italic,
  List,
  ListOrdered,
  Quote,
  Redo2,
  Underline,
  Undo2,
  Video,
  type LucideIcon,
} from "lucide-react";

/** One command, for whatever state `S` its surface hands in. */
export interface Command<S> {
  id: string;
  /** The label shown (a button's title); the product keeps editor labels in English. */
  label: string;
  /** The label's key in the translation table, for commands whose label is translated. */
  labelKey?: string;
  icon: LucideIcon;
  /**
   * A window-wide key combination in the editor framework's notation:
   * modifiers joined by "-" before the key, "Mod" meaning Ctrl or Cmd.
   * @example "Mod-Shift-f"
   */
  shortcut?: string;
  /** Whether the command is offered now; a toolbar leaves out commands that are not. */
  enabled: (state: S) => boolean;
  run: (state: S) => unknown;
  /** Drawn as pressed while this holds at the selection. */
  active?: (state: S) => boolean;
}

/** What the editor's own commands act on. */
export interface EditorCommandState {
  editor: Editor;
  /** Opens the image picker that the page gave this editor. */
  openImagePicker?: () => void;
  /** Opens the video dialog (only editors that offer videos). */
  addYoutube?: () => void;
  /** Imports a file into the document (only where the page offers it). */
  importFile?: () => void;
}

export interface EditorCommand extends Command<EditorCommandState> {
  /** The toolbar group it stands in; groups are separated by thin rules. Absent: not on the toolbar. */
  toolbarGroup?: number;
  /**
   * Listed by the "/" menu under this title and description; `run`, when
   * given, replaces the command's own effect there (the menu turns the block
   * into a heading where the toolbar toggles it).
   */
  slash?: { title: string; description: string; run?: (state: EditorCommandState) => unknown };
}

const always = () => true;

function toggle(id: string, label: string, icon: LucideIcon, toolbarGroup: number, apply: (editor: Editor) => unknown, name: string, attributes?: Record<string, unknown>): EditorCommand {
  return { id, label, icon, toolbarGroup, enabled: always, run: ({ editor }) => apply(editor), active: ({ editor }) => editor.isActive(name, attributes) };
}

/** Every command of the editor, in toolbar order; the "/" menu lists those with `slash` in this order too. */
export const EDITOR_COMMANDS: readonly EditorCommand[] = [
  { id: "undo", label: "Undo", icon: Undo2, toolbarGroup: 1, enabled: always, run: ({ editor }) => editor.chain().focus().undo().run() },
  { id: "redo", label: "Redo", icon: Redo2, toolbarGroup: 1, enabled: always, run: ({ editor }) => editor.chain().focus().redo().run() },
  toggle("bold", "Bold", Bold, 2, (e) => e.chain().focus().toggleBold().run(), "bold"),
  toggle("italic", "Italic", Italic, 2, (e) => e.chain().focus().toggleItalic().run(), "italic"),
  toggle("underline", "Underline", Underline, 2, (e) => e.chain().focus().toggleUnderline().run(), "underline"),
  {
    ...toggle("heading1", "H1", Heading1, 3, (e) => e.chain().focus().toggleHeading({ level: 1 }).run(), "heading", { level: 1 }),
    slash: { title: "Heading 1", description: "Big section heading", run: ({ editor }) => editor.chain().setNode("heading", { level: 1 }).run() },
  },
  {
    ...toggle("heading2", "H2", Heading2, 3, (e) => e.chain().focus().toggleHeading({ level: 2 }).run(), "heading", { level: 2 }),
    slash: { title: "Heading 2", description: "Medium section heading", run: ({ editor }) => editor.chain().setNode("heading", { level: 2 }).run() },
  },
  toggle("heading3", "H3", Heading3, 3, (e) => e.chain().focus().toggleHeading({ level: 3 }).run(), "heading", { level: 3 }),
  {
    ...toggle("bulletList", "Bullets", List, 4, (e) => e.chain().focus().toggleBulletList().run(), "bulletList"),
    slash: { title: "Bullet List", description: "Create a simple bulleted list" },
  },
  {
    ...toggle("orderedList", "Numbers", ListOrdered, 4, (e) => e.chain().focus().toggleOrderedList().run(), "orderedList"),
    slash: { title: "Numbered List", description: "Create a list with numbering" },
  },
  {
    ...toggle("blockquote", "Quote", Quote, 5, (e) => e.chain().focus().toggleBlockquote().run(), "blockquote"),
    slash: { title: "Blockquote", description: "Capture a quotation" },
  },
  toggle("codeBlock", "Code", Code, 5, (e) => e.chain().focus().toggleCodeBlock().run(), "codeBlock"),
  {
    id: "image",
    label: "Insert image",
    icon: ImagePlus,
    toolbarGroup: 6,
    enabled: always,
    run: ({ openImagePicker }) => openImagePicker?.(),
    slash: { title: "Image", description: "Upload or insert an image" },
  },
  { id: "youtube", label: "Insert YouTube Video", icon: Video, toolbarGroup: 6, enabled: (s) => !!s.addYoutube, run: (s) => s.addYoutube?.() },
  { id: "importFile", label: "Import file", icon: FileUp, toolbarGroup: 6, enabled: (s) => !!s.importFile, run: (s) => s.importFile?.() },
];

/** The label of a command: its translation where it has a key, else its fixed text. */
export function commandLabel(command: Pick<Command<never>, "label" | "labelKey">, t?: (key: string) => string): string {
  return command.labelKey && t ? t(command.labelKey) : command.label;
}

/** Whether a key event is the command's shortcut. Shift must be pressed exactly when the shortcut names it. */
export function matchesShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">, shortcut: string): boolean {
  const parts = shortcut.split("-");
  const key = parts.pop()!.toLowerCase();
  const modifiers = new Set(parts);
  if (modifiers.has("Mod") && !(event.ctrlKey || event.metaKey)) return false;
  if (modifiers.has("Alt") && !event.altKey) return false;
  if (modifiers.has("Shift") !== event.shiftKey) return false;
  return event.key.toLowerCase() === key;
}

/** The first enabled command whose shortcut this key event is. */
export function commandForKey<S>(commands: readonly Command<S>[], event: KeyboardEvent, state: S): Command<S> | null {
  return commands.find((command) => command.shortcut && matchesShortcut(event, command.shortcut) && command.enabled(state)) ?? null;
}
