import { offlineDeps } from "./deps";

export const OFFLINE_DATABASE = "sqlite:tovik.db";

export interface OfflineDatabase {
  execute(query: string, values?: unknown[]): Promise<unknown>;
  select<T = Record<string, unknown>>(query: string, values?: unknown[]): Promise<T[]>;
}

// Each statement creates only what is missing, so opening an existing
// database changes nothing. The two column additions and the owner column
// fail on a table that already has them; that failure is the expected
// outcome and is ignored.
const SCHEMA: { sql: string; mayFail?: boolean }[] = [
  {
    sql: `CREATE TABLE IF NOT EXISTS workspace_snapshots (
      user_id TEXT NOT NULL,
      project_key TEXT NOT NULL,
      snapshot TEXT NOT NULL,
      updated_at INTEGER NOT NULL,
      PRIMARY KEY (user_id, project_key))`,
  },
  {
    sql: `CREATE TABLE IF NOT EXISTS sync_queue (
      id TEXT PRIMARY KEY,
      action TEXT NOT NULL,
      payload TEXT NOT NULL,
      created_at INTEGER NOT NULL,
      retry_count INTEGER NOT NULL DEFAULT 0,
      last_error TEXT)`,
  },
  { sql: "ALTER TABLE sync_queue ADD COLUMN retry_count INTEGER NOT NULL DEFAULT 0", mayFail: true },
  { sql: "ALTER TABLE sync_queue ADD COLUMN last_error TEXT", mayFail: true },
  // Queued changes belong to the user who made them and are replayed only
  // while that user is signed in; rows from before this column have no
  // owner and are never replayed under anyone else's session.
  { sql: "ALTER TABLE sync_queue ADD COLUMN user_id TEXT", mayFail: true },
  { sql: "CREATE INDEX IF NOT EXISTS idx_sync_queue_created_at ON sync_queue (created_at)" },
  {
    sql: `CREATE TABLE IF NOT EXISTS sync_errors (
      id TEXT PRIMARY KEY,
      item_id TEXT NOT NULL,
      error TEXT NOT NULL,
      created_at INTEGER NOT NULL)`,
  },
  { sql: "CREATE INDEX IF NOT EXISTS idx_sync_errors_created_at ON sync_errors (created_at)" },
];

let opened: Promise<OfflineDatabase> | null = null;

async function open(): Promise<OfflineDatabase> {
  const { invoke } = offlineDeps();
  const db = await invoke<string>("plugin:sql|load", { db: OFFLINE_DATABASE });
  const handle: OfflineDatabase = {
    execute: (query, values = []) => invoke("plugin:sql|execute", { db, query, values }),
    select: (query, values = []) => invoke("plugin:sql|select", { db, query, values }),
  };
  for (const step of SCHEMA) {
    try {
      await handle.execute(step.sql);
    } catch (error) {
      if (!step.mayFail) throw error;
    }
  }
  return handle;
}

/**
 * The page's one database handle. A successful open is kept for the page's
 * life; a failed one is forgotten so that the next call tries again.
 */
export function openOfflineDatabase(): Promise<OfflineDatabase> {
  if (!opened) {
    opened = open().catch((error) => {
      opened = null;
      offlineDeps().log.error("Failed to load offline database:", error);
      throw error;
    });
  }
  return opened;
}

/** Forgets the handle; for tests that start over with a new fake host. */
export function resetOfflineDatabase(): void {
  opened = null;
}
