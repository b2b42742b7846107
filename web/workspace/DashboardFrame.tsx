"use client";

import { AnimatePresence, motion } from "motion/react";
import type { MouseEvent as ReactMouseEvent, ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { PresentationView } from "@/web/presentation";
import type { DashboardMode } from "./layout-state";
import { MobileBottomNav } from "./MobileBottomNav";
import { WorkspaceSidebar } from "./sidebar/WorkspaceSidebar";

export interface DashboardFrameProps {
  sidebarWidth: number;
  isSidebarHidden: boolean;
  mobileOpen: boolean;
  setMobileOpen: (open: boolean) => void;
  hideSidebar: () => void;
  showSidebar: () => void;
  handleResizeMouseDown: (event: ReactMouseEvent) => void;
  dashboardMode: DashboardMode;
  updateDashboardMode: (mode: DashboardMode) => void;
  isDesktopApp: boolean;
  children: ReactNode;
}

/**
 * The two layouts of the workspace. The style sheet shows the narrow or the
 * wide parts by window width, so they switch without a reload; the routed
 * page itself is mounted once and shared, so a page never runs twice.
 */
export function DashboardFrame({
  sidebarWidth,
  isSidebarHidden,
  mobileOpen,
  setMobileOpen,
  hideSidebar,
  showSidebar,
  handleResizeMouseDown,
  dashboardMode,
  updateDashboardMode,
  isDesktopApp,
  children,
}: DashboardFrameProps) {
  const content = dashboardMode === "view" ? <PresentationView /> : children;
  return (
    <div data-dashboard-frame="" className="flex h-[100dvh] w-full flex-col overflow-hidden md:flex-row">
      {/* Wide: the sidebar column and its resize handle or expand strip. */}
      <div
        data-sidebar-column=""
        className="relative hidden shrink-0 md:block"
        style={{
          width: isSidebarHidden ? 0 : sidebarWidth,
          minWidth: isSidebarHidden ? 0 : sidebarWidth,
          maxWidth: isSidebarHidden ? 0 : sidebarWidth,
          transition: isSidebarHidden ? "all 0.25s ease" : undefined,
        }}
      >
        {!isSidebarHidden ? (
          <div className="absolute bottom-2 left-2 right-0 top-2 overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-lg">
            <WorkspaceSidebar
              mobileMenuOpen={mobileOpen}
              setMobileMenuOpen={setMobileOpen}
              onHideSidebar={hideSidebar}
              dashboardMode={dashboardMode}
              onDashboardModeChange={updateDashboardMode}
            />
          </div>
        ) : null}
      </div>
      {!isSidebarHidden ? (
        <div
          data-resize-handle=""
          role="separator"
          aria-orientation="vertical"
          onMouseDown={handleResizeMouseDown}
          className="group hidden w-2 shrink-0 cursor-col-resize items-center justify-center md:flex"
        >
          <span className="h-12 w-1 rounded-full bg-transparent transition-colors group-hover:bg-[var(--primary)]/40 group-active:bg-[var(--primary)]" />
        </div>
      ) : (
        <button
          type="button"
          title="Expand sidebar"
          aria-label="Expand sidebar"
          onClick={showSidebar}
          className="group fixed bottom-0 left-0 top-0 z-40 hidden w-3 items-center justify-center md:flex"
        >
          <span className="h-12 w-1 rounded-full bg-transparent transition-colors group-hover:bg-[var(--primary)]/40" />
        </button>
      )}

      {/* Narrow: the drawer. */}
      <AnimatePresence>
        {mobileOpen ? (
          <div className="md:hidden">
            <motion.div
              key="backdrop"
              data-drawer-backdrop=""
              initial={{ opacity: 0 }}
              animate={{ opacity: 1 }}
              exit={{ opacity: 0 }}
              onClick={() => setMobileOpen(false)}
              className="fixed inset-0 z-40 bg-black/50 backdrop-blur-sm"
            />
            <motion.div
              key="drawer"
              data-drawer=""
              initial={{ x: -300 }}
              animate={{ x: 0 }}
              exit={{ x: -300 }}
              transition={{ type: "spring", stiffness: 320, damping: 36 }}
              className="fixed bottom-2 left-2 top-2 z-50 w-[280px] overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-2xl"
            >
              <WorkspaceSidebar
                mobileMenuOpen={mobileOpen}
                setMobileMenuOpen={setMobileOpen}
                dashboardMode={dashboardMode}
                onDashboardModeChange={updateDashboardMode}
              />
            </motion.div>
          </div>
        ) : null}
      </AnimatePresence>

      <main
        data-dashboard-main=""
        className={cn("min-h-0 min-w-0 flex-1 overflow-y-auto pb-20 md:overflow-hidden md:pb-0")}
      >
        {content}
      </main>

      {!isDesktopApp ? <MobileBottomNav /> : null}
    </div>
  );
}
