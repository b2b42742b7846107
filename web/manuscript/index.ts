// The manuscript feature: the page where chapters are written, the chapter
// editing behind it (drafts, autosave, retries), the media picker and the
// mention entries built from the workspace. Other features reach it only
// through this file.
export { ManuscriptPage } from "./ManuscriptPage";
export { MediaPickerDialog, type MediaPickerDialogProps } from "./media";
export { toMentionItem, mentionItemsFromWorldElements, type MentionFolderLabels } from "./mention-items";
