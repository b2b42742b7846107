import type { User } from "@supabase/supabase-js";
import type { WorkspaceSnapshot } from "../data";
import type { LoadOptions } from "./environment";

export const PUBLIC_PROJECT_NOT_FOUND = "Public project not found.";
export const UNABLE_TO_LOAD = "Unable to load workspace.";

/** Who asked for a load: the page itself, or the provider on its own (mount, after a queue pass, on sign-in). */
export type LoadOrigin = "page" | "provider";

export interface LoaderHost {
  getWorkspaceSnapshot(projectId?: string | null): Promise<WorkspaceSnapshot | null>;
  getPublicWorkspaceSnapshot(projectId: string): Promise<WorkspaceSnapshot | null>;
  getCurrentUser(): Promise<User | null>;
  readCachedWorkspaceSnapshot(userId: string, projectId?: string | null): Promise<WorkspaceSnapshot | null>;
  isDesktopHost(): boolean;
  isBrowserOnline(): boolean;
  current(): WorkspaceSnapshot | null;
  /**
   * Applies a snapshot. A loaded snapshot comes with the moment its load
   * began (from `beginLoad`), so that newer local changes can be kept.
   */
  setWorkspace(snapshot: WorkspaceSnapshot | null, loadBegan?: number): void;
  /** Marks the start of a load; the value goes back with its result. */
  beginLoad?(): number;
  setLoading(value: boolean): void;
  setError(value: string | null): void;
  setPublicGuest(value: boolean): void;
  storeActiveProjectId(id: string): void;
}

function messageOf(error: unknown): string {
  const message = error && typeof error === "object" ? (error as { message?: unknown }).message : undefined;
  return typeof message === "string" && message ? message : UNABLE_TO_LOAD;
}

/**
 * Loading and switching the workspace. Loads never throw: a failure becomes
 * the error text, or, inside the host, the offline copy.
 *
 * A public project page's view is protected against the provider's own
 * loads: once the page asked for a public snapshot (or was mounted for one),
 * only the page's own loads may replace or clear it, whichever finishes
 * last. Without this, the mount load of a signed-in visitor would replace
 * the public project with the visitor's own workspace.
 */
interface SnapshotRequest {
  projectId: string | null;
  /** When the request began, in the order of `beginLoad`. */
  began: number | undefined;
  snapshot: Promise<WorkspaceSnapshot | null>;
}

export function createWorkspaceLoader(host: LoaderHost, options: { publicOnly: boolean }) {
  let publicHeld = options.publicOnly;
  // The snapshot request under way, which a load that may join one (see
  // `load`) takes over instead of asking the backend for the same rows again.
  let running: SnapshotRequest | null = null;

  function track(entry: SnapshotRequest): void {
    running = entry;
    const done = () => {
      if (running === entry) running = null;
    };
    entry.snapshot.then(done, done);
  }

  function requestSnapshot(projectId: string | null | undefined, began: number | undefined, join: boolean) {
    const key = projectId ?? null;
    if (join && running && running.projectId === key) return running;
    const entry = { projectId: key, began, snapshot: host.getWorkspaceSnapshot(projectId) };
    track(entry);
    return entry;
  }

  async function offlineCopy(projectId: string | null | undefined): Promise<WorkspaceSnapshot | null> {
    if (!host.isDesktopHost()) return null;
    try {
      const user = host.current()?.user ?? (await host.getCurrentUser());
      if (!user) return null;
      return await host.readCachedWorkspaceSnapshot(user.id, projectId);
    } catch {
      return null;
    }
  }

  /**
   * With `join`, a load of the project whose snapshot request is still under
   * way takes that request's result (and its start, so that local changes
   * made since are kept) instead of making one of its own: the provider's
   * refresh after a queue pass that replayed nothing would read exactly the
   * rows its mount load is reading.
   */
  async function load(projectId: string | null | undefined, opts: LoadOptions = {}, origin: LoadOrigin = "page", join = false): Promise<void> {
    const fromProvider = origin === "provider";
    if (fromProvider && publicHeld) return;
    let began = host.beginLoad?.();
    const stale = () => fromProvider && publicHeld;
    if (!opts.silent) host.setLoading(true);
    host.setError(null);
    try {
      if (opts.isPublic && projectId) {
        publicHeld = true;
        try {
          const snapshot = await host.getPublicWorkspaceSnapshot(projectId);
          if (!snapshot) throw new Error(PUBLIC_PROJECT_NOT_FOUND);
          host.setWorkspace(snapshot);
          host.setPublicGuest(true);
        } catch (error) {
          // A public page never falls back to an offline copy: that copy is
          // the visitor's own workspace, not the project they opened.
          host.setWorkspace(null);
          host.setError(error instanceof Error && error.message ? error.message : PUBLIC_PROJECT_NOT_FOUND);
        }
        return;
      }
      if (!fromProvider) publicHeld = false;
      host.setPublicGuest(false);
      try {
        if (host.isDesktopHost() && !host.isBrowserOnline()) {
          const copy = await offlineCopy(projectId);
          if (copy) {
            if (!stale()) host.setWorkspace(copy, began);
            return;
          }
        }
        const request = requestSnapshot(projectId, began, join);
        began = request.began;
        const snapshot = await request.snapshot;
        if (!stale()) host.setWorkspace(snapshot, began);
      } catch (error) {
        const copy = await offlineCopy(projectId);
        if (stale()) return;
        if (copy) host.setWorkspace(copy, began);
        else host.setError(messageOf(error));
      }
    } finally {
      if (!opts.silent) host.setLoading(false);
    }
  }

  async function switchProject(projectId: string, offlineMode: boolean): Promise<void> {
    host.storeActiveProjectId(projectId);
    if (!offlineMode) {
      await load(projectId, { silent: false }, "page");
      return;
    }
    const copy = await offlineCopy(projectId);
    if (copy) {
      host.setWorkspace(copy);
      return;
    }
    const current = host.current();
    if (!current) return;
    const project = current.projects.find((p) => p.id === projectId) ?? null;
    host.setWorkspace({
      ...current,
      activeProject: project,
      activeRole: project && current.user && project.user_id === current.user.id ? "owner" : undefined,
      chapters: [],
      worldElements: [],
    });
  }

  /** Makes a snapshot request started elsewhere the one under way, for loads that may join it. */
  function adopt(projectId: string | null | undefined, snapshot: Promise<WorkspaceSnapshot | null>): void {
    track({ projectId: projectId ?? null, began: host.beginLoad?.(), snapshot });
  }

  return {
    load,
    adopt,
    switchProject,
    holdsPublic: () => publicHeld,
  };
}
