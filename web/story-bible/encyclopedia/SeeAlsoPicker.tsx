"use client";

import { Plus } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { PageButton } from "@/web/workspace";
import { UNTITLED, categoryOf, readEntryAttributes, seeAlsoCandidates } from "./encyclopedia-model";

export interface SeeAlsoPickerProps {
  allEntries: readonly WorldElement[];
  currentId: string;
  alreadyLinked: readonly string[];
  onPick: (id: string) => void;
}

/** "Link entry": a panel with a search over the entries that may still be linked. */
export function SeeAlsoPicker({ allEntries, currentId, alreadyLinked, onPick }: SeeAlsoPickerProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const close = (event: MouseEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", close);
    return () => document.removeEventListener("mousedown", close);
  }, [open]);

  const candidates = seeAlsoCandidates(allEntries, currentId, alreadyLinked, search);
  return (
    <div ref={panel} className="relative">
      <PageButton size="sm" icon={<Plus />} onClick={() => setOpen((value) => !value)}>
        Link entry
      </PageButton>
      {open ? (
        <div data-see-also-panel="" className="absolute right-0 top-10 z-20 w-[280px] rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-2 shadow-xl">
          <input
            autoFocus
            type="text"
            value={search}
            aria-label="Search wiki entries…"
            placeholder="Search wiki entries…"
            onChange={(event) => setSearch(event.target.value)}
            className="mb-1 h-9 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 text-[0.8rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60"
          />
          {candidates.length === 0 ? (
            <p className="px-2 py-3 text-[0.78rem] text-[var(--text-tertiary)]">No entries available.</p>
          ) : (
            <ul>
              {candidates.map((candidate) => (
                <li key={candidate.id}>
                  <button
                    type="button"
                    data-see-also-candidate={candidate.id}
                    onClick={() => {
                      onPick(candidate.id);
                      setOpen(false);
                      setSearch("");
                    }}
                    className="flex w-full items-center gap-2 rounded-xl px-2 py-1.5 text-left text-[0.8rem] text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
                  >
                    <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: categoryOf(readEntryAttributes(candidate.attributes).category).color }} />
                    <span className="truncate">{candidate.name || UNTITLED}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : null}
    </div>
  );
}
