import type { SupabaseClient } from "@supabase/supabase-js";
import { SHARED_STATE_COLUMN } from "@/web/foundation/data";

/** One logged change of a chapter or world element, with its author's profile. */
export interface DocumentVersion {
  id: string;
  project_id: string;
  entity_type: string;
  entity_id: string;
  entity_name: string | null;
  user_id: string | null;
  action: string;
  snapshot: Record<string, unknown> | null;
  created_at: string;
  profiles?: { name?: string | null; avatar_url?: string | null } | null;
}

export const HISTORY_LIMIT = 100;
export const MISSING_TABLE_CODE = "42P01";
export const CLIENT_MISSING = "Supabase client not initialized";
export const UNKNOWN_ENTITY = "Unknown entity type";

export type HistoryLoad = { kind: "migration" } | { kind: "list"; versions: DocumentVersion[] };

/** The newest logged changes of a project; a backend without the change log answers "migration". */
export async function loadHistory(client: SupabaseClient | null, projectId: string): Promise<HistoryLoad> {
  if (!client) throw new Error(CLIENT_MISSING);
  const { data, error } = await client
    .from("document_versions")
    .select("id, project_id, entity_type, entity_id, entity_name, user_id, action, snapshot, created_at, profiles(name, avatar_url)")
    .eq("project_id", projectId)
    .order("created_at", { ascending: false })
    .limit(HISTORY_LIMIT);
  if (error) {
    if (error.code === MISSING_TABLE_CODE) return { kind: "migration" };
    throw error;
  }
  return { kind: "list", versions: (data ?? []) as unknown as DocumentVersion[] };
}

const RESTORABLE: Record<string, "chapters" | "world_elements"> = { chapters: "chapters", world_elements: "world_elements" };

/**
 * Writes a logged row back. The co-editing state is cleared with it: that
 * state is a separate record of the text, and left in place (the live one,
 * or the one logged with the snapshot) the next editor to open the record
 * would load it and write its older text over the restored one.
 */
export async function restoreVersion(client: SupabaseClient | null, version: Pick<DocumentVersion, "entity_type" | "snapshot">): Promise<void> {
  if (!client) throw new Error(CLIENT_MISSING);
  const table = RESTORABLE[version.entity_type];
  if (!table) throw new Error(UNKNOWN_ENTITY);
  if (!version.snapshot || typeof version.snapshot !== "object") throw new Error("The version holds no snapshot.");
  // A restore always replaces the text, whatever columns the snapshot holds.
  const { error } = await client.from(table).upsert({ ...version.snapshot, [SHARED_STATE_COLUMN]: null });
  if (error) throw error;
}

/** The question asked before a restore. */
export function restoreQuestion(version: Pick<DocumentVersion, "entity_name">): string {
  return `Are you sure you want to restore "${version.entity_name ?? ""}" to this version?`;
}

/** Two upper-case letters of the author's name, "AN" for an author without one. */
export function authorInitials(version: Pick<DocumentVersion, "profiles">): string {
  return (version.profiles?.name || "Anon").slice(0, 2).toUpperCase();
}

export function authorName(version: Pick<DocumentVersion, "profiles">): string {
  return version.profiles?.name || "Anonymous";
}

export function entityKindLabel(version: Pick<DocumentVersion, "entity_type">): string {
  return version.entity_type === "chapters" ? "Chapter" : "World Element";
}

export function actionTone(action: string): "green" | "red" | "blue" {
  return action === "created" ? "green" : action === "deleted" ? "red" : "blue";
}
