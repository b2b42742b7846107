import { requireClient } from "./deps";
import { countWords } from "./records";
import { CHAPTER_COLUMNS, withSharedStateCleared } from "./shared-state";
import type { ChapterRow } from "./types";

export async function createChapter(projectId: string, title?: string, id?: string): Promise<ChapterRow> {
  const client = await requireClient();
  const counted = await client.from("chapters").select("id", { count: "exact", head: true }).eq("project_id", projectId);
  if (counted.error) throw counted.error;
  const n = counted.count ?? 0;
  const row: Record<string, unknown> = {
    project_id: projectId,
    title: title || `Chapter ${n + 1}`,
    content: { text: "" },
    word_count: 0,
    order_index: n,
  };
  if (id) row.id = id;
  const { data, error } = await client.from("chapters").insert(row).select(CHAPTER_COLUMNS).single();
  if (error) throw error;
  return data as ChapterRow;
}

/**
 * Saves a chapter body. `replacesSharedText`: the text was not written
 * through the shared document (an offline save replayed), so its stored
 * shared state is cleared with it. The stored `content` object is read first so that
 * keys other than `text` and `synopsis` (written by other versions or
 * features) survive the save.
 */
/** The columns of a saved chapter read back after a save of its text. */
const CHAPTER_COLUMNS_BUT_TEXT = "id, project_id, title, word_count, order_index, created_at, updated_at";

export async function updateChapterContent(
  id: string,
  html: string,
  title?: string,
  synopsis?: string,
  options: { replacesSharedText?: boolean } = {},
): Promise<ChapterRow> {
  const client = await requireClient();
  const wordCount = countWords(html);
  // The client retries a failed read on its own for seven seconds; the
  // page already retries a failed save every second, so the read fails at
  // once and the author sees the outage. A failed read ends the save: saving
  // over an unread row would drop the stored synopsis.
  const stored = await client.from("chapters").select("content").eq("id", id).retry(false).maybeSingle();
  if (stored.error) throw stored.error;
  const previous = stored.data ? (stored.data as { content: unknown }).content : null;
  const content: Record<string, unknown> =
    typeof previous === "object" && previous !== null && !Array.isArray(previous) ? { ...previous } : {};
  content.text = html;
  if (synopsis !== undefined) content.synopsis = synopsis;
  let updates: Record<string, unknown> = { content, word_count: wordCount };
  if (title !== undefined) updates.title = title;
  // A save made elsewhere than in the shared document (an offline save
  // replayed later) replaces the text the shared state holds.
  if (options.replacesSharedText) updates = withSharedStateCleared("chapters", updates);
  // The row comes back without its text, which is the `content` just sent:
  // a long chapter's HTML need not travel back with every autosave.
  const { data, error } = await client.from("chapters").update(updates).eq("id", id).select(CHAPTER_COLUMNS_BUT_TEXT).single();
  if (error) throw error;
  return { ...(data as ChapterRow), content };
}

export async function deleteChapter(id: string): Promise<void> {
  const client = await requireClient();
  const { error } = await client.from("chapters").delete().eq("id", id);
  if (error) throw error;
}

export async function reorderChapters(ids: string[]): Promise<void> {
  const client = await requireClient();
  const rows = ids.map((id, index) => ({ id, order_index: index }));
  const { error } = await client.from("chapters").upsert(rows);
  if (error) throw error;
}
