"use client";

import { useDismiss } from "@/web/foundation/ui/use-dismiss";
import type { NavItem } from "../navigation";
import type { SidebarEntry } from "./model";

/** Where a nested entry's menu opens and what it is about. */
export interface EntryMenuTarget {
  x: number;
  y: number;
  item: NavItem;
  entry: SidebarEntry;
}

export interface EntryMenuProps {
  target: EntryMenuTarget;
  /** Delete is offered only where the active role may write. */
  canDelete: boolean;
  onOpen: (target: EntryMenuTarget) => void;
  onDelete: (target: EntryMenuTarget) => void;
  onClose: () => void;
}

/** The small menu a right click on a nested entry opens: "Open" and "Delete". */
export function EntryMenu({ target, canDelete, onOpen, onDelete, onClose }: EntryMenuProps) {
  // A click inside stops before it reaches the page, so only clicks elsewhere close it.
  useDismiss(true, onClose, { event: "click" });

  return (
    <div
      role="menu"
      data-entry-menu=""
      className="fixed z-[1100] min-w-[140px] rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-xl"
      style={{ left: target.x, top: target.y }}
      onClick={(event) => event.stopPropagation()}
    >
      <button
        type="button"
        role="menuitem"
        onClick={() => onOpen(target)}
        className="block w-full rounded-lg px-3 py-1.5 text-left text-sm text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
      >
        Open
      </button>
      {canDelete ? (
        <button
          type="button"
          role="menuitem"
          onClick={() => onDelete(target)}
          className="block w-full rounded-lg px-3 py-1.5 text-left text-sm hover:bg-[var(--surface-state-hover)]"
          style={{ color: "#e5484d" }}
        >
          Delete
        </button>
      ) : null}
    </div>
  );
}
