/**
 * The shared sync status: whether a queue pass is running and whether the
 * browser is offline. It is module-wide so that a pass started by any
 * mounted workspace provider shows in every one of them.
 */
export interface SyncStatus {
  isSyncing: boolean;
  isOffline: boolean;
}

export type SyncStatusListener = (status: SyncStatus) => void;

const listeners = new Set<SyncStatusListener>();
const status: SyncStatus = {
  isSyncing: false,
  isOffline: typeof navigator !== "undefined" && navigator.onLine === false,
};

function notify(): void {
  const copy = { ...status };
  for (const listener of [...listeners]) listener(copy);
}

export function getSyncStatus(): SyncStatus {
  return { ...status };
}

export function setSyncing(value: boolean): void {
  if (status.isSyncing === value) return;
  status.isSyncing = value;
  notify();
}

export function setOffline(value: boolean): void {
  if (status.isOffline === value) return;
  status.isOffline = value;
  notify();
}

/** Returns the function that unsubscribes. */
export function subscribeSyncStatus(listener: SyncStatusListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
