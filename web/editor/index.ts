// The rich-text editor and the manuscript page.
export { LazyRichTextEditor, RichTextEditor, RichTextEditorInner, OPEN_IMAGE_PICKER_EVENT, CHANGE_DELAY_MS, buildSuggestionMenus } from "./RichTextEditor";
export type { RichTextEditorProps, RichTextEditorHandle, RichTextEditorInnerProps, CollaborationUser } from "./RichTextEditor";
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
  toMentionItem,
  mentionItemsFromWorldElements,
  rankMentionItems,
  MentionMenu,
  MentionChip,
  type MentionItem,
} from "./mentions";
export { MediaPickerDialog, type MediaPickerDialogProps } from "./media";
export { importChapterFile } from "./import";
export { ManuscriptPage } from "./ManuscriptPage";
