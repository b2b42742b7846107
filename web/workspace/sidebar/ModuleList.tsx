"use client";

import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useMemo, useState, type MouseEvent as ReactMouseEvent } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PAGE_NEW_ENTRIES } from "@/web/foundation/data";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { getNavItem, NAV_SECTIONS, type DashboardModule, type NavItem } from "../navigation";
import { EntryMenu, type EntryMenuTarget } from "./EntryMenu";
import { activeModuleOf, computeSidebarCounts, computeSidebarEntries, deleteQuestion, messageOf, type SidebarEntry } from "./model";
import { EntryRow, ModuleRow } from "./rows";

/**
 * The workspace's modules in their sections, with counts, "+" buttons and
 * the entries nested beneath them. Failures of creating or deleting show
 * below the list, so the user learns that nothing happened.
 */
export function ModuleList({ canWrite, closeDrawer }: { canWrite: boolean; closeDrawer: () => void }) {
  const { t } = useLanguage();
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const workspace = useDashboardWorkspace();
  const { activeProjectId, chapters, worldElements, files, projects, isPublicGuest } = workspace;
  const [expanded, setExpanded] = useState<Partial<Record<DashboardModule, boolean>>>({});
  const [menu, setMenu] = useState<EntryMenuTarget | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);

  const counts = useMemo(() => computeSidebarCounts({ chapters, worldElements, files, projects }), [chapters, worldElements, files, projects]);
  const expandedModules = useMemo(
    () => new Set((Object.keys(expanded) as DashboardModule[]).filter((id) => expanded[id])),
    [expanded],
  );
  const entries = useMemo(
    () =>
      computeSidebarEntries(
        { chapters, worldElements },
        { untitledChapter: t("manuscript.chapter.untitled"), untitled: t("common.untitled") },
        expandedModules,
      ),
    [chapters, worldElements, t, expandedModules],
  );
  const selectedId = searchParams?.get("id") ?? null;
  const activeModule = activeModuleOf(pathname, searchParams?.get("module") ?? null, isPublicGuest);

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
        id = (await workspace.createChapterRecord("New Chapter")).id;
      } else {
        const element = await workspace.createWorldElementRecord(item.createType);
        const pageMade = PAGE_NEW_ENTRIES[item.createType];
        if (pageMade) await workspace.saveWorldElementRecord(element.id, { name: pageMade.name, attributes: pageMade.attributes() });
        if (item.createType === "lore_diagram" && item.href === "/dashboard/relationships") {
          const base = element.attributes && typeof element.attributes === "object" && !Array.isArray(element.attributes) ? element.attributes : {};
          await workspace.saveWorldElementRecord(element.id, {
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

  const openMenu = (event: ReactMouseEvent, item: NavItem, entry: SidebarEntry) => {
    event.preventDefault();
    event.stopPropagation();
    setMenu(menu ? null : { x: event.clientX + 2, y: event.clientY - 6, item, entry });
  };
  const closeMenu = useCallback(() => setMenu(null), []);

  const deleteEntry = async (target: EntryMenuTarget) => {
    setMenu(null);
    if (!canWrite) return;
    if (!window.confirm(deleteQuestion(target.entry.title))) return;
    setActionError(null);
    try {
      if (target.item.id === "manuscript") await workspace.deleteChapterRecord(target.entry.id);
      else await workspace.deleteWorldElementRecord(target.entry.id);
    } catch (error) {
      console.error("Failed to delete entry:", error);
      setActionError(messageOf(error, "Failed to delete entry."));
    }
  };

  return (
    <>
      <nav data-module-list="" aria-label="Modules" className="min-h-0 flex-1 overflow-y-auto px-2 py-3">
        {NAV_SECTIONS.map((section) => (
          <div key={section.labelKey} className="mb-3">
            <h3 className="px-3 pb-1 text-[0.58rem] font-bold uppercase tracking-[0.14em] text-[var(--text-tertiary)]">{t(section.labelKey)}</h3>
            {section.ids.map((id) => {
              const item = getNavItem(id)!;
              const isOpen = Boolean(item.nested && expanded[id]);
              const list = isOpen ? (entries[id] ?? []) : [];
              const active = activeModule === id;
              return (
                <div key={id} data-module-row={id}>
                  <ModuleRow
                    item={item}
                    label={t(item.labelKey)}
                    active={active}
                    open={isOpen}
                    count={item.countKey ? counts[item.countKey] : 0}
                    canCreate={Boolean(item.createType) && canWrite}
                    onChoose={() => chooseModule(item)}
                    onToggle={() => toggle(id)}
                    onCreate={() => void createEntry(item)}
                  />
                  {list.length > 0 ? (
                    <div className="ml-5 border-l border-[var(--border-ui)] pl-2">
                      {list.map((entry) => (
                        <EntryRow
                          key={entry.id}
                          entry={entry}
                          avatar={id === "characters"}
                          selected={active && selectedId === entry.id}
                          onChoose={() => chooseEntry(item, entry)}
                          onMenu={(event) => openMenu(event, item, entry)}
                        />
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
      {menu ? (
        <EntryMenu
          target={menu}
          canDelete={canWrite}
          onClose={closeMenu}
          onDelete={(target) => void deleteEntry(target)}
          onOpen={(target) => {
            setMenu(null);
            chooseEntry(target.item, target.entry);
          }}
        />
      ) : null}
    </>
  );
}
