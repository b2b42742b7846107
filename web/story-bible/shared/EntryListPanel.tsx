"use client";

import type { ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { SearchField } from "@/web/workspace";

export interface EntryListRow {
  id: string;
  title: string;
  /** A second line (a region, a category in capitals); none when empty. */
  subtitle?: string;
}

export interface EntryListPanelProps {
  rows: readonly EntryListRow[];
  icon: ReactNode;
  openId: string | null;
  /** Whether the panel shows beside an open entry from 1024 px (else it hides while one is open). */
  besideOpen: boolean;
  searchText: string;
  searchPlaceholder: string;
  onSearch: (text: string) => void;
  onOpen: (id: string) => void;
  footer?: ReactNode;
  subtitleClassName?: string;
}

/**
 * The list half of a story-bible page: a search field over one row per
 * listed entry (its icon in a tile, its name, a second line), the open row
 * marked, "No elements found" when nothing is listed. Full width on narrow
 * windows, 20rem from 1024 px.
 */
export function EntryListPanel({ rows, icon, openId, besideOpen, searchText, searchPlaceholder, onSearch, onOpen, footer, subtitleClassName }: EntryListPanelProps) {
  const open = openId !== null;
  return (
    <aside
      data-entry-list=""
      className={cn(
        "min-h-0 w-full flex-col border-r border-[var(--border-ui)] lg:w-[20rem] lg:shrink-0",
        !open ? "flex" : besideOpen ? "hidden lg:flex" : "hidden",
      )}
    >
      <div className="p-3">
        <SearchField value={searchText} onChange={onSearch} placeholder={searchPlaceholder} />
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-3">
        {rows.length === 0 ? (
          <p className="p-6 text-center text-[0.8rem] text-[var(--text-tertiary)]">No elements found</p>
        ) : (
          rows.map((row) => (
            <button
              key={row.id}
              type="button"
              data-entry-row={row.id}
              aria-current={row.id === openId ? "true" : undefined}
              onClick={() => onOpen(row.id)}
              className={cn(
                "mb-1 flex w-full items-center gap-3 rounded-2xl px-3 py-2 text-left transition hover:bg-[var(--surface-state-hover)]",
                row.id === openId && "bg-[var(--state-layer-primary)]",
              )}
            >
              <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-[var(--surface-container)] text-[var(--text-tertiary)] [&_svg]:h-4 [&_svg]:w-4">{icon}</span>
              <span className="min-w-0 flex-1">
                <span className="block truncate text-[0.85rem] font-bold text-[var(--text-primary)]">{row.title}</span>
                {row.subtitle ? <span className={cn("block truncate text-[0.7rem] text-[var(--text-tertiary)]", subtitleClassName)}>{row.subtitle}</span> : null}
              </span>
            </button>
          ))
        )}
      </div>
      {footer}
    </aside>
  );
}
