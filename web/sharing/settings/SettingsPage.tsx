"use client";

import { Loader2, Plus, Settings } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { LoadingState, PageButton, PageHeader, PageSection, PageShell, SaveStatusPill, useTimedMessage } from "@/web/workspace";
import { errorMessage } from "../errors";
import { ProfileTab, ProjectTab, SystemTab } from "./SettingsForms";
import {
  profileChanged,
  profileForm,
  projectChanged,
  projectForm,
  settingsSaveState,
  type ProfileForm,
  type ProjectForm,
  type SettingsTab,
} from "./settings-model";

export const STATUS_MS = 2400;

const TABS: { id: SettingsTab; labelKey: string }[] = [
  { id: "profile", labelKey: "settings.tabs.profile" },
  { id: "project", labelKey: "settings.tabs.project" },
  { id: "system", labelKey: "dashboard.settings" },
];

/** Profile, active project and interface preferences, in three tabs. */
export function SettingsPage() {
  const { t } = useLanguage();
  const ws = useDashboardWorkspace();
  const profile = ws.profile;
  const project = ws.workspace?.activeProject ?? null;
  const projects = ws.workspace?.projects ?? [];

  const [tab, setTab] = useState<SettingsTab>("profile");
  const [profileDraft, setProfileDraft] = useState<ProfileForm>(() => profileForm(profile));
  const [projectDraft, setProjectDraft] = useState<ProjectForm>(() => projectForm(project));
  const [busy, setBusy] = useState({ profile: false, project: false, creating: false });
  const [error, setError] = useState<string | null>(null);
  const [status, showStatus] = useTimedMessage(STATUS_MS);

  // The forms follow the stored records whenever those change (a save, a
  // reload, another project becoming active).
  useEffect(() => setProfileDraft(profileForm(profile)), [profile]);
  useEffect(() => setProjectDraft(projectForm(project)), [project]);

  const run = async (flag: keyof typeof busy, action: () => Promise<void>, statusKey: string, fallbackKey: string) => {
    setBusy((current) => ({ ...current, [flag]: true }));
    setError(null);
    showStatus(null);
    try {
      await action();
      showStatus(t(statusKey));
    } catch (failure) {
      setError(errorMessage(failure, t(fallbackKey)));
    } finally {
      setBusy((current) => ({ ...current, [flag]: false }));
    }
  };

  const saveProfile = () =>
    void run(
      "profile",
      async () => {
        await ws.saveProfileRecord({ name: profileDraft.name, genre: profileDraft.genre, experience_level: profileDraft.experience_level });
      },
      "settings.status.profile_saved",
      "settings.error.profile_save",
    );

  const saveProject = () => {
    if (!project) return;
    void run(
      "project",
      async () => {
        await ws.saveActiveProjectRecord({ title: projectDraft.title, genre: projectDraft.genre, description: projectDraft.description });
      },
      "settings.status.project_saved",
      "settings.error.project_save",
    );
  };

  const createProject = () =>
    void run(
      "creating",
      async () => {
        const created = await ws.createProjectRecord(t("settings.project.new_title"), "");
        await ws.switchProject(created.id);
      },
      "settings.status.project_created",
      "settings.error.project_create",
    );

  const chooseProject = (id: string) => {
    ws.switchProject(id).catch((failure) => console.error("Failed to switch project:", failure));
  };

  if (ws.loading) {
    return (
      <PageShell>
        <LoadingState title={t("dashboard.loading")} />
      </PageShell>
    );
  }

  const currentTab = TABS.find((entry) => entry.id === tab)!;
  const tabButtons = TABS.map((entry) => (
    <button
      key={entry.id}
      type="button"
      role="tab"
      aria-selected={tab === entry.id}
      onClick={() => setTab(entry.id)}
      className={cn(
        "shrink-0 rounded-full px-4 py-2 text-left text-sm font-bold transition lg:w-full",
        tab === entry.id ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
      )}
    >
      {t(entry.labelKey)}
    </button>
  ));

  return (
    <PageShell
      padded={false}
      header={
        <PageHeader
          icon={<Settings aria-hidden="true" />}
          title={t("settings.title")}
          meta={<span>{t(currentTab.labelKey)}</span>}
          actions={
            <div className="flex items-center gap-2">
              <SaveStatusPill state={settingsSaveState(busy, error, status)} />
              <PageButton
                variant="primary"
                disabled={busy.creating}
                onClick={createProject}
                icon={busy.creating ? <Loader2 className="animate-spin" aria-hidden="true" /> : <Plus aria-hidden="true" />}
              >
                {t("settings.create_project")}
              </PageButton>
            </div>
          }
        />
      }
    >
      <div className="h-full overflow-y-auto p-6">
        <div className="mx-auto flex max-w-[1200px] flex-col gap-6 lg:grid lg:grid-cols-[260px_1fr]">
          <aside className="flex flex-col gap-4">
            <div role="tablist" className="flex gap-2 overflow-x-auto lg:flex-col">
              {tabButtons}
            </div>
            <PageSection title="Workspace" bodyClassName="p-5 flex flex-col gap-4">
              <label className="flex flex-col gap-1.5 text-[0.72rem] font-bold uppercase tracking-[0.1em] text-[var(--text-secondary)]">
                {t("settings.project.active")}
                {projects.length > 0 ? (
                  <select
                    name="active_project"
                    value={project?.id ?? ""}
                    onChange={(event) => chooseProject(event.target.value)}
                    className="w-full rounded-2xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-sm normal-case tracking-normal text-[var(--text-primary)]"
                  >
                    {projects.map((entry) => (
                      <option key={entry.id} value={entry.id}>
                        {entry.title}
                      </option>
                    ))}
                  </select>
                ) : (
                  <span className="text-sm normal-case tracking-normal text-[var(--text-primary)]">{project?.title ?? t("settings.project.none")}</span>
                )}
              </label>
              <div>
                <p className="text-[0.72rem] font-bold uppercase tracking-[0.1em] text-[var(--text-secondary)]">{t("settings.project.total_count")}</p>
                <p className="text-xl font-black text-[var(--text-primary)]" data-total-projects="">
                  {projects.length}
                </p>
              </div>
            </PageSection>
          </aside>
          <div className="flex min-w-0 flex-col gap-4">
            <AnimatePresence>
              {error || status ? (
                <motion.div
                  key={error ? "error" : "status"}
                  initial={{ opacity: 0 }}
                  animate={{ opacity: 1 }}
                  exit={{ opacity: 0 }}
                  role={error ? "alert" : "status"}
                  data-settings-banner={error ? "error" : "status"}
                  className={cn(
                    "rounded-2xl border px-4 py-3 text-sm font-semibold",
                    error ? "border-amber-500/40 bg-amber-500/10 text-amber-700 dark:text-amber-400" : "border-[var(--primary)]/40 bg-[var(--state-layer-primary)] text-[var(--primary)]",
                  )}
                >
                  {error ?? status}
                </motion.div>
              ) : null}
            </AnimatePresence>
            {tab === "profile" ? (
              <ProfileTab form={profileDraft} onChange={setProfileDraft} changed={profileChanged(profileDraft, profile)} saving={busy.profile} onSave={saveProfile} />
            ) : tab === "project" ? (
              <ProjectTab form={projectDraft} onChange={setProjectDraft} changed={projectChanged(projectDraft, project)} saving={busy.project} onSave={saveProject} />
            ) : (
              <SystemTab />
            )}
          </div>
        </div>
      </div>
    </PageShell>
  );
}
