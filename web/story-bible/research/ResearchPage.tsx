"use client";

import { FolderSearch, Plus } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { Suspense, useMemo, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { askToConfirm, deleteQuestion, mayWrite, useEntryDraft, useEntrySelection, useOpStatus } from "@/web/entry-kit";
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
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);

  const dossiers = useMemo(() => workspace.worldElements.filter((e) => e.type === "research"), [workspace.worldElements]);
  // The list is the page's home: nothing opens by itself.
  const { selectedId, select } = useEntrySelection(
    useMemo(() => dossiers.map((e) => e.id), [dossiers]),
    false,
  );
  const selected = dossiers.find((e) => e.id === selectedId) ?? null;
  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;

  const status = useOpStatus(workspace.error, 1500);
  const stored = useMemo(() => (selected ? readDossierDraft(selected) : null), [selected]);
  const entry = useEntryDraft<DossierDraft>({
    entryId: selected?.id ?? null,
    stored,
    same: sameDossierDraft,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      await workspace.saveWorldElementRecord(id, dossierUpdates(elements.current.find((e) => e.id === id), draft));
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, "Save failed"),
  });
  const draft = entry.draft;

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<StatusFilter>("all");
  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const counts = useMemo(() => statusCounts(dossiers), [dossiers]);
  const visible = useMemo(() => filterDossiers(dossiers, filter, search), [dossiers, filter, search]);

  const create =
    canWrite && workspace.activeProjectId
      ? () => {
          if (creating) return;
          setCreating(true);
          void status
            .run(async () => {
              const created = await workspace.createWorldElementRecord("research");
              await workspace.saveWorldElementRecord(created.id, { name: NEW_DOSSIER_NAME, attributes: newDossierAttributes() });
              select(created.id);
            }, "Could not create")
            .finally(() => setCreating(false));
        }
      : null;

  const remove = async () => {
    if (!selected || !canWrite || deleting) return;
    const id = selected.id;
    if (!(await askToConfirm(deleteQuestion(draft?.name ?? selected.name ?? "")))) return;
    setDeleting(true);
    await status.run(async () => {
      // What was typed is written first, so a failed delete loses nothing.
      await entry.flush();
      await workspace.deleteWorldElementRecord(id);
      entry.discard(id);
      select(null);
    }, "Delete failed");
    setDeleting(false);
  };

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
