"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { DraftSaver } from "./draft-saver";

export interface EntryDraftOptions<D> {
  /** The entry being edited, or null when none is open. */
  entryId: string | null;
  /** The stored entry read as a draft (null while it is not there); a new value whenever the stored row changes. */
  stored: D | null;
  /** Whether two drafts hold the same content (what counts as a change). */
  same: (a: D, b: D) => boolean;
  /** The quiet period after the last change before the draft is saved. */
  quietMs: number;
  /** Writes a draft; the caller builds the row from its freshest stored copy. */
  save: (entryId: string, draft: D) => Promise<void>;
  /** Whether the active role may write: without it changes stay local and nothing is sent. */
  canWrite: boolean;
  onSaved?: () => void;
  onError?: (error: unknown) => void;
}

export interface EntryDraft<D> {
  draft: D | null;
  /** Changes the draft (a function of the current draft); ignored without an entry. */
  update: (change: (draft: D) => D) => void;
  dirty: boolean;
  saving: boolean;
  /** Saves at once whatever is waiting. */
  flush: () => Promise<void>;
  /** Drops what waits for a deleted entry. */
  discard: (entryId: string) => void;
}

/**
 * The editable draft of one stored entry. The draft follows the stored row
 * only while it holds no change of its own, so a save's echo or an older
 * reply never overwrites typing. Changes are saved after the quiet period,
 * one save in flight per entry with the latest draft queued behind it; a
 * switch to another entry, and unmounting, save what is pending first.
 */
export function useEntryDraft<D>(options: EntryDraftOptions<D>): EntryDraft<D> {
  const { entryId, stored, same, quietMs } = options;
  // The draft remembers whose it is: in the render where the entry changes,
  // before the effects below have loaded the new one, the old entry's draft
  // must not be shown (or handed to editors) as the new entry's.
  const [held, setHeld] = useState<{ entryId: string | null; value: D | null }>({ entryId, value: stored });
  const [saving, setSaving] = useState(false);
  const draftRef = useRef<D | null>(stored);
  const baseRef = useRef<D | null>(stored);
  const entryRef = useRef<string | null>(entryId);
  const storedById = useRef(new Map<string, D>());
  const callbacks = useRef(options);
  callbacks.current = options;

  const saver = useMemo(
    () =>
      new DraftSaver<D>({
        quietMs,
        save: (id, value) => callbacks.current.save(id, value),
        isDirty: (id, value) => {
          const current = storedById.current.get(id);
          return current === undefined || !callbacks.current.same(value, current);
        },
        onSavingChange: setSaving,
        onSaved: () => callbacks.current.onSaved?.(),
        onError: (_id, error) => callbacks.current.onError?.(error),
      }),
    [quietMs],
  );

  useEffect(() => () => saver.dispose(), [saver]);

  if (entryId !== null && stored !== null) storedById.current.set(entryId, stored);

  // A different entry: what the previous one had waiting is saved first.
  useEffect(() => {
    if (entryRef.current === entryId) return;
    const previous = entryRef.current;
    if (previous !== null) void saver.flush(previous);
    entryRef.current = entryId;
    draftRef.current = stored;
    baseRef.current = stored;
    setHeld({ entryId, value: stored });
    // Only a change of entry reloads here; stored changes are followed below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [entryId, saver]);

  // The same entry's stored row changed: follow it only while the draft is clean.
  useEffect(() => {
    if (entryRef.current !== entryId) return;
    const current = draftRef.current;
    const base = baseRef.current;
    const clean = current === null || base === null || callbacks.current.same(current, base);
    if (clean && !saver.hasPending(entryId ?? undefined)) {
      draftRef.current = stored;
      baseRef.current = stored;
      setHeld({ entryId, value: stored });
    } else if (stored !== null && current !== null && callbacks.current.same(current, stored)) {
      // The stored row caught up with the draft (its save landed).
      baseRef.current = stored;
    }
  }, [stored, entryId, saver]);

  const update = useCallback(
    (change: (value: D) => D) => {
      const id = entryRef.current;
      const current = draftRef.current;
      if (id === null || current === null) return;
      const next = change(current);
      draftRef.current = next;
      setHeld({ entryId: id, value: next });
      if (callbacks.current.canWrite) saver.change(id, next);
    },
    [saver],
  );

  const flush = useCallback(() => saver.flush(), [saver]);
  const discard = useCallback((id: string) => saver.discard(id), [saver]);

  const draft = held.entryId === entryId ? held.value : stored;
  const dirty = draft !== null && stored !== null && !same(draft, stored);
  return { draft, update, dirty, saving, flush, discard };
}
