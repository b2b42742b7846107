"use client";

import { Menu } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useState } from "react";
import { useUiStore } from "@/web/foundation/store/ui-store";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PresentationView } from "@/web/presentation";
import { MobileBottomNav, WorkspaceSidebar, type DashboardMode } from "@/web/workspace";
import { FullScreenSpinner } from "./FullScreenSpinner";
import { publicModulePage } from "./public-modules";
import { PUBLIC_TEXTS, publicDisplayMode } from "./public-view";

/**
 * The loaded public project: the guest sidebar in its column (a drawer on
 * narrow windows), and either the presentation or the page of `module`.
 * The drawer's open flag is the interface-flag store's, the same one the
 * page kit's menu button sets.
 */
export function PublicWorkspace({ module }: { module: string | null }) {
  const { workspace, loading, error } = useDashboardWorkspace();
  const publicRole = workspace?.activeProject?.public_role;
  const [mode, setMode] = useState<DashboardMode>("view");
  useEffect(() => {
    if (workspace?.activeProject) setMode(publicDisplayMode(publicRole));
  }, [workspace?.activeProject, publicRole]);
  const mobileOpen = useUiStore((state) => state.mobileOpen);
  const setMobileOpen = useUiStore((state) => state.setMobileOpen);

  if (error) {
    return (
      <div data-public-error="" className="flex min-h-[100dvh] items-center justify-center bg-[var(--background-app)] p-6">
        <p className="text-base font-bold text-[var(--text-primary)]">{error}</p>
      </div>
    );
  }
  if (loading || !workspace) return <FullScreenSpinner text={PUBLIC_TEXTS.loading} />;

  const Page = publicModulePage(module);
  return (
    <div data-public-project="" data-mode={mode} className="flex h-[100dvh] w-full overflow-hidden bg-[var(--background-app)]">
      <aside className="hidden w-64 shrink-0 border-r border-[var(--border-ui)] bg-[var(--background-surface)] md:block">
        <WorkspaceSidebar mobileMenuOpen={mobileOpen} setMobileMenuOpen={setMobileOpen} dashboardMode={mode} onDashboardModeChange={setMode} />
      </aside>

      <AnimatePresence>
        {mobileOpen ? (
          <div className="md:hidden">
            <motion.div
              key="backdrop"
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
              transition={{ type: "spring", damping: 25, stiffness: 220 }}
              className="fixed bottom-0 left-0 top-0 z-50 w-72 overflow-hidden border-r border-[var(--border-ui)] bg-[var(--background-surface)] shadow-2xl"
            >
              <WorkspaceSidebar mobileMenuOpen={mobileOpen} setMobileMenuOpen={setMobileOpen} dashboardMode={mode} onDashboardModeChange={setMode} />
            </motion.div>
          </div>
        ) : null}
      </AnimatePresence>

      <main data-public-content="" className="relative min-h-0 min-w-0 flex-1 overflow-y-auto pb-20 md:pb-0">
        {mode === "editor" ? (
          <button
            type="button"
            aria-label={PUBLIC_TEXTS.openMenu}
            onClick={() => setMobileOpen(true)}
            className="absolute left-3 top-3 z-30 flex h-9 w-9 items-center justify-center rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] text-[var(--text-secondary)] md:hidden"
          >
            <Menu className="h-4 w-4" aria-hidden="true" />
          </button>
        ) : null}
        {mode === "view" ? <PresentationView /> : <Page />}
      </main>

      <MobileBottomNav />
    </div>
  );
}
