import type { WorkspaceSnapshot } from "../data/types";
import { openOfflineDatabase } from "./database";
import { offlineDeps } from "./deps";

export const LATEST_KEY = "__latest__";

function projectKey(projectId: string | null | undefined): string {
  return typeof projectId === "string" && projectId.trim() ? projectId : LATEST_KEY;
}

const UPSERT = `INSERT INTO workspace_snapshots (user_id, project_key, snapshot, updated_at)
  VALUES ($1, $2, $3, $4)
  ON CONFLICT (user_id, project_key) DO UPDATE SET snapshot = excluded.snapshot, updated_at = excluded.updated_at`;

/**
 * Keeps the snapshot for offline use, under its project and under
 * "__latest__", which therefore always holds the user's most recent copy.
 * A public snapshot has no user and is never kept.
 */
export async function cacheWorkspaceSnapshot(snapshot: WorkspaceSnapshot | null): Promise<void> {
  const deps = offlineDeps();
  if (!deps.isDesktopHost() || !snapshot?.user?.id) return;
  const db = await openOfflineDatabase();
  const json = JSON.stringify(snapshot);
  const now = deps.now();
  const userId = snapshot.user.id;
  await db.execute(UPSERT, [userId, projectKey(snapshot.activeProject?.id), json, now]);
  await db.execute(UPSERT, [userId, LATEST_KEY, json, now]);
}

/**
 * The copy of a project, else the user's newest copy (which may be of
 * another project), else null. Outside the host there is never a copy.
 */
export async function readCachedWorkspaceSnapshot(userId: string, projectId?: string | null): Promise<WorkspaceSnapshot | null> {
  const deps = offlineDeps();
  if (!deps.isDesktopHost()) return null;
  const db = await openOfflineDatabase();
  let rows = await db.select<{ snapshot: string | null }>(
    "SELECT snapshot FROM workspace_snapshots WHERE user_id = $1 AND project_key = $2 LIMIT 1",
    [userId, projectKey(projectId)],
  );
  if (rows.length === 0) {
    rows = await db.select<{ snapshot: string | null }>(
      "SELECT snapshot FROM workspace_snapshots WHERE user_id = $1 ORDER BY updated_at DESC LIMIT 1",
      [userId],
    );
  }
  const text = rows[0]?.snapshot;
  if (!text) return null;
  try {
    return JSON.parse(text) as WorkspaceSnapshot;
  } catch (error) {
    deps.log.error("Failed to parse cached workspace snapshot:", error);
    return null;
  }
}

/**
 * Removes everything this device keeps for a user: the workspace copies and
 * the changes still waiting to be replayed (for an account that no longer
 * exists they could never be). Outside the host there is nothing to remove.
 */
export async function forgetOfflineUser(userId: string): Promise<void> {
  const deps = offlineDeps();
  if (!deps.isDesktopHost() || !userId) return;
  const db = await openOfflineDatabase();
  await db.execute("DELETE FROM workspace_snapshots WHERE user_id = $1", [userId]);
  await db.execute("DELETE FROM sync_queue WHERE user_id = $1", [userId]);
}
