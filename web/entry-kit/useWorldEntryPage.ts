"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import type { WorldElement, WorldElementKind } from "@/web/foundation/data";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { askToConfirm, deleteQuestion } from "./confirm";
import { mayWrite } from "./roles";
import { useEntryDraft } from "./useEntryDraft";
import { useEntrySelection } from "./useEntrySelection";
import { useOpStatus } from "./useOpStatus";
import { useShownSaveState } from "./useShownSaveState";

export interface WorldEntryEditingOptions<D> {
  /** The kind of world element the page creates. */
  kind: WorldElementKind;
  /** Which stored rows the page edits (by default those of `kind`); a save for any other row is dropped. */
  edits?: (element: WorldElement) => boolean;
  /** The entry the page has open, or null. */
  open: WorldElement | null;
  /** Reads a stored row as a draft; keep it stable across renders. */
  read: (element: WorldElement) => D;
  same: (a: D, b: D) => boolean;
  /** The columns a save writes, given the freshest stored row the draft belongs to (null: nothing to write). */
  updates: (stored: WorldElement, draft: D) => Partial<WorldElement> | null;
  /** What a new entry is given right after it is created (nothing when absent). */
  created?: (row: WorldElement) => Partial<WorldElement>;
  quietMs: number;
  /** How long the pill shows "saved" after a successful operation. */
  savedMs?: number;
  /** Fallback messages when an operation fails without one of its own. */
  errors: { save: string; create: string; remove: string };
}

/**
 * The editing half of a page over world elements, whatever way the page
 * chooses its open entry: that entry's draft with its save rhythm, the
 * operation status behind the pill, and create and delete as the role
 * allows them. Create and delete write what was typed first, so neither
 * loses an edit; a delete that fails leaves the entry open.
 */
export function useWorldEntryEditing<D>(options: WorldEntryEditingOptions<D>) {
  const { kind, edits, open, read, same, quietMs, savedMs, errors } = options;
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;
  const latest = useRef(options);
  latest.current = options;

  const status = useOpStatus(workspace.error, savedMs);
  const stored = useMemo(() => (open ? read(open) : null), [open, read]);
  const entry = useEntryDraft<D>({
    entryId: open?.id ?? null,
    stored,
    same,
    quietMs,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      if (!fresh || !(edits ? edits(fresh) : fresh.type === kind)) return;
      const updates = latest.current.updates(fresh, draft);
      if (updates) await workspace.saveWorldElementRecord(id, updates);
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, errors.save),
  });

  // The draft as of the render after its entry opened: detail views keyed
  // by the entry mount once, with the entry's own draft.
  const [draftOwner, setDraftOwner] = useState<string | null>(open?.id ?? null);
  useEffect(() => setDraftOwner(open?.id ?? null), [open?.id]);
  const settledDraft = open && draftOwner === open.id ? entry.draft : null;

  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const busy = entry.saving || creating || deleting;
  const shownState = useShownSaveState(status.state(busy));

  /** Creates an entry of the page's kind and hands its id to `opened`. */
  const create = async (opened: (id: string) => void) => {
    if (!canWrite || creating) return;
    setCreating(true);
    try {
      await status.run(async () => {
        await entry.flush();
        const row = await workspace.createWorldElementRecord(kind);
        const first = latest.current.created?.(row);
        if (first) await workspace.saveWorldElementRecord(row.id, first);
        opened(row.id);
      }, errors.create);
    } finally {
      setCreating(false);
    }
  };

  /** Deletes the open entry (after `ask`, when given, agrees) and calls `closed`. */
  const remove = async (closed: () => void, ask?: () => Promise<boolean>) => {
    if (!canWrite || !open || deleting) return;
    const id = open.id;
    if (ask && !(await ask())) return;
    setDeleting(true);
    try {
      await status.run(async () => {
        await entry.flush();
        await workspace.deleteWorldElementRecord(id);
        entry.discard(id);
        closed();
      }, errors.remove);
    } finally {
      setDeleting(false);
    }
  };

  return { workspace, canWrite, status, entry, draft: entry.draft, settledDraft, creating, deleting, busy, shownState, create, remove };
}

export interface WorldEntryPageOptions<D> extends Omit<WorldEntryEditingOptions<D>, "open" | "edits" | "created"> {
  /** Whether the first entry opens by itself when the address names none. */
  autoOpen: boolean;
  /** Name and attributes a new entry is given right after it is created. */
  created: () => Pick<WorldElement, "name" | "attributes">;
}

/**
 * A list-and-detail page over one kind of world element whose open entry is
 * the address's `id`: its entries, that entry's editing, and a delete that
 * asks first.
 */
export function useWorldEntryPage<D>(options: WorldEntryPageOptions<D>) {
  const { kind, autoOpen, created } = options;
  const workspace = useDashboardWorkspace();
  const entries = useMemo(() => workspace.worldElements.filter((e) => e.type === kind), [workspace.worldElements, kind]);
  const { selectedId, select } = useEntrySelection(
    useMemo(() => entries.map((e) => e.id), [entries]),
    autoOpen,
  );
  const selected = entries.find((e) => e.id === selectedId) ?? null;
  const editing = useWorldEntryEditing<D>({ ...options, open: selected, created: () => created() });

  const create = editing.canWrite && workspace.activeProjectId ? () => void editing.create(select) : null;
  const remove = (name: string) => editing.remove(() => select(null), () => askToConfirm(deleteQuestion(name)));

  return { ...editing, entries, selected, select, create, remove };
}
