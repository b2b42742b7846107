// Mentions of story-bible entries: the entry model and ranking, the "@" menu
// and the chip that draws a mention inside the editor.
export * from "./model";
export { MentionMenu, type MentionMenuProps } from "./MentionMenu";
export { MentionChip } from "./MentionChip";
export { createEditorMention, insertMention, MentionPluginKey } from "./suggestion";
export { openMentionEntry } from "./navigation";
