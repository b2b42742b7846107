/**
 * The active project id survives reloads in two places: a cookie (which a
 * future server-rendered page could read) and local storage. Reading prefers
 * the cookie; writing sets both.
 */
export const ACTIVE_PROJECT_KEY = "tovik.activeProjectId";
const ONE_YEAR_SECONDS = 31_536_000;

function readCookie(name: string): string | null {
  if (typeof document === "undefined") return null;
  for (const part of document.cookie.split(";")) {
    const [rawName, ...rest] = part.trim().split("=");
    if (rawName === name) {
      try {
        return decodeURIComponent(rest.join("=")) || null;
      } catch {
        return null;
      }
    }
  }
  return null;
}

export function readStoredProjectIdFromLocalStorage(): string | null {
  try {
    return window.localStorage.getItem(ACTIVE_PROJECT_KEY) || null;
  } catch {
    return null;
  }
}

export function readStoredProjectId(): string | null {
  return readCookie(ACTIVE_PROJECT_KEY) ?? readStoredProjectIdFromLocalStorage();
}

export function storeProjectId(id: string): void {
  if (typeof document !== "undefined") {
    document.cookie = `${ACTIVE_PROJECT_KEY}=${encodeURIComponent(id)}; path=/; max-age=${ONE_YEAR_SECONDS}; SameSite=Lax`;
  }
  try {
    window.localStorage.setItem(ACTIVE_PROJECT_KEY, id);
  } catch {
    // The cookie still carries it.
  }
}
