import type { WorldElement } from "@/web/foundation/data";

/** Entries with the most recent change first (ISO times compare as text). */
export function newestFirst(elements: readonly WorldElement[]): WorldElement[] {
  return [...elements].sort((a, b) => (b.updated_at ?? "").localeCompare(a.updated_at ?? ""));
}
