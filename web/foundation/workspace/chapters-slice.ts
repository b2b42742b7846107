import { countWords } from "../data";
import type { ChapterRow } from "../data";
import { isoAt, requireActiveProjectId, type WorkspaceEnvironment } from "./environment";
import { createSaveQueue } from "./save-queue";
import { addChapter, orderChaptersOffline, orderChaptersOnline, removeChapter, replaceChapter } from "./snapshot-updates";

export const CHAPTER_NOT_FOUND = "Chapter not found.";

/**
 * A save reached the backend for a chapter that is no longer there (deleted
 * on another device, or no longer visible to this user). Saving again can
 * never succeed, so the caller must keep the text some other way.
 */
export class ChapterGoneError extends Error {
  constructor(readonly chapterId: string) {
    super(CHAPTER_NOT_FOUND);
    this.name = "ChapterGoneError";
  }
}

/** The backend's answer when the row to update returned nothing: it does not exist. */
function isMissingRow(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { code?: unknown }).code === "PGRST116";
}

interface ChapterSave {
  html: string;
  title?: string;
  synopsis?: string;
}

export function createChapterOperations(env: WorkspaceEnvironment) {
  const saves = createSaveQueue<ChapterSave, ChapterRow>(
    (id, save) => env.services.updateChapterContent(id, save.html, save.title, save.synopsis),
    (older, newer) => ({
      html: newer.html,
      title: newer.title ?? older.title,
      synopsis: newer.synopsis ?? older.synopsis,
    }),
  );

  return {
    async createChapterRecord(title?: string): Promise<ChapterRow> {
      const projectId = requireActiveProjectId(env);
      if (env.offlineMode()) {
        const count = env.snapshot()?.chapters.length ?? 0;
        const now = isoAt(env);
        const chapter: ChapterRow = {
          id: env.randomId(),
          project_id: projectId,
          title: title || `Chapter ${count + 1}`,
          content: { text: "" },
          word_count: 0,
          order_index: count,
          created_at: now,
          updated_at: now,
        };
        env.update((s) => addChapter(s, chapter));
        // The local title goes with the change, so the replayed chapter has
        // the name the user already saw.
        await env.enqueue("create_chapter", { id: chapter.id, projectId, title: chapter.title });
        return chapter;
      }
      const chapter = await env.track(() => env.services.createChapter(projectId, title));
      env.update((s) => addChapter(s, chapter));
      return chapter;
    },

    async saveChapterRecord(id: string, html: string, title?: string, synopsis?: string): Promise<ChapterRow> {
      if (env.offlineMode()) {
        const existing = env.snapshot()?.chapters.find((c) => c.id === id);
        if (!existing) throw new Error(CHAPTER_NOT_FOUND);
        const stored = existing.content;
        const content: Record<string, unknown> =
          typeof stored === "object" && stored !== null && !Array.isArray(stored) ? { ...stored } : {};
        content.text = html;
        if (synopsis !== undefined) content.synopsis = synopsis;
        const chapter: ChapterRow = {
          ...existing,
          ...(title !== undefined ? { title } : {}),
          content,
          word_count: countWords(html),
          updated_at: isoAt(env),
        };
        env.update((s) => replaceChapter(s, chapter));
        const payload: Record<string, unknown> = { id, content: html };
        if (title !== undefined) payload.title = title;
        if (synopsis !== undefined) payload.synopsis = synopsis;
        await env.enqueue("update_chapter", payload);
        return chapter;
      }
      // Saves of one chapter run one at a time; saves of different chapters
      // never wait for each other, so a chapter whose saves keep failing
      // holds back nobody else's.
      try {
        const { result, latest } = await env.track(() => saves.save(id, { html, title, synopsis }));
        if (latest) env.update((s) => replaceChapter(s, result));
        return result;
      } catch (error) {
        if (!isMissingRow(error)) throw error;
        env.update((s) => removeChapter(s, id));
        throw new ChapterGoneError(id);
      }
    },

    async deleteChapterRecord(id: string): Promise<void> {
      if (env.offlineMode()) {
        env.update((s) => removeChapter(s, id));
        await env.enqueue("delete_chapter", { id });
        return;
      }
      await env.track(() => env.services.deleteChapter(id));
      env.update((s) => removeChapter(s, id));
    },

    async reorderChapters(ids: string[]): Promise<void> {
      if (env.offlineMode()) {
        const now = isoAt(env);
        env.update((s) => orderChaptersOffline(s, ids, now));
        await env.enqueue("reorder_chapters", { chapterIds: ids });
        return;
      }
      await env.track(() => env.services.reorderChapters(ids));
      env.update((s) => orderChaptersOnline(s, ids));
    },
  };
}
