import * as data from "../data";
import type { WorkspaceSnapshot } from "../data";
import type { SyncAction } from "../offline";
import type { SupabaseClient } from "@supabase/supabase-js";

/** The data services the record operations call; tests hand in fakes. */
export type WorkspaceServices = Pick<
  typeof data,
  | "createChapter"
  | "updateChapterContent"
  | "deleteChapter"
  | "reorderChapters"
  | "createWorldElement"
  | "updateWorldElement"
  | "deleteWorldElement"
  | "reorderWorldElements"
  | "createProject"
  | "deleteProject"
  | "updateProject"
  | "updateWorkspaceProfile"
  | "uploadWorkspaceFile"
  | "uploadCharacterImage"
  | "deleteWorkspaceFile"
>;

export interface LoadOptions {
  silent?: boolean;
  isPublic?: boolean;
}

/**
 * What the record operations see of the provider. Each slice of operations
 * is built from this object alone, so the slices can be exercised without
 * React, and the provider stays a thin shell around them.
 */
export interface WorkspaceEnvironment {
  services: WorkspaceServices;
  /** The latest snapshot, read at the moment of the call. */
  snapshot(): WorkspaceSnapshot | null;
  /** Applies a change to the latest snapshot (nothing happens while none is loaded). */
  update(change: (snapshot: WorkspaceSnapshot) => WorkspaceSnapshot): void;
  /** Inside the desktop host with the network gone: changes are made locally and queued. */
  offlineMode(): boolean;
  /** Runs online work with `isSyncing` raised for its duration. */
  track<T>(work: () => Promise<T>): Promise<T>;
  enqueue(action: SyncAction, payload: Record<string, unknown>): Promise<void>;
  cacheSnapshot(snapshot: WorkspaceSnapshot): Promise<void>;
  t(key: string): string;
  now(): number;
  randomId(): string;
  reload(projectId?: string | null, options?: LoadOptions): Promise<void>;
  selectCharacter(id: string | null): void;
  storeActiveProjectId(id: string): void;
  later(ms: number, run: () => void): void;
  /** The backend client once one exists (invitations talk to it directly). */
  client(): SupabaseClient | null;
  setInvitations(change: (list: ReceivedInvitation[]) => ReceivedInvitation[]): void;
}

export interface ReceivedInvitation {
  id: string;
  project_id: string;
  inviter_id: string | null;
  email: string;
  role: string;
  status: string;
  created_at?: string;
  project: { title: string | null };
  inviter: { name: string | null };
  [column: string]: unknown;
}

export const NO_ACTIVE_PROJECT = "No active project available.";

export function requireActiveProjectId(env: WorkspaceEnvironment): string {
  const id = env.snapshot()?.activeProject?.id;
  if (!id) throw new Error(NO_ACTIVE_PROJECT);
  return id;
}

export function isoAt(env: WorkspaceEnvironment): string {
  return new Date(env.now()).toISOString();
}
