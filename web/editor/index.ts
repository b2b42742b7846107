// The rich-text editor, a library: its document schema and extensions, its
// commands, its menus and its toolbar. What it needs from the application
// (backend readiness, signed image addresses, the image picker, mention
// entries) comes in through props and `EditorServicesProvider`.
export { LazyRichTextEditor, RichTextEditor, RichTextEditorInner, OPEN_IMAGE_PICKER_EVENT, CHANGE_DELAY_MS, buildSuggestionMenus } from "./RichTextEditor";
export type { RichTextEditorProps, RichTextEditorHandle, RichTextEditorInnerProps, CollaborationUser } from "./RichTextEditor";
export { loadRichTextEditor, loadedRichTextEditor } from "./load";
export { EditorServicesProvider, useEditorServices, type EditorServices } from "./services";
export { EDITOR_COMMANDS, commandLabel, matchesShortcut, commandForKey, type Command, type EditorCommand, type EditorCommandState } from "./commands";
export { useCommandShortcuts } from "./useCommandShortcuts";
export { EditorToolbar, type EditorToolbarProps } from "./EditorToolbar";
export { SlashCommandMenu, type SlashCommandMenuProps } from "./SlashCommandMenu";
export { YouTubeDialog, type YouTubeDialogProps } from "./YouTubeDialog";
export { contentExtensions, buildContentExtensions, isSafeLinkHref, SLASH_COMMANDS, filterSlashCommands, type SlashCommandItem } from "./extensions";
export {
  MENTION_KINDS,
  MENTION_FOLDER_ORDER,
  MENTION_FOLDER_STYLES,
  MENTION_KIND_STYLES,
  MENTION_MENU_OPTIONS,
  MENTION_RECENTS_KEY,
  isMentionKind,
  rankMentionItems,
  MentionMenu,
  MentionChip,
  type MentionItem,
} from "./mentions";
export { importChapterFile } from "./import";
export { prefetchSharedDocument } from "./collab";
