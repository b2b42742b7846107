"use client";

import { motion } from "motion/react";
import { FolderSearch } from "lucide-react";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { EmptyState, PageButton, SearchField } from "@/web/workspace";
import { RESEARCH_STATUSES, UNTITLED, dossierCardText, readDossierAttributes, statusOf, type StatusFilter } from "./research-model";
import { StatusBadge, StatusIcon } from "./status-look";

export interface DossierListProps {
  visible: readonly WorldElement[];
  counts: Record<StatusFilter, number>;
  filter: StatusFilter;
  onFilter: (filter: StatusFilter) => void;
  search: string;
  onSearch: (text: string) => void;
  onOpen: (id: string) => void;
  /** Null when the user may not create. */
  onCreate: (() => void) | null;
}

export function DossierList({ visible, counts, filter, onFilter, search, onSearch, onOpen, onCreate }: DossierListProps) {
  const filters: { value: StatusFilter; label: string; color: string | null }[] = [
    { value: "all", label: "All", color: null },
    ...RESEARCH_STATUSES.map((status) => ({ value: status.value as StatusFilter, label: status.label, color: status.color as string })),
  ];
  const searching = search !== "";
  return (
    <div className="flex flex-col gap-4">
      <SearchField value={search} onChange={onSearch} placeholder="Search investigations…" />
      <div role="group" aria-label="Status" className="flex flex-wrap gap-1.5">
        {filters.map((row) => (
          <button
            key={row.value}
            type="button"
            data-status-filter={row.value}
            aria-pressed={filter === row.value}
            onClick={() => onFilter(row.value)}
            className={cn(
              "inline-flex items-center gap-1.5 rounded-full border px-3 py-1 text-[0.74rem] font-bold",
              filter === row.value ? "border-[var(--primary)] bg-[var(--state-layer-primary)] text-[var(--primary)]" : "border-[var(--border-ui)] text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
            )}
          >
            {row.color ? <span className="h-2 w-2 rounded-full" style={{ background: row.color }} /> : null}
            {row.label}
            <span className="text-[var(--text-tertiary)]">{counts[row.value]}</span>
          </button>
        ))}
      </div>
      {visible.length === 0 ? (
        <EmptyState
          icon={<FolderSearch />}
          title={searching ? "No matches" : "No investigations yet"}
          description={searching ? "Try a different search or filter." : "Open a new dossier to gather sources, questions, and findings on a topic."}
          action={onCreate ? <PageButton variant="primary" onClick={onCreate}>Open your first dossier</PageButton> : undefined}
        />
      ) : (
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
          {visible.map((dossier) => (
            <DossierCard key={dossier.id} dossier={dossier} onOpen={() => onOpen(dossier.id)} />
          ))}
        </div>
      )}
    </div>
  );
}

function DossierCard({ dossier, onOpen }: { dossier: WorldElement; onOpen: () => void }) {
  const attributes = readDossierAttributes(dossier.attributes);
  const status = statusOf(attributes.status);
  const text = dossierCardText(dossier);
  return (
    <motion.button
      type="button"
      data-dossier-card={dossier.id}
      onClick={onOpen}
      whileHover={{ y: -3 }}
      className="flex flex-col overflow-hidden rounded-[20px] border border-[var(--border-ui)] bg-[var(--background-surface)] text-left shadow-sm"
    >
      <span className="h-1.5 w-full" style={{ background: status.color }} />
      <span className="flex flex-col gap-2 p-4">
        <span className="flex items-center gap-2">
          <span className="flex h-8 w-8 items-center justify-center rounded-xl" style={{ background: `${status.color}1f`, color: status.color }}>
            <StatusIcon value={attributes.status} className="h-4 w-4" />
          </span>
          <StatusBadge value={attributes.status} tint="15" />
        </span>
        <span className="truncate text-[0.95rem] font-black text-[var(--text-primary)]">{dossier.name || UNTITLED}</span>
        {attributes.topic ? <span className="text-[0.66rem] font-black uppercase tracking-[0.1em] text-[var(--text-tertiary)]">{attributes.topic}</span> : null}
        <span className="line-clamp-2 text-[0.8rem] text-[var(--text-secondary)]">{text.excerpt}</span>
        <span className="flex gap-3 text-[0.7rem] font-bold text-[var(--text-tertiary)]">
          <span data-card-sources="">{text.sources}</span>
          <span data-card-open="">{text.open}</span>
        </span>
      </span>
    </motion.button>
  );
}
