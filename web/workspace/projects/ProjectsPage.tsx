"use client";

import { Check, FolderKanban, FolderOpen, Plus, RefreshCw, X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useMemo } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PageButton, PageHeader, PageIconButton, PageShell, SaveStatusPill } from "../page-kit";
import { ProjectCard } from "./ProjectCard";
import { CoverDialog, CreateProjectDialog, DeleteProjectDialog } from "./ProjectDialogs";
import { formatProjectDate, imageFiles, mayDeleteProject, orderProjects } from "./project-model";
import { useProjectActions } from "./useProjectActions";

function SummaryCard({ label, value, name }: { label: string; value: string; name: string }) {
  return (
    <div className="rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-5" data-summary={name}>
      <p className="text-[0.68rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">{label}</p>
      <p className="mt-2 truncate text-xl font-black text-[var(--text-primary)]" data-summary-value="">
        {value}
      </p>
    </div>
  );
}

function Messages({ success, error }: { success: string | null; error: string | null }) {
  const rise = { initial: { opacity: 0, y: 15 }, animate: { opacity: 1, y: 0 }, exit: { opacity: 0, y: 15 } };
  return (
    <div className="pointer-events-none fixed inset-x-0 bottom-6 z-40 flex flex-col items-center gap-2">
      <AnimatePresence>
        {success ? (
          <motion.div key="success" {...rise} role="status" data-message="success" className="flex items-center gap-2 rounded-full bg-green-600 px-4 py-2 text-sm font-bold text-white shadow-lg">
            <Check className="h-4 w-4" aria-hidden="true" />
            {success}
          </motion.div>
        ) : null}
        {error ? (
          <motion.div key="error" {...rise} role="alert" data-message="error" className="flex items-center gap-2 rounded-full bg-red-600 px-4 py-2 text-sm font-bold text-white shadow-lg">
            <X className="h-4 w-4" aria-hidden="true" />
            {error}
          </motion.div>
        ) : null}
      </AnimatePresence>
    </div>
  );
}

/** The user's projects: switch, create, give the active one a cover, delete. */
export function ProjectsPage() {
  const { t, language } = useLanguage();
  const { projects, activeProjectId, loading, files, workspace } = useDashboardWorkspace();
  const actions = useProjectActions();
  const ordered = useMemo(() => orderProjects(projects, activeProjectId), [projects, activeProjectId]);
  const active = workspace?.activeProject ?? null;
  const userId = workspace?.user?.id ?? null;
  const createButton = (
    <PageButton variant="primary" icon={<Plus aria-hidden="true" />} onClick={actions.create.show}>
      {t("projects.create")}
    </PageButton>
  );

  return (
    <PageShell
      padded={false}
      maxWidth={false}
      header={
        <PageHeader
          icon={<FolderKanban aria-hidden="true" />}
          title={t("projects.title")}
          description={t("projects.subtitle")}
          meta={<span data-projects-count="">{`${projects.length} works`}</span>}
          actions={
            <div className="flex items-center gap-2">
              <SaveStatusPill state={actions.refreshing ? "saving" : "idle"} label={{ saving: "Refreshing" }} />
              <PageIconButton icon={<RefreshCw aria-hidden="true" />} tooltip={t("projects.refresh")} disabled={actions.refreshing || loading} onClick={() => void actions.refresh()} />
              {createButton}
            </div>
          }
        />
      }
    >
      <div className="h-full overflow-y-auto p-6">
        <div className="mx-auto flex max-w-[1280px] flex-col gap-6">
          {projects.length === 0 ? (
            <div className="flex flex-col items-center gap-3 rounded-[24px] border-2 border-dashed border-[var(--border-ui)] p-12 text-center" data-projects-empty="">
              <FolderOpen className="h-12 w-12 text-[var(--text-tertiary)] opacity-50" aria-hidden="true" />
              <p className="text-lg font-black text-[var(--text-primary)]">{t("projects.emptyTitle")}</p>
              <p className="text-sm text-[var(--text-secondary)]">{t("projects.emptySubtitle")}</p>
              {createButton}
            </div>
          ) : (
            <>
              <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
                <SummaryCard name="total" label="Total projects" value={String(projects.length)} />
                <SummaryCard name="active" label="Active project" value={active?.title ?? t("projects.statusInactive")} />
                <SummaryCard name="updated" label={t("projects.updated")} value={active ? formatProjectDate(active.updated_at, language) : "-"} />
              </div>
              <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
                {ordered.map((project) => (
                  <ProjectCard
                    key={project.id}
                    project={project}
                    active={project.id === activeProjectId}
                    activating={actions.activatingId === project.id}
                    canDelete={mayDeleteProject(project, userId)}
                    onActivate={() => void actions.activate(project)}
                    onDelete={() => actions.remove.ask(project)}
                    onCover={actions.cover.show}
                  />
                ))}
              </div>
            </>
          )}
        </div>
      </div>
      <Messages success={actions.success} error={actions.error} />
      <CreateProjectDialog
        open={actions.create.open}
        name={actions.create.name}
        genre={actions.create.genre}
        creating={actions.create.creating}
        onName={actions.create.setName}
        onGenre={actions.create.setGenre}
        onClose={actions.create.close}
        onSubmit={() => void actions.create.submit()}
      />
      <DeleteProjectDialog
        project={actions.remove.target}
        typed={actions.remove.typed}
        deleting={actions.remove.deleting}
        onTyped={actions.remove.setTyped}
        onClose={actions.remove.close}
        onSubmit={() => void actions.remove.submit()}
      />
      <CoverDialog
        open={actions.cover.open}
        value={actions.cover.value}
        images={imageFiles(files)}
        onValue={actions.cover.setValue}
        onClose={actions.cover.close}
        onSubmit={() => void actions.cover.submit()}
      />
    </PageShell>
  );
}
