// Pieces every story-bible page shares.
export { useWiderThan } from "./useWiderThan";
export { ErrorBanner } from "./ErrorBanner";
export { storyBibleMentionItems } from "./mentions";
export { EntryListPanel, type EntryListPanelProps, type EntryListRow } from "./EntryListPanel";
export { useOpenId, type HistoryMove } from "./useOpenId";
export { AddEntryButton } from "./AddEntryButton";
export { BiblePage, BIBLE_EDITOR_SERVICES, useBibleMentionItems } from "./BibleRichText";
