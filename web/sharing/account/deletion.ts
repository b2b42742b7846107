// Deleting the signed-in account: the phrase check and the request to the
// backend function, with everything they touch passed in so that the rules
// are checked without a browser or a backend.

export const CONFIRMATION_PHRASE = "delete my account";

export const NO_CONNECTION = "Could not connect to the server.";
export const SESSION_EXPIRED = "Your session has expired. Please log in again.";
export const CONFIGURATION_ERROR = "Server configuration error.";
export const DELETION_FAILED = "Account deletion failed. Please contact support.";
export const UNEXPECTED_ERROR = "An unexpected error occurred.";

/** Case does not matter, blanks do: " delete my account" never matches. */
export function phraseMatches(typed: string): boolean {
  return typed.toLowerCase() === CONFIRMATION_PHRASE;
}

export interface DeletionClient {
  getAccessToken(): Promise<string | null>;
  /** Ends the session on this device only. */
  signOutLocally(): Promise<void>;
  /**
   * Drops the session the client holds in memory without asking the server;
   * used once the stored session is forgotten, when signing out failed.
   */
  dropSession(): Promise<void>;
}

export interface DeletionDeps {
  client: DeletionClient | null;
  backendOrigin: string;
  fetch: typeof fetch;
  /**
   * Forgets what this device keeps of the account (the stored session and
   * the desktop host's offline copy); must not throw.
   */
  forgetLocally(): Promise<void>;
}

export type DeletionOutcome = { ok: true } | { ok: false; error: string };

function messageOf(error: unknown): string {
  const message = error && typeof error === "object" ? (error as { message?: unknown }).message : undefined;
  return typeof message === "string" && message ? message : UNEXPECTED_ERROR;
}

/**
 * Asks the backend to delete the account, then signs out on this device.
 *
 * Once the backend has answered success the account no longer exists, so
 * nothing after that point may turn the outcome into a failure: a sign-out
 * that fails (the session it would end is already gone on the server) still
 * leaves the device without the session and without the offline copy, and
 * the page shows the account as deleted.
 */
export async function deleteAccount(deps: DeletionDeps): Promise<DeletionOutcome> {
  const client = deps.client;
  if (!client) return { ok: false, error: NO_CONNECTION };
  try {
    const token = await client.getAccessToken();
    if (!token) throw new Error(SESSION_EXPIRED);
    if (!deps.backendOrigin) throw new Error(CONFIGURATION_ERROR);
    const response = await deps.fetch(`${deps.backendOrigin.replace(/\/+$/, "")}/functions/v1/delete-account`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    });
    const answer = (await response.json()) as { success?: unknown; error?: unknown } | null;
    if (!response.ok || answer?.success !== true) {
      const error = answer?.error;
      throw new Error(typeof error === "string" && error ? error : DELETION_FAILED);
    }
  } catch (error) {
    return { ok: false, error: messageOf(error) };
  }
  let signedOut = true;
  try {
    await client.signOutLocally();
  } catch (error) {
    signedOut = false;
    console.error("Sign-out after account deletion failed:", error);
  }
  await deps.forgetLocally();
  // A failed sign-out leaves the session in the client's memory: the page
  // would still act as signed in until it is reloaded.
  if (!signedOut) {
    try {
      await client.dropSession();
    } catch (error) {
      console.error("Could not drop the session after account deletion:", error);
    }
  }
  return { ok: true };
}
