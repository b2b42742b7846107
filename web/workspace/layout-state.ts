// The dashboard layout's stored preferences: sidebar width and hidden flag,
// and the dashboard mode. Storage may be missing or refuse access; every
// reader then falls back to the default and every writer does nothing.

export type DashboardMode = "view" | "editor";

export const SIDEBAR_WIDTH_KEY = "tovik-sidebar-width";
export const SIDEBAR_HIDDEN_KEY = "tovik-sidebar-hidden";
export const DASHBOARD_MODE_KEY = "tovik-dashboard-mode";

export const SIDEBAR_MIN_WIDTH = 224;
export const SIDEBAR_MAX_WIDTH = 400;
export const SIDEBAR_DEFAULT_WIDTH = 252;

export function clampSidebarWidth(width: number): number {
  if (!Number.isFinite(width)) return SIDEBAR_DEFAULT_WIDTH;
  return Math.min(SIDEBAR_MAX_WIDTH, Math.max(SIDEBAR_MIN_WIDTH, Math.round(width)));
}

/** A stored width as whole pixels within range; a value that is no number reads as the default. */
export function parseSidebarWidth(stored: string | null | undefined): number {
  if (stored == null) return SIDEBAR_DEFAULT_WIDTH;
  const parsed = Number.parseInt(stored, 10);
  return Number.isNaN(parsed) ? SIDEBAR_DEFAULT_WIDTH : clampSidebarWidth(parsed);
}

/** Only the exact words count; anything else, in any spelling, is editor mode. */
export function parseDashboardMode(stored: string | null | undefined): DashboardMode {
  return stored === "view" ? "view" : "editor";
}

export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Without storage the preference lasts for this page only.
  }
}
