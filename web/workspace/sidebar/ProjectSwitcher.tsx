"use client";

import { Check, ChevronDown, LoaderCircle, Plus } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDismiss } from "@/web/foundation/ui/use-dismiss";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { filterProjects, initialOf, messageOf, projectCountLabel } from "./model";

const FIELD = "h-9 rounded-full border border-[var(--border-ui)] bg-transparent px-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]";

/** The active project's badge and title; a click opens search, the project list and quick creation. */
export function ProjectSwitcher({ closeDrawer }: { closeDrawer: () => void }) {
  const { t } = useLanguage();
  const { projects, activeProjectId, activeProjectTitle, switchProject, createProjectRecord } = useDashboardWorkspace();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  // Lives here rather than in the popover, so a name typed and left behind
  // is still there when the popover opens again.
  const newProject = useNewProject(createProjectRecord, switchProject);
  const rootRef = useRef<HTMLDivElement>(null);

  const close = useCallback(() => {
    setOpen(false);
    setSearch("");
  }, []);

  useDismiss(open, close, { event: "mousedown", inside: rootRef });

  const chooseProject = async (id: string) => {
    close();
    await switchProject(id);
    closeDrawer();
  };

  const shown = filterProjects(projects, search);

  return (
    <div ref={rootRef} className="relative px-3 pb-3">
      <button
        type="button"
        data-project-switcher=""
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
        className="flex w-full items-center gap-3 rounded-2xl p-2 text-left hover:bg-[var(--surface-state-hover)]"
      >
        <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl bg-[var(--primary)] text-sm font-black text-white">
          {initialOf(activeProjectTitle, "T")}
        </span>
        <span className="min-w-0 flex-1">
          <span data-project-count="" className="block text-[0.58rem] font-bold uppercase tracking-[0.14em] text-[var(--text-tertiary)]">
            {projectCountLabel(projects.length)}
          </span>
          <span className="block truncate text-sm font-bold text-[var(--text-primary)]">{activeProjectTitle || t("sidebar.project.fallback_title")}</span>
        </span>
        <ChevronDown className="h-4 w-4 shrink-0 text-[var(--text-tertiary)]" aria-hidden="true" />
      </button>
      {open ? (
        <div
          data-project-popover=""
          className="absolute left-3 top-full z-50 mt-1 flex max-h-[480px] w-[320px] flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-3 shadow-2xl"
        >
          <input
            type="text"
            autoFocus
            value={search}
            placeholder="Search projects…"
            aria-label="Search projects…"
            onChange={(event) => setSearch(event.target.value)}
            className={`${FIELD} w-full`}
          />
          <div className="min-h-0 flex-1 overflow-y-auto">
            {shown.length === 0 ? (
              <p className="px-2 py-3 text-sm text-[var(--text-tertiary)]">{t("sidebar.projects.none")}</p>
            ) : (
              shown.map((project) => (
                <button
                  key={project.id}
                  type="button"
                  data-project-row={project.id}
                  onClick={() => void chooseProject(project.id)}
                  className="flex w-full items-center gap-2 rounded-xl px-2 py-1.5 text-left text-sm hover:bg-[var(--surface-state-hover)]"
                >
                  <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-lg bg-[var(--surface-container)] text-xs font-bold text-[var(--text-secondary)]">
                    {initialOf(project.title, "P")}
                  </span>
                  <span className="min-w-0 flex-1 truncate text-[var(--text-primary)]">{project.title}</span>
                  {project.id === activeProjectId ? <Check className="h-4 w-4 text-[var(--primary)]" aria-label="Active project" /> : null}
                </button>
              ))
            )}
          </div>
          <NewProjectField {...newProject} />
        </div>
      ) : null}
    </div>
  );
}

/** The quick creation of a project: its typed name, the creating flag and the last failure. */
function useNewProject(create: (title: string) => Promise<{ id: string }>, switchTo: (id: string) => Promise<void>) {
  const [title, setTitle] = useState("");
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async () => {
    const trimmed = title.trim();
    if (!trimmed || creating) return;
    setCreating(true);
    setError(null);
    try {
      const project = await create(trimmed);
      setTitle("");
      await switchTo(project.id);
    } catch (failure) {
      // The typed name stays in the field so nothing has to be typed again.
      console.error("Failed to create project:", failure);
      setError(messageOf(failure, "Failed to create project."));
    } finally {
      setCreating(false);
    }
  };

  return { title, setTitle, creating, error, submit };
}

/** The field and "+" button at the foot of the switcher's popover. */
function NewProjectField({ title, setTitle, creating, error, submit }: ReturnType<typeof useNewProject>) {
  return (
    <>
      <div className="flex items-center gap-2 border-t border-[var(--border-ui)] pt-2">
        <input
          type="text"
          value={title}
          placeholder="New project name…"
          aria-label="New project name…"
          onChange={(event) => setTitle(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              void submit();
            }
          }}
          className={`${FIELD} min-w-0 flex-1`}
        />
        <button
          type="button"
          title="Create project"
          aria-label="Create project"
          disabled={creating || !title.trim()}
          onClick={() => void submit()}
          className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[var(--primary)] text-white disabled:opacity-35"
        >
          {creating ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Plus className="h-4 w-4" aria-hidden="true" />}
        </button>
      </div>
      {error ? (
        <p role="alert" className="text-xs text-red-600">
          {error}
        </p>
      ) : null}
    </>
  );
}
