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

/**
 * From this length on a chapter's draft is written at most once per
 * `LONG_DRAFT_PACE_MS` while the text keeps changing. Writing browser
 * storage copies the whole text on the page's script thread (tens of
 * milliseconds for a 100,000-word chapter, which the next keystroke waits
 * behind), and the editor reports a change at every pause in the typing.
 * The page still writes the latest text before every save, when the
 * chapter is left, and when the page is hidden or closed (`writeNow`).
 */
export const LONG_DRAFT_CHARS = 100_000;
export const LONG_DRAFT_PACE_MS = 5000;

export interface DraftPacerDeps {
  /** Writes the draft with the text the chapter holds when it runs. */
  write: () => void;
  /** The length of the chapter's current text. */
  length: () => number;
  /** Runs a task when the page is next idle; returns its cancellation. */
  idle: (task: () => void) => () => void;
  now?: () => number;
  later?: (task: () => void, ms: number) => () => void;
}

/**
 * When the open chapter's draft is written: `schedule` after each change
 * (one write waits at a time, with the text of the moment it runs), and
 * `writeNow` when the draft must be current at once.
 */
export function createDraftPacer({ write, length, idle, now = Date.now, later = defaultLater }: DraftPacerDeps) {
  let cancelIdle: (() => void) | null = null;
  let cancelWait: (() => void) | null = null;
  let lastAt = Number.NEGATIVE_INFINITY;

  const writeNow = () => {
    cancelIdle?.();
    cancelIdle = null;
    cancelWait?.();
    cancelWait = null;
    lastAt = now();
    write();
  };

  const whenIdle = () => {
    cancelIdle = idle(() => {
      cancelIdle = null;
      lastAt = now();
      write();
    });
  };

  const schedule = () => {
    if (cancelIdle || cancelWait) return;
    const wait = length() >= LONG_DRAFT_CHARS ? lastAt + LONG_DRAFT_PACE_MS - now() : 0;
    if (wait <= 0) {
      whenIdle();
      return;
    }
    cancelWait = later(() => {
      cancelWait = null;
      whenIdle();
    }, wait);
  };

  return { schedule, writeNow };
}

function defaultLater(task: () => void, ms: number): () => void {
  const handle = setTimeout(task, ms);
  return () => clearTimeout(handle);
}
