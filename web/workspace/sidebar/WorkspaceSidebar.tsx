"use client";

import { PanelLeftClose } from "lucide-react";
import { useCallback } from "react";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import type { DashboardMode } from "../layout-state";
import { ModuleList } from "./ModuleList";
import { ProjectSwitcher } from "./ProjectSwitcher";
import { SidebarFooter } from "./SidebarFooter";

export interface WorkspaceSidebarProps {
  mobileMenuOpen?: boolean;
  setMobileMenuOpen?: (open: boolean) => void;
  onHideSidebar?: () => void;
  dashboardMode?: DashboardMode;
  onDashboardModeChange?: (mode: DashboardMode) => void;
}

/**
 * The workspace's main navigation, in the wide column, the narrow drawer and
 * the public project page: the logo, the project switcher, the modules with
 * their entries and the footer bar.
 */
export function WorkspaceSidebar({
  mobileMenuOpen = false,
  setMobileMenuOpen,
  onHideSidebar,
  dashboardMode = "editor",
  onDashboardModeChange,
}: WorkspaceSidebarProps) {
  const { activeRole, isPublicGuest } = useDashboardWorkspace();
  // Writing controls are offered only where the active role may write; a
  // public guest's role is the project's public role, "editor" or "viewer".
  const canWrite = isPublicGuest ? activeRole === "editor" : activeRole !== "viewer";

  const closeDrawer = useCallback(() => {
    if (typeof setMobileMenuOpen === "function" && mobileMenuOpen) setMobileMenuOpen(false);
  }, [mobileMenuOpen, setMobileMenuOpen]);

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
      {!isPublicGuest ? <ProjectSwitcher closeDrawer={closeDrawer} /> : null}
      <div className="mx-3 h-px bg-[var(--border-ui)]" />
      <ModuleList canWrite={canWrite} closeDrawer={closeDrawer} />
      <SidebarFooter isPublicGuest={isPublicGuest} dashboardMode={dashboardMode} onDashboardModeChange={onDashboardModeChange} />
    </div>
  );
}
