"use client";

import { Plus, Star } from "lucide-react";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton, SearchField } from "@/web/workspace";
import { CategoryBadge } from "./EncyclopediaEntryEditor";
import { ENCYCLOPEDIA_CATEGORIES, UNTITLED, entryCountText, groupByLetter, readEntryAttributes, type CategoryFilter } from "./encyclopedia-model";

export interface CategoryColumnProps {
  filter: CategoryFilter;
  counts: Record<CategoryFilter, number>;
  onFilter: (filter: CategoryFilter) => void;
}

/** "All entries" and the nine categories with their counts. */
export function CategoryColumn({ filter, counts, onFilter }: CategoryColumnProps) {
  const rows: { value: CategoryFilter; label: string; color: string | null }[] = [
    { value: "all", label: "All entries", color: null },
    ...ENCYCLOPEDIA_CATEGORIES.map((category) => ({ value: category.value as CategoryFilter, label: category.label, color: category.color as string })),
  ];
  return (
    <nav aria-label="Categories" className="hidden w-40 shrink-0 flex-col gap-0.5 overflow-y-auto border-r border-[var(--border-ui)] p-2 sm:flex">
      <p className="px-2 pb-1 pt-2 text-[0.62rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">Categories</p>
      {rows.map((row) => (
        <button
          key={row.value}
          type="button"
          data-category-filter={row.value}
          aria-pressed={filter === row.value}
          onClick={() => onFilter(row.value)}
          className={cn(
            "flex items-center gap-2 rounded-xl px-2 py-1.5 text-left text-[0.78rem] font-bold",
            filter === row.value ? "bg-[var(--state-layer-primary)] text-[var(--primary)]" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
          )}
        >
          <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: row.color ?? "var(--text-tertiary)" }} />
          <span className="flex-1 truncate">{row.label}</span>
          <span className="text-[0.7rem] text-[var(--text-tertiary)]">{counts[row.value]}</span>
        </button>
      ))}
    </nav>
  );
}

export interface EntryColumnProps {
  visible: readonly WorldElement[];
  selectedId: string | null;
  search: string;
  onSearch: (text: string) => void;
  onOpen: (id: string) => void;
  /** Null when the user may not create. */
  onCreate: (() => void) | null;
  creating: boolean;
}

/** The search, the letter groups of the visible entries and the footer. */
export function EntryColumn({ visible, selectedId, search, onSearch, onOpen, onCreate, creating }: EntryColumnProps) {
  const groups = groupByLetter(visible);
  return (
    <div className="flex min-h-0 min-w-0 flex-1 flex-col">
      <div className="p-3">
        <SearchField value={search} onChange={onSearch} placeholder="Search wiki…" />
      </div>
      <div data-entry-groups="" className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">
        {groups.length === 0 ? (
          <p className="px-3 py-8 text-center text-[0.82rem] text-[var(--text-tertiary)]">No matches</p>
        ) : (
          groups.map((group) => (
            <section key={group.key} data-letter-group={group.key}>
              <header className="sticky top-0 z-10 flex items-center gap-2 bg-[var(--background-app)] px-2 py-1.5">
                <span className="flex h-6 w-6 items-center justify-center rounded-full bg-[var(--surface-container)] text-[0.7rem] font-black text-[var(--text-secondary)]">{group.key}</span>
                <span className="text-[0.68rem] font-bold text-[var(--text-tertiary)]">{entryCountText(group.entries.length)}</span>
              </header>
              {group.entries.map((entry) => {
                const attributes = readEntryAttributes(entry.attributes);
                return (
                  <button
                    key={entry.id}
                    type="button"
                    data-entry-row={entry.id}
                    aria-current={entry.id === selectedId ? "true" : undefined}
                    onClick={() => onOpen(entry.id)}
                    className={cn(
                      "flex w-full flex-col gap-1 rounded-xl px-3 py-2 text-left",
                      entry.id === selectedId ? "bg-[var(--state-layer-primary)]" : "hover:bg-[var(--surface-state-hover)]",
                    )}
                  >
                    <span className="flex w-full items-center gap-2">
                      <span className="min-w-0 flex-1 truncate text-[0.85rem] font-bold text-[var(--text-primary)]">{entry.name || UNTITLED}</span>
                      {attributes.pinned === "1" ? <Star className="h-3 w-3 shrink-0 text-amber-500" fill="currentColor" aria-label="Pinned" /> : null}
                      <CategoryBadge value={attributes.category} tint="15" />
                    </span>
                    <span className="w-full truncate text-[0.74rem] text-[var(--text-tertiary)]">{attributes.summary || "No summary."}</span>
                  </button>
                );
              })}
            </section>
          ))
        )}
      </div>
      <footer className="flex items-center justify-between gap-2 border-t border-[var(--border-ui)] px-3 py-2">
        <span data-visible-count="" className="text-[0.72rem] font-bold text-[var(--text-tertiary)]">{`${visible.length} visible`}</span>
        {onCreate ? (
          <PageButton size="sm" variant="ghost" icon={<Plus />} disabled={creating} onClick={onCreate}>
            New
          </PageButton>
        ) : null}
      </footer>
    </div>
  );
}
