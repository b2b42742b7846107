// The unsaved text of chapters in browser storage, so that nothing typed is
// lost to a closed window, a failed save or a chapter deleted elsewhere.
import { draftKey, parseDraft, type ChapterDraft, type ChapterSave } from "./manuscript-model";

export function readDraft(id: string): ChapterDraft | null {
  try {
    return parseDraft(window.localStorage.getItem(draftKey(id)));
  } catch {
    return null;
  }
}

export function writeDraft(entry: ChapterSave): void {
  try {
    window.localStorage.setItem(draftKey(entry.id), JSON.stringify({ draft: entry.text, title: entry.title }));
  } catch {
    // Storage full or refused: the text stays in the page and is still saved.
  }
}

export function removeDraft(id: string): void {
  try {
    window.localStorage.removeItem(draftKey(id));
  } catch {
    // Nothing to do: a stale draft equal to the stored text is harmless.
  }
}

/** Removes a draft only when it holds exactly what was saved, never a newer text. */
export function clearDraftIfSaved(entry: ChapterSave): void {
  const draft = readDraft(entry.id);
  if (draft && draft.draft === entry.text && (draft.title ?? "") === entry.title) removeDraft(entry.id);
}
