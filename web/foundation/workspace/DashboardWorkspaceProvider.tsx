"use client";

import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { getSupabase, supabaseClient } from "../backend/supabase";
import * as data from "../data";
import type { WorkspaceSnapshot } from "../data";
import { useLanguage } from "../language/LanguageProvider";
import {
  cacheWorkspaceSnapshot,
  enqueueSyncAction,
  getSyncStatus,
  processSyncQueue,
  readCachedWorkspaceSnapshot,
  setOffline,
  subscribeSyncStatus,
} from "../offline";
import { offlineDeps } from "../offline";

import { readStoredProjectId, readStoredProjectIdFromLocalStorage, storeProjectId } from "./active-project-id";
import { createChapterOperations } from "./chapters-slice";
import { DashboardWorkspaceContext, type DashboardWorkspaceValue } from "./context";
import { createElementOperations } from "./elements-slice";
import type { LoadOptions, ReceivedInvitation, WorkspaceEnvironment } from "./environment";
import { createFileOperations } from "./files-slice";
import { createInvitationOperations } from "./invitations-slice";
import { keepUnchanged } from "./keep-unchanged";
import { keepNewerLocalChanges, noteLocalChanges, type LocalChanges } from "./local-changes";
import { takeStartedLoad } from "./early-load";
import { createWorkspaceLoader } from "./loader";
import { createProjectOperations } from "./projects-slice";

// Authentication events that say nothing about who is signed in.
const IGNORED_AUTH_EVENTS = new Set(["TOKEN_REFRESH_FAILED", "TOKEN_REFRESHED", "INITIAL_SESSION"]);

export interface DashboardWorkspaceProviderProps {
  children: ReactNode;
  /**
   * Set by the public project page: the provider then loads that public
   * project at mount and never replaces it with a load of its own.
   */
  publicProjectId?: string | null;
}

function invitationRows(rows: Record<string, unknown>[]): ReceivedInvitation[] {
  return rows.map((row) => {
    const project = row.projects as { title?: string | null } | null | undefined;
    const inviter = row.profiles as { name?: string | null } | null | undefined;
    return {
      ...(row as unknown as ReceivedInvitation),
      project: { title: project?.title ?? null },
      inviter: { name: inviter?.name ?? null },
    };
  });
}

export function DashboardWorkspaceProvider({ children, publicProjectId = null }: DashboardWorkspaceProviderProps) {
  const { t } = useLanguage();
  const [workspace, setWorkspaceState] = useState<WorkspaceSnapshot | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [isOffline, setIsOffline] = useState(() => typeof navigator !== "undefined" && navigator.onLine === false);
  const [sharedSyncing, setSharedSyncing] = useState(() => getSyncStatus().isSyncing);
  const [operationsRunning, setOperationsRunning] = useState(0);
  const [isPublicGuest, setIsPublicGuest] = useState(false);
  const [receivedInvitations, setReceivedInvitations] = useState<ReceivedInvitation[]>([]);
  const [selectedCharacterId, setSelectedCharacterId] = useState<string | null>(null);

  // Operations read and change the latest snapshot synchronously through
  // this reference, so two operations that overlap both see each other's
  // results instead of the snapshot of the render they started in.
  const workspaceRef = useRef<WorkspaceSnapshot | null>(null);
  const offlineRef = useRef(isOffline);
  const tRef = useRef(t);
  tRef.current = t;

  // A counter that orders local changes and load starts (see local-changes).
  const seqRef = useRef(0);
  const localChangesRef = useRef<LocalChanges>(new Map());

  const setWorkspace = useCallback((next: WorkspaceSnapshot | null) => {
    workspaceRef.current = next;
    setWorkspaceState(next);
  }, []);

  const applyLoaded = useCallback(
    (loaded: WorkspaceSnapshot | null, loadBegan?: number) => {
      const next = loadBegan === undefined ? loaded : keepNewerLocalChanges(loaded, workspaceRef.current, loadBegan, localChangesRef.current);
      setWorkspace(keepUnchanged(next, workspaceRef.current));
    },
    [setWorkspace],
  );

  const setOfflineState = useCallback((value: boolean) => {
    offlineRef.current = value;
    setIsOffline(value);
  }, []);

  const loader = useMemo(
    () =>
      createWorkspaceLoader(
        {
          getWorkspaceSnapshot: data.getWorkspaceSnapshot,
          getPublicWorkspaceSnapshot: data.getPublicWorkspaceSnapshot,
          getCurrentUser: data.getCurrentUser,
          readCachedWorkspaceSnapshot,
          isDesktopHost: () => offlineDeps().isDesktopHost(),
          isBrowserOnline: () => offlineDeps().isBrowserOnline(),
          current: () => workspaceRef.current,
          setWorkspace: applyLoaded,
          beginLoad: () => ++seqRef.current,
          setLoading,
          setError,
          setPublicGuest: setIsPublicGuest,
          storeActiveProjectId: storeProjectId,
        },
        { publicOnly: !!publicProjectId },
      ),
    // The loader keeps the public-view guard for the provider's lifetime.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );

  const operations = useMemo(() => {
    const env: WorkspaceEnvironment = {
      services: data,
      snapshot: () => workspaceRef.current,
      update: (change) => {
        const current = workspaceRef.current;
        if (!current) return;
        const next = change(current);
        noteLocalChanges(current, next, ++seqRef.current, localChangesRef.current);
        setWorkspace(next);
      },
      offlineMode: () => offlineDeps().isDesktopHost() && offlineRef.current,
      track: async (work) => {
        setOperationsRunning((n) => n + 1);
        try {
          return await work();
        } finally {
          setOperationsRunning((n) => n - 1);
        }
      },
      enqueue: (action, payload) => enqueueSyncAction(action, payload, workspaceRef.current?.user?.id),
      cacheSnapshot: (snapshot) =>
        cacheWorkspaceSnapshot(snapshot).catch((cacheError) => console.error("Failed to cache workspace snapshot:", cacheError)),
      t: (key) => tRef.current(key),
      now: () => offlineDeps().now(),
      randomId: () => offlineDeps().randomId(),
      reload: (projectId, options) => loader.load(projectId, options, "page"),
      selectCharacter: setSelectedCharacterId,
      storeActiveProjectId: storeProjectId,
      later: (ms, run) => {
        setTimeout(run, ms);
      },
      client: () => supabaseClient,
      setInvitations: setReceivedInvitations,
    };
    const elements = createElementOperations(env);
    return {
      ...createChapterOperations(env),
      ...elements,
      ...createFileOperations(env, elements),
      ...createProjectOperations(env),
      ...createInvitationOperations(env),
    };
  }, [loader, setWorkspace]);

  const refreshWorkspace = useCallback(
    (projectId?: string | null, options?: LoadOptions) => loader.load(projectId, options, "page"),
    [loader],
  );

  const switchProject = useCallback(
    (projectId: string) => loader.switchProject(projectId, offlineDeps().isDesktopHost() && offlineRef.current),
    [loader],
  );

  // After a queue pass that did not fail, the provider reloads quietly so
  // that the replayed changes come back with the backend's values. A pass
  // that replayed nothing changed nothing: a load of the same project still
  // under way (the mount load) serves as that refresh.
  const replayThenRefresh = useCallback(() => {
    processSyncQueue()
      .then((replayed) =>
        loader.load(readStoredProjectId() ?? workspaceRef.current?.activeProject?.id ?? null, { silent: true }, "provider", replayed === 0),
      )
      .catch(() => {
        // The queue has logged what failed; the page keeps its snapshot.
      });
  }, [loader]);

  // Mount: the first load, the auth subscription, the network events.
  useEffect(() => {
    if (publicProjectId) void loader.load(publicProjectId, { isPublic: true }, "page");
    else {
      // The mount load takes over the load that the dashboard layout
      // started a render earlier, when there is one for the same project.
      const stored = readStoredProjectId();
      const started = takeStartedLoad(stored);
      if (started) loader.adopt(stored, started);
      void loader.load(stored, {}, "provider", true);
    }

    let unsubscribeAuth: (() => void) | null = null;
    let disposed = false;
    void getSupabase().then((client) => {
      if (!client || disposed) return;
      const { data: subscription } = client.auth.onAuthStateChange((event, session) => {
        if (IGNORED_AUTH_EVENTS.has(event)) return;
        if (!session?.user) {
          // A public project stays on screen when a visitor signs out.
          if (loader.holdsPublic()) return;
          setWorkspace(null);
          setSelectedCharacterId(null);
          setLoading(false);
          return;
        }
        // The client calls this listener while it holds its own session
        // lock; work that asks the client for the session inside it would
        // wait for that lock forever, so everything below starts afterwards.
        const loadIfEmpty = () => {
          if (!workspaceRef.current) void loader.load(readStoredProjectIdFromLocalStorage(), { silent: true }, "provider");
        };
        if (event === "SIGNED_IN" && offlineDeps().isDesktopHost()) {
          // Queued changes replay only while their own user is signed in,
          // so a sign-in is the moment that user's waiting changes can go.
          setTimeout(() => {
            processSyncQueue().then(
              (replayed) => {
                if (replayed > 0 && workspaceRef.current) {
                  void loader.load(workspaceRef.current.activeProject?.id ?? null, { silent: true }, "provider");
                } else loadIfEmpty();
              },
              loadIfEmpty,
            );
          }, 0);
          return;
        }
        if (event === "SIGNED_IN" || event === "USER_UPDATED") setTimeout(loadIfEmpty, 0);
      });
      unsubscribeAuth = () => subscription.subscription.unsubscribe();
    });

    const unsubscribeStatus = subscribeSyncStatus((status) => {
      setSharedSyncing(status.isSyncing);
      setOfflineState(status.isOffline);
    });
    const onOnline = () => {
      setOffline(false);
      setOfflineState(false);
      replayThenRefresh();
    };
    const onOffline = () => {
      setOffline(true);
      setOfflineState(true);
    };
    window.addEventListener("online", onOnline);
    window.addEventListener("offline", onOffline);
    const online = offlineDeps().isBrowserOnline();
    setOffline(!online);
    setOfflineState(!online);
    if (online) replayThenRefresh();

    return () => {
      disposed = true;
      unsubscribeAuth?.();
      unsubscribeStatus();
      window.removeEventListener("online", onOnline);
      window.removeEventListener("offline", onOffline);
    };
    // Mount and unmount only.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const activeProjectId = workspace?.activeProject?.id ?? null;

  useEffect(() => {
    if (activeProjectId && !isPublicGuest) storeProjectId(activeProjectId);
  }, [activeProjectId, isPublicGuest]);

  useEffect(() => {
    if (!workspace || !offlineDeps().isDesktopHost()) return;
    cacheWorkspaceSnapshot(workspace).catch((cacheError) => console.error("Failed to cache workspace snapshot:", cacheError));
  }, [workspace]);

  const email = workspace?.user?.email ?? null;
  useEffect(() => {
    const client = supabaseClient;
    if (!email || !client) return;
    let cancelled = false;
    void client
      .from("project_invitations")
      .select("*, projects!inner(title), profiles(name)")
      .eq("email", email)
      .eq("status", "pending")
      .then(({ data: rows, error: readError }) => {
        if (cancelled || readError || !rows) return;
        // No invitations, as before, keep the same list: a new empty one
        // would draw every page of the workspace again for nothing.
        setReceivedInvitations((current) =>
          current.length === 0 && rows.length === 0 ? current : invitationRows(rows as Record<string, unknown>[]),
        );
      });
    return () => {
      cancelled = true;
    };
  }, [email]);

  const worldElements = workspace?.worldElements;
  const characters = useMemo(() => (worldElements ?? []).filter((e) => e.type === "character"), [worldElements]);

  useEffect(() => {
    if (characters.length === 0) {
      if (selectedCharacterId !== null) setSelectedCharacterId(null);
    } else if (!selectedCharacterId) {
      setSelectedCharacterId(characters[0].id);
    }
  }, [characters, selectedCharacterId]);
  // What the effect above is about to store, offered from the render that
  // brought the characters: the pages see the selection at once, and the
  // effect's update changes nothing they read, so they are not drawn again.
  const shownSelectedCharacterId = characters.length === 0 ? null : (selectedCharacterId ?? characters[0].id);

  const value = useMemo<DashboardWorkspaceValue>(() => {
    const allFiles = workspace?.files ?? [];
    return {
      workspace,
      loading,
      error,
      isOffline,
      isSyncing: sharedSyncing || operationsRunning > 0,
      refreshWorkspace,
      switchProject,
      projects: workspace?.projects ?? [],
      activeProjectId,
      activeProjectTitle: workspace?.activeProject?.title ?? null,
      activeRole: workspace?.activeRole ?? "viewer",
      profile: workspace?.profile ?? null,
      chapters: workspace?.chapters ?? [],
      worldElements: workspace?.worldElements ?? [],
      files: activeProjectId ? allFiles.filter((file) => file.project_id === activeProjectId) : allFiles,
      characters,
      receivedInvitations,
      acceptInvitation: operations.acceptInvitation,
      declineInvitation: operations.declineInvitation,
      isPublicGuest,
      selectedCharacterId: shownSelectedCharacterId,
      setSelectedCharacterId,
      createChapterRecord: operations.createChapterRecord,
      saveChapterRecord: operations.saveChapterRecord,
      deleteChapterRecord: operations.deleteChapterRecord,
      uploadFileRecord: operations.uploadFileRecord,
      deleteFileRecord: operations.deleteFileRecord,
      createWorldElementRecord: operations.createWorldElementRecord,
      saveWorldElementRecord: operations.saveWorldElementRecord,
      deleteWorldElementRecord: operations.deleteWorldElementRecord,
      uploadCharacterImageRecord: operations.uploadCharacterImageRecord,
      removeCharacterImageRecord: operations.removeCharacterImageRecord,
      createProjectRecord: operations.createProjectRecord,
      deleteProjectRecord: operations.deleteProjectRecord,
      saveActiveProjectRecord: operations.saveActiveProjectRecord,
      saveProfileRecord: operations.saveProfileRecord,
      createQuickIdea: operations.createQuickIdea,
      reorderChapters: operations.reorderChapters,
      reorderWorldElements: operations.reorderWorldElements,
    };
  }, [
    workspace,
    loading,
    error,
    isOffline,
    sharedSyncing,
    operationsRunning,
    refreshWorkspace,
    switchProject,
    activeProjectId,
    characters,
    receivedInvitations,
    operations,
    isPublicGuest,
    shownSelectedCharacterId,
  ]);

  return <DashboardWorkspaceContext.Provider value={value}>{children}</DashboardWorkspaceContext.Provider>;
}
