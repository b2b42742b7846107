// Where the sign-in page continues to. The `redirect` parameter comes from
// the address, so anyone can craft it; it is followed only when it names a
// page of this same site.

export const DEFAULT_SIGN_IN_TARGET = "/dashboard";

/**
 * The path (with query and fragment) to go to after sign-in. A prefix check
 * ("starts with / but not //") is not enough: browsers read "/\evil.example"
 * as "//evil.example", and tabs or new lines inside the value are dropped
 * before the address is resolved. The value is therefore resolved exactly as
 * the browser would resolve it against this page's origin and kept only when
 * the result stays on that origin.
 */
export function signInTarget(redirect: string | null | undefined, origin: string): string {
  if (!redirect || !redirect.startsWith("/") || redirect.startsWith("//")) return DEFAULT_SIGN_IN_TARGET;
  let resolved: URL;
  try {
    resolved = new URL(redirect, origin);
  } catch {
    return DEFAULT_SIGN_IN_TARGET;
  }
  if (resolved.origin !== new URL(origin).origin) return DEFAULT_SIGN_IN_TARGET;
  return `${resolved.pathname}${resolved.search}${resolved.hash}`;
}
