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
export function createWorkspaceLoader(host: LoaderHost, options: { publicOnly: boolean }) {
  let publicHeld = options.publicOnly;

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

  async function load(projectId: string | null | undefined, opts: LoadOptions = {}, origin: LoadOrigin = "page"): Promise<void> {
    const fromProvider = origin === "provider";
    if (fromProvider && publicHeld) return;
    const began = host.beginLoad?.();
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
        const snapshot = await host.getWorkspaceSnapshot(projectId);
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

  return {
    load,
    switchProject,
    holdsPublic: () => publicHeld,
  };
}
