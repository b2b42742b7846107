// Pieces every story-bible page shares.
export { useWiderThan } from "./useWiderThan";
export { ErrorBanner } from "./ErrorBanner";
export { storyBibleMentionItems } from "./mentions";
