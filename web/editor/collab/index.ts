// Co-editing: a record's text as a shared document, kept in step with the
// others who edit it through the backend's realtime channel and stored in
// the record's `document_state`.
export { SupabaseDocProvider, DEFAULT_RESYNC_INTERVAL_MS, LOCAL_STATE_KEY_PREFIX, prefetchStoredState } from "./SupabaseDocProvider";
export type { CollabClient, CollabChannel, CollabQueryResult, SupabaseDocProviderConfig, SupabaseDocProviderOptions, LoadOutcome, UnstoredEdits } from "./SupabaseDocProvider";
export { carryEdits, mergeBlocks } from "./carry";
export { SHARED_FIELD, seedUpdate, seedUpdateFromNode, applyHtmlAsEdit, refreshImageAddresses } from "./seed";
export { fromByteArray, toByteArray, seedClientId } from "./bytes";
export { useSharedDocument, collaborationChannel, prefetchSharedDocument, type SharedDocument, type SharedDocumentTarget, type CollaborationTable } from "./useSharedDocument";
