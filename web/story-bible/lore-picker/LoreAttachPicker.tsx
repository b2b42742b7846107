"use client";

import { BookOpen, Check, ChevronDown, X } from "lucide-react";
import { useMemo, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { attachedEntries, detach, loreEntries, matchingEntries, toggleAttached } from "./lore-picker-model";

export interface LoreAttachPickerProps {
  attachedLoreIds: readonly string[];
  onChange: (ids: string[]) => void;
  disabled?: boolean;
}

/**
 * Attaches lore entries to the record of the page that shows it: chips for
 * the attached entries and a searchable list to attach or detach. It keeps
 * no record; every change goes back through `onChange`.
 */
export function LoreAttachPicker({ attachedLoreIds, onChange, disabled = false }: LoreAttachPickerProps) {
  const { t } = useLanguage();
  const { worldElements } = useDashboardWorkspace();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const entries = useMemo(() => loreEntries(worldElements), [worldElements]);
  const chips = attachedEntries(entries, attachedLoreIds);
  const shown = matchingEntries(entries, search);
  const untitled = t("common.untitled");
  const isOpen = open && !disabled;

  return (
    <div className="relative flex flex-col gap-2" data-lore-picker="">
      {chips.length > 0 ? (
        <div className="flex flex-wrap gap-1.5">
          {chips.map((entry) => (
            <span
              key={entry.id}
              data-lore-chip={entry.id}
              className="inline-flex items-center gap-1.5 rounded-full border border-[var(--border-ui)] bg-[var(--surface-container)] px-2.5 py-1 text-[0.72rem] font-bold text-[var(--text-primary)]"
            >
              <BookOpen className="h-3 w-3 text-[var(--primary)]" aria-hidden="true" />
              {entry.name || untitled}
              {!disabled ? (
                <button
                  type="button"
                  aria-label={`Remove ${entry.name || untitled}`}
                  onClick={(event) => {
                    event.stopPropagation();
                    onChange(detach(attachedLoreIds, entry.id));
                  }}
                  className="rounded-full p-0.5 text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] hover:text-[var(--text-primary)]"
                >
                  <X className="h-3 w-3" aria-hidden="true" />
                </button>
              ) : null}
            </span>
          ))}
        </div>
      ) : null}
      <button
        type="button"
        aria-expanded={isOpen}
        aria-disabled={disabled}
        onClick={() => {
          if (!disabled) setOpen((value) => !value);
        }}
        className={cn(
          "flex w-full items-center justify-between rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 py-2 text-[0.78rem] font-bold text-[var(--text-secondary)] transition hover:bg-[var(--surface-state-hover)]",
          disabled && "cursor-not-allowed opacity-50 hover:bg-[var(--background-surface)]",
        )}
      >
        Attach Lore...
        <ChevronDown className={cn("h-4 w-4 transition-transform", isOpen && "rotate-180")} aria-hidden="true" />
      </button>
      {isOpen ? (
        <>
          <div className="fixed inset-0 z-40" data-lore-picker-backdrop="" onClick={() => setOpen(false)} />
          <div className="absolute left-0 right-0 top-full z-50 mt-1 flex max-h-[250px] flex-col overflow-hidden rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-lg">
            <input
              type="text"
              value={search}
              placeholder="Search lore..."
              aria-label="Search lore..."
              onChange={(event) => setSearch(event.target.value)}
              className="m-2 rounded-lg border border-[var(--border-ui)] bg-transparent px-3 py-1.5 text-[0.78rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60"
            />
            <div className="flex-1 overflow-y-auto pb-1">
              {shown.length === 0 ? (
                <p className="px-3 py-2 text-[0.75rem] text-[var(--text-tertiary)]">No lore found.</p>
              ) : (
                shown.map((entry) => {
                  const attached = attachedLoreIds.includes(entry.id);
                  return (
                    <button
                      key={entry.id}
                      type="button"
                      role="option"
                      aria-selected={attached}
                      data-lore-row={entry.id}
                      onClick={() => onChange(toggleAttached(attachedLoreIds, entry.id))}
                      className={cn(
                        "flex w-full items-center justify-between px-3 py-1.5 text-left text-[0.78rem] text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]",
                        attached && "bg-[var(--state-layer-primary)] font-bold text-[var(--primary)]",
                      )}
                    >
                      <span className="truncate">{entry.name || untitled}</span>
                      {attached ? <Check className="h-3.5 w-3.5 shrink-0" aria-hidden="true" /> : null}
                    </button>
                  );
                })
              )}
            </div>
          </div>
        </>
      ) : null}
    </div>
  );
}
