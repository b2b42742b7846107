"use client";

import { LayoutGrid, List, Loader2, Rows3, Search } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import type { FileView, KindFilter } from "./file-model";

const FILTERS: readonly { filter: KindFilter; key: string }[] = [
  { filter: "all", key: "files.filter.all" },
  { filter: "image", key: "files.filter.images" },
  { filter: "document", key: "files.filter.docs" },
  { filter: "other", key: "files.filter.other" },
];

const VIEWS: readonly { view: FileView; name: string; icon: typeof LayoutGrid }[] = [
  { view: "gallery", name: "gallery", icon: Rows3 },
  { view: "grid", name: "grid", icon: LayoutGrid },
  { view: "list", name: "list", icon: List },
];

export interface FileToolbarProps {
  search: string;
  onSearch: (text: string) => void;
  visibleCount: number;
  counts: Record<KindFilter, number>;
  filter: KindFilter;
  onFilter: (filter: KindFilter) => void;
  selectedCount: number;
  view: FileView;
  onView: (view: FileView) => void;
}

export function FileToolbar(props: FileToolbarProps) {
  const { t } = useLanguage();
  return (
    <div data-files-toolbar="" className="flex flex-col gap-3 rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-3 md:flex-row md:items-center">
      <div className="relative min-w-0 flex-1">
        <Search className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-[var(--text-tertiary)]" aria-hidden="true" />
        <input
          type="text"
          value={props.search}
          onChange={(event) => props.onSearch(event.target.value)}
          placeholder={t("files.search_placeholder")}
          aria-label={t("files.search_placeholder")}
          className="h-9 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-app)] pl-9 pr-3 text-[0.8rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60"
        />
      </div>
      <span data-files-visible="" className="text-[0.72rem] font-bold text-[var(--text-tertiary)]">{`${props.visibleCount} visible`}</span>
      <div className="flex flex-wrap gap-1.5">
        {FILTERS.map(({ filter, key }) => (
          <button
            key={filter}
            type="button"
            data-files-filter={filter}
            aria-pressed={props.filter === filter}
            onClick={() => props.onFilter(filter)}
            className={cn(
              "rounded-full px-3 py-1 text-[0.72rem] font-bold",
              props.filter === filter ? "bg-[var(--primary)] text-white" : "bg-[var(--surface-container)] text-[var(--text-secondary)]",
            )}
          >
            {`${t(key)} (${props.counts[filter]})`}
          </button>
        ))}
      </div>
      {props.selectedCount > 0 ? <span className="text-[0.72rem] font-bold text-[var(--primary)]">{`${props.selectedCount} selected`}</span> : null}
      <div className="flex gap-1">
        {VIEWS.map(({ view, name, icon: Icon }) => (
          <button
            key={view}
            type="button"
            title={`Toggle ${name} view`}
            aria-label={`Toggle ${name} view`}
            aria-pressed={props.view === view}
            onClick={() => props.onView(view)}
            className={cn(
              "flex h-8 w-8 items-center justify-center rounded-full",
              props.view === view ? "bg-[var(--state-layer-primary)] text-[var(--primary)]" : "text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)]",
            )}
          >
            <Icon className="h-4 w-4" aria-hidden="true" />
          </button>
        ))}
      </div>
    </div>
  );
}

export interface StatusRowProps {
  uploading: boolean;
  progress: number;
  error: string | null;
  status: string | null;
  selectedCount: number;
  selectAllLabel: "select" | "unselect";
  bulkDeleting: boolean;
  onClear: () => void;
  onSelectAll: () => void;
  onDownload: () => void;
  /** Absent when the active role may not delete. */
  onDelete?: () => void;
}

/** Upload progress, the last error or status, and the selection's buttons. */
export function StatusRow(props: StatusRowProps) {
  const { t } = useLanguage();
  const shown = props.selectedCount > 0 || props.uploading || props.error !== null || props.status !== null;
  if (!shown) return null;
  const button = "rounded-full px-3 py-1 text-[0.72rem] font-bold hover:bg-[var(--surface-state-hover)] disabled:opacity-50";
  return (
    <div data-files-status-row="" className="flex flex-wrap items-center gap-3 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 py-2">
      <div className="min-w-0 flex-1 text-[0.8rem]">
        {props.uploading ? (
          <div>
            <p className="font-bold text-[var(--text-secondary)]">{t("files.status.upload_progress")}</p>
            <div className="mt-1 h-1.5 w-full overflow-hidden rounded-full bg-[var(--surface-container)]">
              <div className="h-full bg-[var(--primary)] transition-all" style={{ width: `${props.progress}%` }} />
            </div>
          </div>
        ) : props.error !== null ? (
          <p role="alert" data-files-error="" className="font-bold text-red-500">
            {props.error}
          </p>
        ) : props.status !== null ? (
          <p role="status" data-files-status="" className="font-bold text-[var(--text-secondary)]">
            {props.status}
          </p>
        ) : (
          <p className="font-bold text-[var(--text-secondary)]">{t("files.selected", { count: props.selectedCount })}</p>
        )}
      </div>
      {props.selectedCount > 0 ? (
        <div className="flex flex-wrap gap-1">
          <button type="button" className={button} onClick={props.onClear}>
            {t("files.bulk.clear")}
          </button>
          <button type="button" className={button} data-files-select-all="" onClick={props.onSelectAll}>
            {props.selectAllLabel === "unselect" ? t("files.bulk.unselect_all") : t("files.bulk.select_all")}
          </button>
          <button type="button" className={button} onClick={props.onDownload}>
            {t("files.bulk.download")}
          </button>
          {props.onDelete ? (
            <button type="button" className={cn(button, "inline-flex items-center gap-1 text-red-500")} disabled={props.bulkDeleting} onClick={props.onDelete}>
              {props.bulkDeleting ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : null}
              {t("files.bulk.delete")}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
