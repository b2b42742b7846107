"use client";

import { motion } from "motion/react";
import { useRouter } from "next/navigation";
import { loadRichTextEditor } from "@/web/editor";
import { Suspense, useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { getSupabase, isSupabaseConfigured } from "@/web/foundation/backend/supabase";
import { bootstrapWorkspaceForCurrentUser, getCurrentUser } from "@/web/foundation/data";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useUiStore } from "@/web/foundation/store/ui-store";
import { DashboardWorkspaceProvider, startWorkspaceLoad } from "@/web/foundation/workspace";
import { DashboardFrame } from "./DashboardFrame";
import {
  DASHBOARD_MODE_KEY,
  parseDashboardMode,
  parseSidebarWidth,
  readStored,
  SIDEBAR_DEFAULT_WIDTH,
  SIDEBAR_HIDDEN_KEY,
  SIDEBAR_WIDTH_KEY,
  writeStored,
  type DashboardMode,
} from "./layout-state";
import { getNavItemBySegment, NAV_ITEMS, type DashboardModule } from "./navigation";
import { RingSpinner } from "./page-kit";
import { authEventAction } from "./sign-in-gate";
import { useSidebarResize } from "./use-sidebar-resize";
import { WorkspaceGate } from "./WorkspaceGate";

function WaitingCard() {
  const { t } = useLanguage();
  return (
    <div className="flex min-h-[100dvh] w-full items-center justify-center p-6">
      <motion.div
        role="status"
        initial={{ opacity: 0, y: 8 }}
        animate={{ opacity: 1, y: 0 }}
        transition={{ duration: 0.3 }}
        className="flex w-full max-w-[448px] flex-col items-center gap-4 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-10 text-center shadow-lg"
      >
        <RingSpinner size={40} />
        <h2 className="text-lg font-bold text-[var(--text-primary)]">{t("dashboard.loading")}</h2>
        <p className="text-sm text-[var(--text-tertiary)]">{t("dashboard.loading.desc")}</p>
      </motion.div>
    </div>
  );
}

// Prefetching the route of every module downloads and reads the scripts of
// some twenty pages. Done at mount, it competes with the page being opened,
// for the connections to the site and for the script thread, while that
// page waits for its own scripts, the session and the workspace. So the
// prefetch is asked for once the opened page had time to settle: after the
// document's load event, a pause, and an idle moment of the browser.
const PREFETCH_PAUSE_MS = 1500;
const PREFETCH_IDLE_TIMEOUT_MS = 2000;

/** Runs `work` once the opened page has settled; the returned function cancels it. */
function afterTheOpenedPage(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let idle: number | undefined;
  const whenIdle = () => {
    if (typeof window.requestIdleCallback === "function") idle = window.requestIdleCallback(work, { timeout: PREFETCH_IDLE_TIMEOUT_MS });
    else work();
  };
  const pause = () => {
    timer = setTimeout(whenIdle, PREFETCH_PAUSE_MS);
  };
  if (document.readyState === "complete") pause();
  else window.addEventListener("load", pause, { once: true });
  return () => {
    window.removeEventListener("load", pause);
    clearTimeout(timer);
    if (idle !== undefined) window.cancelIdleCallback(idle);
  };
}

// These pages open an entry at once and show its fields in rich-text
// editors, whose modules are the largest part of their scripts. Those
// modules start loading at mount, while the session and the workspace are
// still on their way, instead of after the first snapshot, when the page
// itself first runs.
const OPENS_IN_EDITORS: ReadonlySet<DashboardModule> = new Set(["characters", "locations", "items", "lore"]);

function preloadEditorForRoute(pathname: string): void {
  const module = getNavItemBySegment(pathname.split("/").filter(Boolean)[1])?.id;
  if (!module || !OPENS_IN_EDITORS.has(module)) return;
  loadRichTextEditor().catch(() => {
    // The page loads the editor again when a field needs it, and reports a failure there.
  });
}

/**
 * The layout of every workspace route: keeps signed-out users out, starts
 * the account's bootstrap, mounts the workspace state and draws the frame.
 */
export function DashboardLayout({ children }: { children: ReactNode }) {
  const router = useRouter();
  const [mounted, setMounted] = useState(false);
  const [authorised, setAuthorised] = useState(false);
  const [sidebarWidth, setSidebarWidth] = useState(SIDEBAR_DEFAULT_WIDTH);
  const [dashboardMode, setDashboardMode] = useState<DashboardMode>("editor");
  const [isDesktopApp, setIsDesktopApp] = useState(false);
  const checkStarted = useRef(false);
  const isSidebarHidden = useUiStore((state) => state.isSidebarHidden);
  const setSidebarHidden = useUiStore((state) => state.setSidebarHidden);
  const mobileOpen = useUiStore((state) => state.mobileOpen);
  const setMobileOpen = useUiStore((state) => state.setMobileOpen);

  useEffect(() => {
    setMounted(true);
    preloadEditorForRoute(window.location.pathname);
    setIsDesktopApp(isDesktopHost());
    setSidebarWidth(parseSidebarWidth(readStored(SIDEBAR_WIDTH_KEY)));
    setSidebarHidden(readStored(SIDEBAR_HIDDEN_KEY) === "true");
    setDashboardMode(parseDashboardMode(readStored(DASHBOARD_MODE_KEY)));
    return afterTheOpenedPage(() => {
      for (const entry of NAV_ITEMS) router.prefetch(entry.href);
      router.prefetch("/login");
    });
    // Runs once per mount: the stored preferences are read when the layout appears.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The sign-in check. Only a definite "nobody is signed in" sends the
  // browser to the sign-in page. A failing lookup or bootstrap (the backend
  // is down, the desktop host is offline) keeps the frame: the workspace
  // state then shows its error or its offline copy, instead of bouncing
  // between the sign-in page and the dashboard, where the signed-in session
  // would send it straight back.
  useEffect(() => {
    if (checkStarted.current) return;
    checkStarted.current = true;
    let gone = false;
    void (async () => {
      const client = await getSupabase().catch(() => null);
      if (gone) return;
      if (isDesktopHost() ? !client : !isSupabaseConfigured) {
        setAuthorised(true);
        return;
      }
      let user;
      try {
        user = await getCurrentUser();
      } catch (error) {
        console.error("[Dashboard] Could not check the session:", error);
        if (!gone) setAuthorised(true);
        return;
      }
      if (gone) return;
      if (!user) {
        // The sign-in page brings the user back to the page they asked for.
        const here = `${window.location.pathname}${window.location.search}`;
        router.replace(`/login?${new URLSearchParams({ redirect: here }).toString()}`);
        return;
      }
      // The workspace's load starts now rather than when its provider has
      // mounted, a render later (an offline host shows its copy instead).
      if (navigator.onLine !== false) startWorkspaceLoad();
      setAuthorised(true);
      try {
        await bootstrapWorkspaceForCurrentUser();
      } catch (error) {
        console.error("[Dashboard] Workspace bootstrap failed:", error);
      }
    })();
    return () => {
      gone = true;
      checkStarted.current = false;
    };
  }, [router]);

  useEffect(() => {
    let gone = false;
    let unsubscribe: (() => void) | null = null;
    getSupabase().then(
      (client) => {
        if (gone || !client) return;
        const { data } = client.auth.onAuthStateChange((event, session) => {
          if (gone) return;
          const action = authEventAction(event, Boolean(session?.user));
          if (action === "authorise") setAuthorised(true);
          else if (action === "sign-in") {
            setAuthorised(false);
            router.replace("/login");
          }
        });
        unsubscribe = () => data.subscription.unsubscribe();
      },
      () => {
        if (!gone) router.replace("/login");
      },
    );
    return () => {
      gone = true;
      unsubscribe?.();
    };
  }, [router]);

  const updateDashboardMode = useCallback((mode: DashboardMode) => {
    setDashboardMode(mode);
    writeStored(DASHBOARD_MODE_KEY, mode);
  }, []);

  const hideSidebar = useCallback(() => {
    setSidebarHidden(true);
    writeStored(SIDEBAR_HIDDEN_KEY, "true");
  }, [setSidebarHidden]);

  const showSidebar = useCallback(() => {
    setSidebarHidden(false);
    writeStored(SIDEBAR_HIDDEN_KEY, "false");
  }, [setSidebarHidden]);

  const handleResizeMouseDown = useSidebarResize(sidebarWidth, setSidebarWidth);

  if (!mounted) return null;
  if (!authorised) return <WaitingCard />;

  return (
    <DashboardWorkspaceProvider>
      <WorkspaceGate>
        <Suspense fallback={null}>
          <DashboardFrame
            sidebarWidth={sidebarWidth}
            isSidebarHidden={isSidebarHidden}
            mobileOpen={mobileOpen}
            setMobileOpen={setMobileOpen}
            hideSidebar={hideSidebar}
            showSidebar={showSidebar}
            handleResizeMouseDown={handleResizeMouseDown}
            dashboardMode={dashboardMode}
            updateDashboardMode={updateDashboardMode}
            isDesktopApp={isDesktopApp}
          >
            {children}
          </DashboardFrame>
        </Suspense>
      </WorkspaceGate>
    </DashboardWorkspaceProvider>
  );
}
