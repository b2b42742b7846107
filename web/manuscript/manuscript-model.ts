// The rules of the manuscript page that do not need a browser: counts,
// draft records and the comparison that decides whether there is unsaved
// work.

import { countText } from "@/web/foundation/data";

// The page's live counts follow the same rule as the stored word count.
export { countText, countWords } from "@/web/foundation/data";

export function countCharacters(html: string): number {
  return countText(html).characters;
}

/** Browser-storage key of a chapter's unsaved draft. */
export function draftKey(chapterId: string): string {
  return `tovik-backup-ms-${chapterId}`;
}

export interface ChapterDraft {
  draft?: string;
  title?: string;
}

/** Reads a draft record; anything that is not a JSON object counts as no draft. */
export function parseDraft(raw: string | null): ChapterDraft | null {
  if (raw === null) return null;
  try {
    const value: unknown = JSON.parse(raw);
    if (!value || typeof value !== "object" || Array.isArray(value)) return null;
    const record = value as Record<string, unknown>;
    return {
      draft: typeof record.draft === "string" ? record.draft : undefined,
      title: typeof record.title === "string" ? record.title : undefined,
    };
  } catch {
    return null;
  }
}

/**
 * Images from storage get a fresh signed address every time a chapter is
 * opened; that address alone is not an edit by the author. Their `src` is
 * left out when two texts are compared.
 */
export function comparableText(html: string): string {
  return html.replace(/<img\b[^>]*>/gi, (tag) => (/\sdata-storage-path=/i.test(tag) ? tag.replace(/\ssrc="[^"]*"/i, "") : tag));
}

/**
 * The editor writes an empty document as one empty paragraph, while a new
 * chapter is stored with no text at all. Both are the same empty chapter.
 */
export function normalizeChapterText(html: string): string {
  const trimmed = html.trim();
  return trimmed === "<p></p>" ? "" : trimmed;
}

// The comparable forms of the last texts compared. The page compares the
// text being written with the saved one after every change report; the saved
// text stays the same for many reports, and a chapter runs to hundreds of
// kilobytes, so its form is not worked out again each time.
const comparableForms: { text: string; form: string }[] = [];
const COMPARABLE_FORMS_KEPT = 4;

function comparableFormOf(text: string): string {
  const known = comparableForms.find((entry) => entry.text === text);
  if (known) return known.form;
  const form = comparableText(normalizeChapterText(text));
  comparableForms.unshift({ text, form });
  comparableForms.length = Math.min(comparableForms.length, COMPARABLE_FORMS_KEPT);
  return form;
}

/** Whether two chapter texts are the same as far as the author is concerned. */
export function sameChapterText(a: string, b: string): boolean {
  return a === b || comparableFormOf(a) === comparableFormOf(b);
}

/** Whether the held text or title differs from what the backend holds. */
export function chapterDiffers(current: { text: string; title: string }, saved: { text: string; title: string }): boolean {
  return !sameChapterText(current.text, saved.text) || current.title !== saved.title;
}

/** A chapter's text and title as the page holds them for one chapter. */
export interface ChapterSave {
  id: string;
  text: string;
  title: string;
}
