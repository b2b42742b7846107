"use client";

import { FolderSearch, Plus } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { Suspense, useMemo, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useWorldEntryPage } from "@/web/entry-kit";
import { LoadingState, PageButton, PageHeader, PageShell, RingSpinner, SaveStatusPill } from "@/web/workspace";
import { DossierEditor } from "./DossierEditor";
import { DossierList } from "./DossierList";
import {
  NEW_DOSSIER_NAME,
  UNTITLED,
  dossierUpdates,
  filterDossiers,
  newDossierAttributes,
  readDossierDraft,
  sameDossierDraft,
  statusCounts,
  type DossierDraft,
  type StatusFilter,
} from "./research-model";

const QUIET_MS = 700;
const FADE = { duration: 0.18 };

export function ResearchPage() {
  return (
    <Suspense fallback={null}>
      <ResearchView />
    </Suspense>
  );
}

function ResearchView() {
  const { t } = useLanguage();
  // The list is the page's home: nothing opens by itself.
  const page = useWorldEntryPage<DossierDraft>({
    kind: "research",
    autoOpen: false,
    read: readDossierDraft,
    same: sameDossierDraft,
    updates: dossierUpdates,
    created: () => ({ name: NEW_DOSSIER_NAME, attributes: newDossierAttributes() }),
    quietMs: QUIET_MS,
    savedMs: 1500,
    errors: { save: "Save failed", create: "Could not create", remove: "Delete failed" },
  });
  const { workspace, canWrite, entries: dossiers, selected, select, entry, draft, status, create, creating, deleting } = page;
  const remove = () => page.remove(draft?.name ?? selected?.name ?? "");

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<StatusFilter>("all");
  const counts = useMemo(() => statusCounts(dossiers), [dossiers]);
  const visible = useMemo(() => filterDossiers(dossiers, filter, search), [dossiers, filter, search]);

  const title = "Investigation";
  const icon = <FolderSearch aria-hidden="true" />;
  if (workspace.loading && dossiers.length === 0) {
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
      meta={open ? draft?.name || UNTITLED : String(dossiers.length)}
      actions={
        <>
          <SaveStatusPill state={status.state(entry.saving)} />
          {create ? (
            <PageButton size="sm" variant="primary" icon={creating ? <RingSpinner size={13} /> : <Plus />} disabled={creating} onClick={create}>
              New dossier
            </PageButton>
          ) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <div data-research="" className="h-full overflow-y-auto p-5 md:p-8">
        <AnimatePresence mode="wait" initial={false}>
          <motion.div key={open ? `dossier:${open.id}` : "list"} initial={{ opacity: 0, y: 6 }} animate={{ opacity: 1, y: 0 }} exit={{ opacity: 0, y: -6 }} transition={FADE}>
            {open && draft ? (
              <DossierEditor
                dossierId={open.id}
                projectId={open.project_id ?? workspace.activeProjectId}
                draft={draft}
                onChange={entry.update}
                allWorldElements={workspace.worldElements}
                readOnly={!canWrite}
                onBack={() => select(null)}
                onDelete={() => void remove()}
                deleting={deleting}
                error={workspace.error ?? status.error}
              />
            ) : (
              <DossierList visible={visible} counts={counts} filter={filter} onFilter={setFilter} search={search} onSearch={setSearch} onOpen={(id) => select(id)} onCreate={create} />
            )}
          </motion.div>
        </AnimatePresence>
      </div>
    </PageShell>
  );
}
