// What the invite page shows for a token: the decision without React, so
// that every path (no token, no backend, signed out, refused, joined) can be
// walked through with stand-ins.

/** The invite page's own English texts, the same in every interface language. */
export const INVITE_TEXTS = {
  loadingTitle: "Joining Project Workspace",
  loadingText: "Syncing credentials and configuring collaboration access...",
  authTitle: "Authentication Required",
  authText: "To accept this collaboration invitation and link your account, please log in or register.",
  authButton: "Log In to Join",
  successTitle: "Successfully Joined!",
  successText: "Redirecting to your project dashboard...",
  errorTitle: "Invalid or Expired Link",
  errorText: "This invitation link may have been disabled, expired, or revoked by the project owner.",
  errorButton: "Return to Dashboard",
} as const;

export type InviteView = "loading" | "auth" | "success" | "error";

/** How long "Successfully Joined!" stays before the dashboard opens. */
export const JOINED_REDIRECT_MS = 1500;

export interface InviteFlowDeps {
  /** The backend client's pieces the page uses; null when there is no client. */
  client(): Promise<{
    hasSession(): Promise<boolean>;
    acceptInviteLink(token: string): Promise<{ data: unknown; error: unknown }>;
  } | null>;
}

/**
 * Resolves a token to the view that ends the loading card. A missing token
 * is an error before anything is asked of the backend; every failure looks
 * the same to the visitor, since the reason (unknown, disabled, revoked)
 * is the owner's business.
 */
export async function resolveInvite(token: string | null, deps: InviteFlowDeps): Promise<Exclude<InviteView, "loading">> {
  if (!token) return "error";
  try {
    const client = await deps.client();
    if (!client) return "error";
    if (!(await client.hasSession())) return "auth";
    const { data, error } = await client.acceptInviteLink(token);
    return !error && data ? "success" : "error";
  } catch {
    return "error";
  }
}

/** The sign-in address that comes back to this link; the token goes as it is. */
export function signInForInvite(token: string): string {
  return `/login?redirect=/invite?token=${token}`;
}
