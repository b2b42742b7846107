"use client";

import { Check, ChevronDown, Eye, Lightbulb, LoaderCircle, LogOut, Moon, PanelLeftClose, Pencil, Plus, Save, Settings, Sun, X } from "lucide-react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent, type ReactNode } from "react";
import { createCharacterImageSignedUrl, signOutWorkspaceUser } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useThemeStore } from "@/web/foundation/theme/ThemeProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import type { DashboardMode } from "./layout-state";
import { getNavItem, NAV_SECTIONS, type DashboardModule, type NavItem } from "./navigation";
import {
  activeModuleOf,
  computeSidebarCounts,
  computeSidebarEntries,
  deleteQuestion,
  filterProjects,
  initialOf,
  projectCountLabel,
  type SidebarEntry,
} from "./sidebar-model";

export interface WorkspaceSidebarProps {
  mobileMenuOpen?: boolean;
  setMobileMenuOpen?: (open: boolean) => void;
  onHideSidebar?: () => void;
  dashboardMode?: DashboardMode;
  onDashboardModeChange?: (mode: DashboardMode) => void;
}

function messageOf(error: unknown, fallback: string): string {
  if (error && typeof error === "object" && "message" in error && typeof (error as { message: unknown }).message === "string") {
    const message = (error as { message: string }).message;
    if (message) return message;
  }
  return fallback;
}

function CharacterAvatar({ entry }: { entry: SidebarEntry }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let gone = false;
    setUrl(null);
    if (!entry.imagePath) return;
    createCharacterImageSignedUrl(entry.imagePath).then(
      (signed) => {
        if (!gone) setUrl(signed);
      },
      () => {
        // The letter stays.
      },
    );
    return () => {
      gone = true;
    };
  }, [entry.imagePath]);
  if (url) {
    return <img src={url} alt="" className="h-[18px] w-[18px] shrink-0 rounded-full object-cover" onError={() => setUrl(null)} />;
  }
  return (
    <span className="flex h-[18px] w-[18px] shrink-0 items-center justify-center rounded-full bg-[var(--surface-container)] text-[0.55rem] font-bold text-[var(--text-secondary)]">
      {initialOf(entry.title, "P")}
    </span>
  );
}

interface EntryMenuState {
  x: number;
  y: number;
  item: NavItem;
  entry: SidebarEntry;
}

/** The workspace's main navigation, in the wide column, the narrow drawer and the public project page. */
export function WorkspaceSidebar({
  mobileMenuOpen = false,
  setMobileMenuOpen,
  onHideSidebar,
  dashboardMode = "editor",
  onDashboardModeChange,
}: WorkspaceSidebarProps) {
  const { t, language, setLanguage } = useLanguage();
  const theme = useThemeStore();
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const workspace = useDashboardWorkspace();
  const {
    projects,
    activeProjectId,
    activeProjectTitle,
    activeRole,
    switchProject,
    chapters,
    worldElements,
    files,
    createProjectRecord,
    createWorldElementRecord,
    saveWorldElementRecord,
    createChapterRecord,
    deleteChapterRecord,
    deleteWorldElementRecord,
    isPublicGuest,
  } = workspace;

  // Writing controls are offered only where the active role may write.
  const canWrite = !isPublicGuest && activeRole !== "viewer";

  const [signingOut, setSigningOut] = useState(false);
  const [signOutError, setSignOutError] = useState<string | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  const [switcherOpen, setSwitcherOpen] = useState(false);
  const [projectSearch, setProjectSearch] = useState("");
  const [newProjectTitle, setNewProjectTitle] = useState("");
  const [creatingProject, setCreatingProject] = useState(false);
  const [projectError, setProjectError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<Partial<Record<DashboardModule, boolean>>>({});
  const [entryMenu, setEntryMenu] = useState<EntryMenuState | null>(null);
  const [quickIdeaOpen, setQuickIdeaOpen] = useState(false);
  const switcherRef = useRef<HTMLDivElement>(null);

  const counts = useMemo(() => computeSidebarCounts({ chapters, worldElements, files, projects }), [chapters, worldElements, files, projects]);
  const entries = useMemo(
    () =>
      computeSidebarEntries(
        { chapters, worldElements },
        { untitledChapter: t("manuscript.chapter.untitled"), untitled: t("common.untitled") },
      ),
    [chapters, worldElements, t],
  );
  const moduleParam = searchParams?.get("module") ?? null;
  const selectedId = searchParams?.get("id") ?? null;
  const activeModule = activeModuleOf(pathname, moduleParam, isPublicGuest);

  const closeDrawer = useCallback(() => {
    if (typeof setMobileMenuOpen === "function" && mobileMenuOpen) setMobileMenuOpen(false);
  }, [mobileMenuOpen, setMobileMenuOpen]);

  const closeSwitcher = useCallback(() => {
    setSwitcherOpen(false);
    setProjectSearch("");
  }, []);

  useEffect(() => {
    if (!switcherOpen) return;
    const onPointer = (event: MouseEvent) => {
      if (switcherRef.current && !switcherRef.current.contains(event.target as Node)) closeSwitcher();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") closeSwitcher();
    };
    document.addEventListener("mousedown", onPointer);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onPointer);
      document.removeEventListener("keydown", onKey);
    };
  }, [switcherOpen, closeSwitcher]);

  useEffect(() => {
    if (!entryMenu) return;
    const close = () => setEntryMenu(null);
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") close();
    };
    document.addEventListener("click", close);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("click", close);
      document.removeEventListener("keydown", onKey);
    };
  }, [entryMenu]);

  const toggle = (id: DashboardModule) => setExpanded((current) => ({ ...current, [id]: !current[id] }));

  const chooseModule = (item: NavItem) => {
    if (item.nested) toggle(item.id);
    if (isPublicGuest && activeProjectId) {
      router.push(`/public-project?${new URLSearchParams({ pid: activeProjectId, module: item.id }).toString()}`);
    } else {
      router.push(item.href);
    }
    closeDrawer();
  };

  const chooseEntry = (item: NavItem, entry: SidebarEntry) => {
    if (isPublicGuest && activeProjectId) {
      const module = item.href.split("/").filter(Boolean).pop() ?? item.id;
      router.push(`/public-project?${new URLSearchParams({ pid: activeProjectId, module, id: entry.id }).toString()}`);
    } else {
      router.push(`${item.href}?${new URLSearchParams({ id: entry.id }).toString()}`);
    }
    closeDrawer();
  };

  const createEntry = async (item: NavItem) => {
    if (!item.createType || !canWrite) return;
    setActionError(null);
    try {
      let id: string;
      if (item.createType === "chapter") {
        id = (await createChapterRecord("New Chapter")).id;
      } else {
        const element = await createWorldElementRecord(item.createType);
        if (item.createType === "lore_diagram" && item.href === "/dashboard/relationships") {
          const base = element.attributes && typeof element.attributes === "object" && !Array.isArray(element.attributes) ? element.attributes : {};
          await saveWorldElementRecord(element.id, {
            attributes: { ...base, diagramType: "relationship", focus: "", notes: "", diagram_data: "" },
          });
        }
        id = element.id;
      }
      router.push(`${item.href}?${new URLSearchParams({ id }).toString()}`);
      closeDrawer();
    } catch (error) {
      console.error("Failed to create entry:", error);
      setActionError(messageOf(error, "Failed to create entry."));
    }
  };

  const openEntryMenu = (event: ReactMouseEvent, item: NavItem, entry: SidebarEntry) => {
    event.preventDefault();
    event.stopPropagation();
    if (entryMenu) {
      setEntryMenu(null);
      return;
    }
    setEntryMenu({ x: event.clientX + 2, y: event.clientY - 6, item, entry });
  };

  const deleteEntry = async (menu: EntryMenuState) => {
    setEntryMenu(null);
    if (!canWrite) return;
    if (!window.confirm(deleteQuestion(menu.entry.title))) return;
    setActionError(null);
    try {
      if (menu.item.id === "manuscript") await deleteChapterRecord(menu.entry.id);
      else await deleteWorldElementRecord(menu.entry.id);
    } catch (error) {
      console.error("Failed to delete entry:", error);
      setActionError(messageOf(error, "Failed to delete entry."));
    }
  };

  const chooseProject = async (id: string) => {
    closeSwitcher();
    await switchProject(id);
    closeDrawer();
  };

  const createProject = async () => {
    const title = newProjectTitle.trim();
    if (!title || creatingProject) return;
    setCreatingProject(true);
    setProjectError(null);
    try {
      const project = await createProjectRecord(title);
      setNewProjectTitle("");
      await switchProject(project.id);
    } catch (error) {
      // The typed name stays in the field so nothing has to be typed again.
      console.error("Failed to create project:", error);
      setProjectError(messageOf(error, "Failed to create project."));
    } finally {
      setCreatingProject(false);
    }
  };

  const signOut = async () => {
    setSigningOut(true);
    setSignOutError(null);
    try {
      await signOutWorkspaceUser();
      router.push("/login");
    } catch (error) {
      setSignOutError(messageOf(error, t("sidebar.auth.error_sign_out")));
      setSigningOut(false);
    }
  };

  const shownDark = theme.resolvedTheme === "dark";
  const projectTitle = activeProjectTitle || t("sidebar.project.fallback_title");

  return (
    <div data-workspace-sidebar="" className="flex h-full min-h-0 w-full flex-col">
      <div className="flex items-center justify-between px-4 pb-2 pt-4">
        <img src="/tovik.png" alt="Tovik" className="h-7 w-auto" />
        {onHideSidebar ? (
          <button
            type="button"
            title="Collapse sidebar"
            aria-label="Collapse sidebar"
            onClick={onHideSidebar}
            className="flex h-8 w-8 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
          >
            <PanelLeftClose className="h-4 w-4" aria-hidden="true" />
          </button>
        ) : null}
      </div>

      {!isPublicGuest ? (
        <div ref={switcherRef} className="relative px-3 pb-3">
          <button
            type="button"
            data-project-switcher=""
            aria-expanded={switcherOpen}
            onClick={() => (switcherOpen ? closeSwitcher() : setSwitcherOpen(true))}
            className="flex w-full items-center gap-3 rounded-2xl p-2 text-left hover:bg-[var(--surface-state-hover)]"
          >
            <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl bg-[var(--primary)] text-sm font-black text-white">
              {initialOf(activeProjectTitle, "T")}
            </span>
            <span className="min-w-0 flex-1">
              <span data-project-count="" className="block text-[0.58rem] font-bold uppercase tracking-[0.14em] text-[var(--text-tertiary)]">
                {projectCountLabel(projects.length)}
              </span>
              <span className="block truncate text-sm font-bold text-[var(--text-primary)]">{projectTitle}</span>
            </span>
            <ChevronDown className="h-4 w-4 shrink-0 text-[var(--text-tertiary)]" aria-hidden="true" />
          </button>
          {switcherOpen ? (
            <div
              data-project-popover=""
              className="absolute left-3 top-full z-50 mt-1 flex max-h-[480px] w-[320px] flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-3 shadow-2xl"
            >
              <input
                type="text"
                autoFocus
                value={projectSearch}
                placeholder="Search projects…"
                aria-label="Search projects…"
                onChange={(event) => setProjectSearch(event.target.value)}
                className="h-9 w-full rounded-full border border-[var(--border-ui)] bg-transparent px-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
              />
              <div className="min-h-0 flex-1 overflow-y-auto">
                {(() => {
                  const shown = filterProjects(projects, projectSearch);
                  if (shown.length === 0) return <p className="px-2 py-3 text-sm text-[var(--text-tertiary)]">{t("sidebar.projects.none")}</p>;
                  return shown.map((project) => (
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
                  ));
                })()}
              </div>
              <div className="flex items-center gap-2 border-t border-[var(--border-ui)] pt-2">
                <input
                  type="text"
                  value={newProjectTitle}
                  placeholder="New project name…"
                  aria-label="New project name…"
                  onChange={(event) => setNewProjectTitle(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === "Enter") {
                      event.preventDefault();
                      void createProject();
                    }
                  }}
                  className="h-9 min-w-0 flex-1 rounded-full border border-[var(--border-ui)] bg-transparent px-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
                />
                <button
                  type="button"
                  title="Create project"
                  aria-label="Create project"
                  disabled={creatingProject || !newProjectTitle.trim()}
                  onClick={() => void createProject()}
                  className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[var(--primary)] text-white disabled:opacity-35"
                >
                  {creatingProject ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Plus className="h-4 w-4" aria-hidden="true" />}
                </button>
              </div>
              {projectError ? (
                <p role="alert" className="text-xs text-red-600">
                  {projectError}
                </p>
              ) : null}
            </div>
          ) : null}
        </div>
      ) : null}

      <div className="mx-3 h-px bg-[var(--border-ui)]" />

      <nav data-module-list="" aria-label="Modules" className="min-h-0 flex-1 overflow-y-auto px-2 py-3">
        {NAV_SECTIONS.map((section) => (
          <div key={section.labelKey} className="mb-3">
            <h3 className="px-3 pb-1 text-[0.58rem] font-bold uppercase tracking-[0.14em] text-[var(--text-tertiary)]">{t(section.labelKey)}</h3>
            {section.ids.map((id) => {
              const item = getNavItem(id)!;
              const Icon = item.icon;
              const label = t(item.labelKey);
              const active = activeModule === id;
              const count = item.countKey ? counts[item.countKey] : 0;
              const isOpen = Boolean(item.nested && expanded[id]);
              const list = item.nested ? (entries[id] ?? []) : [];
              return (
                <div key={id} data-module-row={id}>
                  <div
                    role="link"
                    tabIndex={0}
                    aria-current={active ? "page" : undefined}
                    onClick={() => chooseModule(item)}
                    onKeyDown={(event) => {
                      if (event.key === "Enter") chooseModule(item);
                    }}
                    className={cn(
                      "relative flex h-9 cursor-pointer select-none items-center gap-2 rounded-xl px-2 text-sm text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
                      active && "bg-[var(--state-layer-primary)] text-[var(--text-primary)]",
                    )}
                  >
                    {active ? <span className="absolute left-0 top-1/2 h-4 w-0.5 -translate-y-1/2 rounded-full bg-[var(--primary)]" /> : null}
                    {item.nested ? (
                      <button
                        type="button"
                        aria-label={isOpen ? `Collapse ${label}` : `Expand ${label}`}
                        onClick={(event) => {
                          event.stopPropagation();
                          toggle(id);
                        }}
                        className="flex h-4 w-4 shrink-0 items-center justify-center"
                      >
                        <ChevronDown className={cn("h-3 w-3 transition-transform", !isOpen && "-rotate-90")} aria-hidden="true" />
                      </button>
                    ) : (
                      <span className="w-4 shrink-0" />
                    )}
                    <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-lg">
                      <Icon className="h-4 w-4" aria-hidden="true" />
                    </span>
                    <span className={cn("min-w-0 flex-1 truncate", active && "font-bold")}>{label}</span>
                    {count > 0 ? (
                      <span data-count="" className="rounded-full bg-[var(--surface-container)] px-1.5 text-[0.65rem] font-bold text-[var(--text-tertiary)]">
                        {count}
                      </span>
                    ) : null}
                    {item.createType && canWrite ? (
                      <button
                        type="button"
                        title={`New ${label}`}
                        aria-label={`New ${label}`}
                        onMouseDown={(event) => event.preventDefault()}
                        onClick={(event) => {
                          event.stopPropagation();
                          void createEntry(item);
                        }}
                        className="flex h-5 w-5 shrink-0 items-center justify-center rounded-md text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] hover:text-[var(--primary)]"
                      >
                        <Plus className="h-3.5 w-3.5" aria-hidden="true" />
                      </button>
                    ) : null}
                  </div>
                  {isOpen && list.length > 0 ? (
                    <div className="ml-5 border-l border-[var(--border-ui)] pl-2">
                      {list.map((entry) => (
                        <div
                          key={entry.id}
                          role="link"
                          tabIndex={0}
                          data-entry={entry.id}
                          aria-current={active && selectedId === entry.id ? "true" : undefined}
                          onClick={() => chooseEntry(item, entry)}
                          onKeyDown={(event) => {
                            if (event.key === "Enter") chooseEntry(item, entry);
                          }}
                          onContextMenu={(event) => openEntryMenu(event, item, entry)}
                          className={cn(
                            "flex h-7 cursor-pointer items-center gap-2 rounded-lg px-2 text-xs text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
                            active && selectedId === entry.id && "bg-[var(--state-layer-primary)] font-bold text-[var(--text-primary)]",
                          )}
                        >
                          {id === "characters" ? <CharacterAvatar entry={entry} /> : <span className="h-1.5 w-1.5 shrink-0 rounded-full bg-[var(--text-tertiary)]" />}
                          <span className="min-w-0 flex-1 truncate">{entry.title}</span>
                        </div>
                      ))}
                    </div>
                  ) : null}
                </div>
              );
            })}
          </div>
        ))}
        {actionError ? (
          <p role="alert" className="px-3 text-xs text-red-600">
            {actionError}
          </p>
        ) : null}
      </nav>

      {entryMenu ? (
        <div
          role="menu"
          data-entry-menu=""
          className="fixed z-[1100] min-w-[140px] rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-xl"
          style={{ left: entryMenu.x, top: entryMenu.y }}
          onClick={(event) => event.stopPropagation()}
        >
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              const menu = entryMenu;
              setEntryMenu(null);
              chooseEntry(menu.item, menu.entry);
            }}
            className="block w-full rounded-lg px-3 py-1.5 text-left text-sm text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
          >
            Open
          </button>
          {canWrite ? (
            <button
              type="button"
              role="menuitem"
              onClick={() => void deleteEntry(entryMenu)}
              className="block w-full rounded-lg px-3 py-1.5 text-left text-sm hover:bg-[var(--surface-state-hover)]"
              style={{ color: "#e5484d" }}
            >
              Delete
            </button>
          ) : null}
        </div>
      ) : null}

      <div className="border-t border-[var(--border-ui)] p-3">
        {isPublicGuest ? (
          <button
            type="button"
            onClick={() => window.location.assign("/login")}
            className="h-10 w-full rounded-full bg-[var(--primary)] text-sm font-bold text-white"
          >
            {t("collaborators.loginToJoin")}
          </button>
        ) : (
          <>
            <div className="flex items-center justify-between">
              <FooterButton
                title={dashboardMode === "view" ? t("view.mode.editor") : t("view.mode.view")}
                onClick={() => onDashboardModeChange?.(dashboardMode === "view" ? "editor" : "view")}
              >
                {dashboardMode === "view" ? <Pencil className="h-4 w-4" /> : <Eye className="h-4 w-4" />}
              </FooterButton>
              <FooterButton title="Quick idea" onClick={() => setQuickIdeaOpen(true)}>
                <Lightbulb className="h-4 w-4" />
              </FooterButton>
              <FooterButton title={shownDark ? "Light mode" : "Dark mode"} onClick={() => theme.setTheme(shownDark ? "light" : "dark")}>
                {shownDark ? <Sun className="h-4 w-4" /> : <Moon className="h-4 w-4" />}
              </FooterButton>
              <FooterButton title="Toggle language" onClick={() => setLanguage(language === "en" ? "es" : "en")}>
                <span className="text-[0.65rem] font-black">{language.toUpperCase()}</span>
              </FooterButton>
              <FooterButton title="Settings" onClick={() => router.push("/dashboard/settings")}>
                <Settings className="h-4 w-4" />
              </FooterButton>
              <FooterButton title="Sign out" onClick={() => void signOut()} disabled={signingOut} danger>
                {signingOut ? <LoaderCircle className="h-4 w-4 animate-spin" /> : <LogOut className="h-4 w-4" />}
              </FooterButton>
            </div>
            {signOutError ? (
              <p role="alert" className="mt-2 text-center text-xs text-red-600">
                {signOutError}
              </p>
            ) : null}
          </>
        )}
      </div>

      {quickIdeaOpen ? <QuickIdeaDialog onClose={() => setQuickIdeaOpen(false)} /> : null}
    </div>
  );
}

function FooterButton({
  title,
  onClick,
  disabled,
  danger,
  children,
}: {
  title: string;
  onClick: () => void;
  disabled?: boolean;
  danger?: boolean;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      disabled={disabled}
      className={cn(
        "flex h-8 w-8 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] disabled:opacity-50",
        danger && "hover:text-red-600",
      )}
    >
      {children}
    </button>
  );
}

function QuickIdeaDialog({ onClose }: { onClose: () => void }) {
  const { createQuickIdea } = useDashboardWorkspace();
  const [text, setText] = useState("");
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !saving) onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [saving, onClose]);

  const save = async () => {
    if (!text.trim() || saving) return;
    setSaving(true);
    try {
      await createQuickIdea(text);
      setText("");
      onClose();
    } catch (error) {
      // The dialog stays open with the text, so the idea is not lost.
      console.error("Failed to save idea", error);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div
      className="fixed inset-0 z-[1200] flex items-center justify-center bg-black/50 p-4"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !saving) onClose();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label="Quick idea" className="w-full max-w-[600px] rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-5 shadow-2xl">
        <div className="mb-3 flex items-center justify-between">
          <h2 className="flex items-center gap-2 text-base font-bold text-[var(--text-primary)]">
            <Lightbulb className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
            Quick idea
          </h2>
          <button type="button" aria-label="Close" title="Close" disabled={saving} onClick={onClose} className="flex h-8 w-8 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)] disabled:opacity-50">
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <textarea
          autoFocus
          rows={4}
          value={text}
          disabled={saving}
          placeholder="Capture that thought before it slips away…"
          onChange={(event) => setText(event.target.value)}
          className="w-full resize-none rounded-2xl border border-[var(--border-ui)] bg-transparent p-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
        />
        <div className="mt-3 flex justify-end">
          <button
            type="button"
            disabled={!text.trim() || saving}
            onClick={() => void save()}
            className="inline-flex h-10 items-center gap-2 rounded-full bg-[var(--primary)] px-5 text-sm font-bold text-white disabled:opacity-35"
          >
            {saving ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Save className="h-4 w-4" aria-hidden="true" />}
            Save idea
          </button>
        </div>
      </div>
    </div>
  );
}
