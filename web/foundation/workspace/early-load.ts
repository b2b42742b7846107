import { getWorkspaceSnapshot, type WorkspaceSnapshot } from "../data";
import { readStoredProjectId } from "./active-project-id";

// The workspace's rows are the longest wait of a workspace page. The
// dashboard layout knows that a workspace will be loaded as soon as its
// sign-in check starts, a render before the provider that loads it mounts:
// it starts that load here, and the provider's mount load takes it over
// instead of asking for the same rows once more.

/** How long a load started early waits to be taken over; a later mount loads afresh. */
const EARLY_LOAD_MAX_AGE_MS = 5000;

interface EarlyLoad {
  projectId: string | null;
  startedAt: number;
  snapshot: Promise<WorkspaceSnapshot | null>;
}

let early: EarlyLoad | null = null;

/**
 * Starts the load of the signed-in user's workspace, of the project stored
 * as active, for the provider about to mount. The load settles on its own;
 * its failure is the taker's (nobody signed in gives null).
 */
export function startWorkspaceLoad(load: (projectId: string | null) => Promise<WorkspaceSnapshot | null> = getWorkspaceSnapshot): void {
  const projectId = readStoredProjectId();
  const snapshot = load(projectId);
  snapshot.catch(() => {
    // Reported to the provider that takes the load over.
  });
  early = { projectId, startedAt: Date.now(), snapshot };
}

/**
 * The load started early for `projectId`, once: null when none was started
 * for that project, or when it was started too long ago to stand for a
 * load asked for now.
 */
export function takeStartedLoad(projectId: string | null | undefined): Promise<WorkspaceSnapshot | null> | null {
  const taken = early;
  early = null;
  if (!taken || taken.projectId !== (projectId ?? null)) return null;
  return Date.now() - taken.startedAt <= EARLY_LOAD_MAX_AGE_MS ? taken.snapshot : null;
}
