"use client";

import { useMemo, useRef, useState } from "react";
import type { WorldElement, WorldElementKind } from "@/web/foundation/data";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { askToConfirm, deleteQuestion } from "./confirm";
import { mayWrite } from "./roles";
import { useEntryDraft } from "./useEntryDraft";
import { useEntrySelection } from "./useEntrySelection";
import { useOpStatus } from "./useOpStatus";

export interface WorldEntryPageOptions<D> {
  /** The kind of world element the page lists and creates. */
  kind: WorldElementKind;
  /** Whether the first entry opens by itself when the address names none. */
  autoOpen: boolean;
  read: (element: WorldElement) => D;
  same: (a: D, b: D) => boolean;
  /** The columns a save writes, given the stored row the draft belongs to. */
  updates: (stored: WorldElement | undefined, draft: D) => Partial<WorldElement>;
  /** Name and attributes a new entry is given right after it is created. */
  created: () => Pick<WorldElement, "name" | "attributes">;
  quietMs: number;
  /** How long the pill shows "saved" after a successful operation. */
  savedMs: number;
  /** Fallback messages when an operation fails without one of its own. */
  errors: { save: string; create: string; remove: string };
}

/**
 * The working state of a list-and-detail page over one kind of world element:
 * its entries, the one the address names, that entry's draft with its save
 * rhythm, the operation status behind the pill, and create and delete as the
 * role allows them. A delete asks first and writes what was typed before it
 * removes the row, so a failed delete loses nothing.
 */
export function useWorldEntryPage<D>(options: WorldEntryPageOptions<D>) {
  const { kind, autoOpen, read, same, updates, created, quietMs, savedMs, errors } = options;
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);

  const entries = useMemo(() => workspace.worldElements.filter((e) => e.type === kind), [workspace.worldElements, kind]);
  const { selectedId, select } = useEntrySelection(
    useMemo(() => entries.map((e) => e.id), [entries]),
    autoOpen,
  );
  const selected = entries.find((e) => e.id === selectedId) ?? null;
  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;

  const status = useOpStatus(workspace.error, savedMs);
  const stored = useMemo(() => (selected ? read(selected) : null), [selected, read]);
  const entry = useEntryDraft<D>({
    entryId: selected?.id ?? null,
    stored,
    same,
    quietMs,
    canWrite,
    save: async (id, draft) => {
      await workspace.saveWorldElementRecord(id, updates(elements.current.find((e) => e.id === id), draft));
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, errors.save),
  });

  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);

  const create =
    canWrite && workspace.activeProjectId
      ? () => {
          if (creating) return;
          setCreating(true);
          void status
            .run(async () => {
              const row = await workspace.createWorldElementRecord(kind);
              await workspace.saveWorldElementRecord(row.id, created());
              select(row.id);
            }, errors.create)
            .finally(() => setCreating(false));
        }
      : null;

  const remove = async (name: string) => {
    if (!selected || !canWrite || deleting) return;
    const id = selected.id;
    if (!(await askToConfirm(deleteQuestion(name)))) return;
    setDeleting(true);
    await status.run(async () => {
      await entry.flush();
      await workspace.deleteWorldElementRecord(id);
      entry.discard(id);
      select(null);
    }, errors.remove);
    setDeleting(false);
  };

  return { workspace, canWrite, entries, selected, select, entry, draft: entry.draft, status, create, creating, remove, deleting };
}
