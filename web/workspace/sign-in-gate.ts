// How the dashboard answers the backend's authentication events.

export type AuthEventAction = "authorise" | "sign-in" | "none";

// Events that report on the session without saying someone left.
const SESSION_REPORTS = new Set(["INITIAL_SESSION", "TOKEN_REFRESHED", "TOKEN_REFRESH_FAILED"]);

/**
 * "authorise" keeps the dashboard open, "sign-in" sends the browser to the
 * sign-in page. A session report without a user changes nothing (the sign-in
 * check decides); a sign-out always leaves; any other event leaves only when
 * it carries no user.
 */
export function authEventAction(event: string, hasUser: boolean): AuthEventAction {
  if (event === "SIGNED_OUT") return "sign-in";
  if (SESSION_REPORTS.has(event)) return hasUser ? "authorise" : "none";
  return hasUser ? "authorise" : "sign-in";
}
