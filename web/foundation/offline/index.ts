// The offline copy of the workspace and the queue of changes made offline,
// both kept in the desktop host's local database. Outside the host every
// operation returns at once.
export { openOfflineDatabase, OFFLINE_DATABASE, type OfflineDatabase } from "./database";
export { cacheWorkspaceSnapshot, readCachedWorkspaceSnapshot, forgetOfflineUser, LATEST_KEY } from "./snapshot-cache";
export { enqueueSyncAction, processSyncQueue, retryWaitMs, MAX_SYNC_ATTEMPTS, type SyncAction } from "./sync-queue";
export { getSyncStatus, setOffline, setSyncing, subscribeSyncStatus, type SyncStatus } from "./sync-status";
export { configureOfflineStore, offlineDeps, randomId } from "./deps";
