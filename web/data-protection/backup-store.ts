import type { SupabaseClient } from "@supabase/supabase-js";
import { USER_UPLOADS_BUCKET } from "@/web/foundation/data";

export type BackupTable = "projects" | "chapters" | "world_elements" | "files";
export type Row = Record<string, unknown> & { id: string };

/**
 * What backups and restores need from the backend. The data page writes
 * these tables itself (restores and imports write rows as they were, ids
 * included, which the record operations of the workspace do not offer).
 */
export interface BackupStore {
  upsert(table: BackupTable, rows: Row[]): Promise<void>;
  selectByIds(table: BackupTable, ids: string[]): Promise<Row[]>;
  deleteByIds(table: BackupTable, ids: string[]): Promise<void>;
  download(path: string): Promise<Blob>;
  /** Writes the object at `path`, replacing what is there. */
  upload(path: string, bytes: Blob | Uint8Array, contentType?: string | null): Promise<void>;
}

/** Id lists go into the query string; batches keep its length bounded. */
const ID_BATCH = 100;

function batches<T>(items: T[]): T[][] {
  const out: T[][] = [];
  for (let at = 0; at < items.length; at += ID_BATCH) out.push(items.slice(at, at + ID_BATCH));
  return out;
}

export function createSupabaseBackupStore(client: SupabaseClient): BackupStore {
  return {
    async upsert(table, rows) {
      if (rows.length === 0) return;
      const { error } = await client.from(table).upsert(rows);
      if (error) throw error;
    },
    async selectByIds(table, ids) {
      const found: Row[] = [];
      for (const batch of batches(ids)) {
        const { data, error } = await client.from(table).select("*").in("id", batch);
        if (error) throw error;
        found.push(...((data ?? []) as Row[]));
      }
      return found;
    },
    async deleteByIds(table, ids) {
      for (const batch of batches(ids)) {
        const { error } = await client.from(table).delete().in("id", batch);
        if (error) throw error;
      }
    },
    async download(path) {
      const { data, error } = await client.storage.from(USER_UPLOADS_BUCKET).download(path);
      if (error) throw error;
      return data;
    },
    async upload(path, bytes, contentType) {
      const body = bytes instanceof Uint8Array ? new Blob([bytes as BlobPart], { type: contentType ?? undefined }) : bytes;
      const { error } = await client.storage
        .from(USER_UPLOADS_BUCKET)
        .upload(path, body, { upsert: true, contentType: contentType ?? undefined });
      if (error) throw error;
    },
  };
}
