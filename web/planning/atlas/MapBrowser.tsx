"use client";

import { Compass, Loader2, Plus, Search, X } from "lucide-react";
import { type RefObject } from "react";
import { getAttributeText, type WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";

export interface MapBrowserProps {
  entries: readonly WorldElement[];
  chosenId: string | null;
  search: string;
  onSearch: (text: string) => void;
  searchRef: RefObject<HTMLInputElement | null>;
  canWrite: boolean;
  creating: boolean;
  onCreate: () => void;
  onChoose: (id: string) => void;
}

/** The list of maps: a search over names and regions and one row per entry. */
export function MapBrowser({ entries, chosenId, search, onSearch, searchRef, canWrite, creating, onCreate, onChoose }: MapBrowserProps) {
  const { t } = useLanguage();
  return (
    <div data-atlas-browser="" className="flex h-full min-h-0 flex-col">
      <div className="flex items-center justify-between px-4 pb-2 pt-4">
        <h2 className="text-[0.95rem] font-black text-[var(--text-primary)]">Atlas</h2>
        {canWrite ? (
          <button
            type="button"
            title={t("maps.new")}
            aria-label={t("maps.new")}
            disabled={creating}
            onClick={onCreate}
            className="rounded-full p-1.5 text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] disabled:opacity-50"
          >
            {creating ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Plus className="h-4 w-4" aria-hidden="true" />}
          </button>
        ) : null}
      </div>
      <div className="relative px-3 pb-2">
        <Search className="pointer-events-none absolute left-6 top-1/2 h-4 w-4 -translate-y-[60%] text-[var(--text-tertiary)]" aria-hidden="true" />
        <input
          ref={searchRef}
          type="text"
          value={search}
          onChange={(event) => onSearch(event.target.value)}
          placeholder={t("maps.searchPlaceholder")}
          aria-label={t("maps.searchPlaceholder")}
          className="h-9 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] pl-9 pr-8 text-[0.8rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60"
        />
        {search ? (
          <button type="button" aria-label="Clear" onClick={() => onSearch("")} className="absolute right-5 top-1/2 -translate-y-[60%] text-[var(--text-tertiary)]">
            <X className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
        ) : null}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-3">
        {entries.length === 0 ? (
          <p data-atlas-empty="" className="p-6 text-center text-[0.78rem] text-[var(--text-tertiary)]">
            {search ? t("maps.empty.search") : t("maps.empty.none")}
          </p>
        ) : (
          entries.map((entry) => {
            const region = getAttributeText(entry.attributes, "region");
            return (
              <button
                key={entry.id}
                type="button"
                data-atlas-entry={entry.id}
                aria-current={entry.id === chosenId ? "true" : undefined}
                onClick={() => onChoose(entry.id)}
                className={cn(
                  "mb-1 flex w-full items-center gap-3 rounded-2xl px-3 py-2 text-left transition hover:bg-[var(--surface-state-hover)]",
                  entry.id === chosenId && "bg-[var(--state-layer-primary)]",
                )}
              >
                <Compass className="h-4 w-4 shrink-0 text-[var(--text-tertiary)]" aria-hidden="true" />
                <span className="min-w-0 flex-1">
                  <span className="block truncate text-[0.82rem] font-bold text-[var(--text-primary)]">{entry.name || t("maps.entry.untitled")}</span>
                  <span className="block truncate text-[0.7rem] text-[var(--text-tertiary)]">{region || t("maps.entry.uncharted")}</span>
                </span>
              </button>
            );
          })
        )}
      </div>
    </div>
  );
}
