// Texts of the page kit that follow from props, kept apart from the
// components so the rules can be checked without rendering.

export type SaveState = "idle" | "saving" | "saved" | "error";

export interface SaveStatusLabels {
  saving?: string;
  saved?: string;
  error?: string;
  idle?: string;
}

const DEFAULT_SAVE_TEXT: Record<SaveState, string> = {
  saving: "Saving",
  saved: "Saved",
  error: "Sync failed",
  idle: "Synced",
};

export function isSaveState(value: unknown): value is SaveState {
  return value === "idle" || value === "saving" || value === "saved" || value === "error";
}

/** The pill's text; an empty label counts as missing. Null for a state outside the four. */
export function saveStatusText(state: unknown, labels: SaveStatusLabels = {}): string | null {
  if (!isSaveState(state)) return null;
  return labels[state] || DEFAULT_SAVE_TEXT[state];
}

/** "Bold (Ctrl+B)"; without a tooltip there is no title at all. */
export function iconButtonTitle(tooltip?: string, shortcut?: string): string | undefined {
  if (!tooltip) return undefined;
  return shortcut ? `${tooltip} (${shortcut})` : tooltip;
}

/** The narrow layout starts below 768 CSS pixels. */
export const COMPACT_BREAKPOINT = 768;

export function isCompactWidth(width: number): boolean {
  return width < COMPACT_BREAKPOINT;
}
