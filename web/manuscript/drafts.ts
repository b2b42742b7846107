// The unsaved text of chapters in browser storage, so that nothing typed is
// lost to a closed window, a failed save or a chapter deleted elsewhere.
import { draftKey, parseDraft, type ChapterDraft, type ChapterSave } from "./manuscript-model";

// What this page last wrote under each chapter's key. A long chapter's
// draft is a megabyte of browser storage: writing the same text again just
// before its save, and reading and parsing it back after the save only to
// compare it with what was sent, cost more of the page's time than the rest
// of the save. A key this page did not write (a draft from an earlier visit)
// is read from storage as before.
const written = new Map<string, { text: string; title: string }>();

export function readDraft(id: string): ChapterDraft | null {
  try {
    return parseDraft(window.localStorage.getItem(draftKey(id)));
  } catch {
    return null;
  }
}

/**
 * Writes the draft record. With `unlessWritten`, a record this page wrote
 * with the same text and title is left as it is (the autosave's write just
 * before sending); a save that fails, a switch and closing the page write
 * it whatever this page wrote before.
 */
export function writeDraft(entry: ChapterSave, { unlessWritten = false }: { unlessWritten?: boolean } = {}): void {
  const known = written.get(entry.id);
  if (unlessWritten && known && known.text === entry.text && known.title === entry.title) return;
  try {
    window.localStorage.setItem(draftKey(entry.id), JSON.stringify({ draft: entry.text, title: entry.title }));
    written.set(entry.id, { text: entry.text, title: entry.title });
  } catch {
    // Storage full or refused: the text stays in the page and is still saved.
    written.delete(entry.id);
  }
}

export function removeDraft(id: string): void {
  written.delete(id);
  try {
    window.localStorage.removeItem(draftKey(id));
  } catch {
    // Nothing to do: a stale draft equal to the stored text is harmless.
  }
}

/** Removes a draft only when it holds exactly what was saved, never a newer text. */
export function clearDraftIfSaved(entry: ChapterSave): void {
  const known = written.get(entry.id);
  const draft = known ? { draft: known.text, title: known.title } : readDraft(entry.id);
  if (draft && draft.draft === entry.text && (draft.title ?? "") === entry.title) removeDraft(entry.id);
}
