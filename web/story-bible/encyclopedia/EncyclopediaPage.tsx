"use client";

import { BookMarked, Plus } from "lucide-react";
import { Suspense, useMemo, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useWorldEntryPage } from "@/web/entry-kit";
import { LoadingState, PageButton, PageHeader, PageShell, RingSpinner, SaveStatusPill } from "@/web/workspace";
import { useWiderThan } from "../shared";
import { EncyclopediaEntryEditor } from "./EncyclopediaEntryEditor";
import { CategoryColumn, EntryColumn } from "./EntryList";
import {
  NEW_ENTRY_NAME,
  UNTITLED,
  categoryCounts,
  entryUpdates,
  filterEntries,
  newEntryAttributes,
  readEntryDraft,
  sameEntryDraft,
  type CategoryFilter,
  type EntryDraft,
} from "./encyclopedia-model";

const QUIET_MS = 700;
/** From this width the list and the open entry sit side by side, and an entry opens by itself. */
const SIDE_BY_SIDE_PX = 1024;

export function EncyclopediaPage() {
  return (
    <Suspense fallback={null}>
      <EncyclopediaView />
    </Suspense>
  );
}

function EncyclopediaView() {
  const { t } = useLanguage();
  const wide = useWiderThan(SIDE_BY_SIDE_PX);
  // Auto-open takes the first entry in workspace order, not the first of the letter groups.
  const page = useWorldEntryPage<EntryDraft>({
    kind: "encyclopedia",
    autoOpen: wide,
    read: readEntryDraft,
    same: sameEntryDraft,
    updates: entryUpdates,
    created: () => ({ name: NEW_ENTRY_NAME, attributes: newEntryAttributes() }),
    quietMs: QUIET_MS,
    savedMs: 1500,
    errors: { save: "Save failed", create: "Could not create entry", remove: "Delete failed" },
  });
  const { workspace, canWrite, entries, selected, select, entry, draft, status, create, creating, deleting } = page;
  const remove = () => page.remove(draft?.name ?? selected?.name ?? "");

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<CategoryFilter>("all");
  const counts = useMemo(() => categoryCounts(entries), [entries]);
  const visible = useMemo(() => filterEntries(entries, filter, search), [entries, filter, search]);

  const title = "Wiki";
  const icon = <BookMarked aria-hidden="true" />;
  if (workspace.loading && entries.length === 0) {
    return (
      <PageShell header={<PageHeader icon={icon} title={title} />}>
        <LoadingState title={t("dashboard.loading")} description={t("dashboard.loading.desc")} />
      </PageShell>
    );
  }

  const open = selected && draft ? selected : null;
  const header = (
    <PageHeader
      icon={icon}
      title={title}
      meta={open ? draft?.name || UNTITLED : `${entries.length} entries`}
      actions={
        <>
          <SaveStatusPill state={status.state(entry.saving)} />
          {!open && create ? (
            <PageButton size="sm" variant="primary" icon={creating ? <RingSpinner size={13} /> : <Plus />} disabled={creating} onClick={create}>
              New entry
            </PageButton>
          ) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <div data-encyclopedia="" className="flex h-full min-h-0">
        <aside className={cn("min-h-0 flex-col border-r border-[var(--border-ui)]", open ? "hidden lg:flex lg:w-80 xl:w-96" : "flex w-full lg:w-80 xl:w-96")}>
          <div className="flex min-h-0 flex-1">
            <CategoryColumn filter={filter} counts={counts} onFilter={setFilter} />
            <EntryColumn visible={visible} selectedId={open?.id ?? null} search={search} onSearch={setSearch} onOpen={(id) => select(id)} onCreate={create} creating={creating} />
          </div>
        </aside>
        <main className={cn("min-h-0 min-w-0 flex-1 overflow-y-auto", !open && "hidden lg:block")}>
          {open && draft ? (
            <EncyclopediaEntryEditor
              entryId={open.id}
              projectId={open.project_id ?? workspace.activeProjectId}
              draft={draft}
              onChange={entry.update}
              allEntries={entries}
              allWorldElements={workspace.worldElements}
              readOnly={!canWrite}
              onBack={() => select(null)}
              onSelect={(id) => select(id)}
              onDelete={() => void remove()}
              deleting={deleting}
              error={workspace.error ?? status.error}
            />
          ) : (
            <div className="flex h-full flex-col items-center justify-center gap-2 p-8 text-center">
              <p className="text-[1rem] font-black text-[var(--text-primary)]">Encyclopedia</p>
              <p className="max-w-sm text-[0.82rem] text-[var(--text-tertiary)]">Select an entry from the sidebar to browse definitions, view reference links, or edit articles.</p>
            </div>
          )}
        </main>
      </div>
    </PageShell>
  );
}
