import { createChapter, deleteChapter, reorderChapters, updateChapterContent } from "../data/chapters";
import { createProject, updateProject } from "../data/projects";
import { updateWorkspaceProfile } from "../data/profile";
import { getCurrentUser } from "../data/session";
import { withSharedStateCleared } from "../data/shared-state";
import { createWorldElement, deleteWorldElement, reorderWorldElements, updateWorldElement } from "../data/world-elements";
import { openOfflineDatabase } from "./database";
import { offlineDeps } from "./deps";
import { setOffline, setSyncing } from "./sync-status";

export type SyncAction =
  | "create_project"
  | "update_project"
  | "create_chapter"
  | "update_chapter"
  | "delete_chapter"
  | "create_world_element"
  | "update_world_element"
  | "delete_world_element"
  | "update_profile"
  | "reorder_chapters"
  | "reorder_world_elements";

export const MAX_SYNC_ATTEMPTS = 5;
export const FIRST_RETRY_WAIT_MS = 2000;

// A queued change's arguments, stored as JSON and read back per action; each
// action's branch in `replay` knows its own fields.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Payload = Record<string, any>;

interface QueueRow {
  id: string;
  action: string;
  payload: string;
  created_at: number;
  retry_count: number | null;
}

/** How long after queueing a row that has failed n times may be tried again. */
export function retryWaitMs(failures: number): number {
  return failures > 0 ? FIRST_RETRY_WAIT_MS * 2 ** (failures - 1) : 0;
}

/**
 * Adds a change made offline to the queue, owned by the user who made it.
 * Never throws: a lost queue row is logged and the local change stays in
 * the page until the next load.
 */
export async function enqueueSyncAction(action: SyncAction, payload: Payload, userId: string | null | undefined): Promise<void> {
  const deps = offlineDeps();
  try {
    const db = await openOfflineDatabase();
    await db.execute(
      "INSERT INTO sync_queue (id, action, payload, created_at, retry_count, user_id) VALUES ($1, $2, $3, $4, 0, $5)",
      [deps.randomId(), action, JSON.stringify(payload), deps.now(), userId ?? null],
    );
  } catch (error) {
    deps.log.error("Failed to add to sync queue:", error);
  }
}

async function replay(action: string, payload: Payload): Promise<void> {
  switch (action) {
    case "create_project":
      await createProject(payload.title, payload.genre ?? null, payload.id, payload.initialChapterId);
      return;
    case "update_project":
      await updateProject(payload.id, payload.updates);
      return;
    case "create_chapter":
      await createChapter(payload.projectId, payload.title, payload.id);
      return;
    case "update_chapter":
      // Text written offline did not go through the shared document, so the
      // stored shared state (older than this text) is cleared with it.
      await updateChapterContent(payload.id, payload.content, payload.title, payload.synopsis, { replacesSharedText: true });
      return;
    case "delete_chapter":
      await deleteChapter(payload.id);
      return;
    case "create_world_element":
      await createWorldElement(payload.projectId, payload.type, { ...(payload.options ?? {}), id: payload.id });
      return;
    case "update_world_element":
      await updateWorldElement(payload.id, withSharedStateCleared("world_elements", payload.updates ?? {}));
      return;
    case "delete_world_element":
      await deleteWorldElement(payload.id);
      return;
    case "update_profile":
      await updateWorkspaceProfile(payload.updates);
      return;
    case "reorder_chapters":
      await reorderChapters(payload.chapterIds);
      return;
    case "reorder_world_elements":
      await reorderWorldElements(payload.elementIds);
      return;
    default:
      throw new Error(`Unsupported sync action: ${action}`);
  }
}

/**
 * The records a queued change touches. A change that must wait holds back
 * every later change that touches one of its records: replaying a newer
 * save of a chapter before an older one that is still waiting would let the
 * older text overwrite the newer when it is finally replayed.
 */
export function recordKeys(action: string, payloadText: string): string[] {
  let payload: Payload;
  try {
    payload = JSON.parse(payloadText) ?? {};
  } catch {
    return [];
  }
  const ids = (prefix: string, list: unknown) => (Array.isArray(list) ? list.map((id) => `${prefix}:${String(id)}`) : []);
  switch (action) {
    case "create_project":
    case "update_project":
      return [`project:${payload.id}`];
    case "create_chapter":
      return [`chapter:${payload.id}`, `project:${payload.projectId}`];
    case "update_chapter":
    case "delete_chapter":
      return [`chapter:${payload.id}`];
    case "create_world_element":
      return [`element:${payload.id}`, `project:${payload.projectId}`];
    case "update_world_element":
    case "delete_world_element":
      return [`element:${payload.id}`];
    case "update_profile":
      return ["profile"];
    case "reorder_chapters":
      return ids("chapter", payload.chapterIds);
    case "reorder_world_elements":
      return ids("element", payload.elementIds);
    default:
      return [];
  }
}

function messageOf(error: unknown): string {
  if (error && typeof error === "object" && typeof (error as { message?: unknown }).message === "string") {
    const message = (error as { message: string }).message;
    if (message) return message;
  }
  return String(error);
}

async function signedInUserId(): Promise<string | null> {
  try {
    return (await getCurrentUser())?.id ?? null;
  } catch {
    return null;
  }
}

async function runPass(): Promise<number> {
  const deps = offlineDeps();
  if (!deps.isBrowserOnline()) {
    setOffline(true);
    return 0;
  }
  setOffline(false);
  const db = await openOfflineDatabase();

  // Only the signed-in user's own changes are replayed: another user's
  // queued edits sent under this session would land in this user's name, or
  // fail and burn their tries.
  const userId = await signedInUserId();
  if (!userId) return 0;
  const rows = await db.select<QueueRow>(
    `SELECT id, action, payload, created_at, retry_count FROM sync_queue
      WHERE (retry_count < $1 OR retry_count IS NULL) AND user_id = $2
      ORDER BY created_at ASC, rowid ASC`,
    [MAX_SYNC_ATTEMPTS, userId],
  );
  if (rows.length === 0) return 0;

  setSyncing(true);
  let replayed = 0;
  try {
    const waiting = new Set<string>();
    for (const row of rows) {
      const failures = Number(row.retry_count ?? 0) || 0;
      const keys = recordKeys(row.action, row.payload);
      const heldBack = keys.some((key) => waiting.has(key));
      if (heldBack || (failures > 0 && deps.now() - Number(row.created_at) < retryWaitMs(failures))) {
        for (const key of keys) waiting.add(key);
        continue;
      }
      try {
        await replay(row.action, JSON.parse(row.payload) as Payload);
      } catch (error) {
        const message = messageOf(error);
        deps.log.error(`Failed to process sync item ${row.id} (attempt ${failures + 1}):`, message);
        await db.execute("UPDATE sync_queue SET retry_count = $1, last_error = $2 WHERE id = $3", [failures + 1, message, row.id]);
        try {
          await db.execute("INSERT INTO sync_errors (id, item_id, error, created_at) VALUES ($1, $2, $3, $4)", [
            deps.randomId(),
            row.id,
            message,
            deps.now(),
          ]);
        } catch {
          // The failure is already on the queue row itself.
        }
        break;
      }
      await db.execute("DELETE FROM sync_queue WHERE id = $1", [row.id]);
      replayed += 1;
    }
  } catch (error) {
    deps.log.error("Failed to process sync queue:", error);
  } finally {
    setSyncing(false);
  }
  return replayed;
}

let running: Promise<number> | null = null;
let following: Promise<number> | null = null;

/**
 * Replays the queued changes of the signed-in user, oldest first, and gives
 * the number replayed. Only one pass runs at a time: two passes at once
 * could send the same row twice. A pass asked for while one runs starts
 * right after it (several such requests share that one follow-up pass), so
 * no request is dropped. Outside the host it returns 0 at once.
 */
export function processSyncQueue(): Promise<number> {
  if (!offlineDeps().isDesktopHost()) return Promise.resolve(0);
  if (!running) {
    running = runPass().finally(() => {
      running = null;
    });
    return running;
  }
  if (!following) {
    following = running
      .catch(() => 0)
      .then(() => {
        following = null;
        return processSyncQueue();
      });
  }
  return following;
}
