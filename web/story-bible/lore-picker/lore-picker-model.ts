// The choices of the lore attach picker as pure functions.
import type { WorldElement } from "@/web/foundation/data";

type Named = Pick<WorldElement, "id" | "name" | "type">;

/** The workspace's lore entries, in workspace order. */
export function loreEntries<T extends Named>(elements: readonly T[]): T[] {
  return elements.filter((element) => element.type === "lore");
}

/** The entries shown as chips: the attached ones that still exist, in workspace order. */
export function attachedEntries<T extends Named>(entries: readonly T[], attached: readonly string[]): T[] {
  const ids = new Set(attached);
  return entries.filter((entry) => ids.has(entry.id));
}

/**
 * The entries matching a search text: a blank text lists all; otherwise the
 * lower-cased name must contain the lower-cased text as typed, blanks
 * included.
 */
export function matchingEntries<T extends Named>(entries: readonly T[], search: string): T[] {
  if (search.trim() === "") return [...entries];
  const needle = search.toLowerCase();
  return entries.filter((entry) => (entry.name ?? "").toLowerCase().includes(needle));
}

/** Attaches an entry (appended at the end) or, when attached, detaches it; other ids, even of deleted entries, stay. */
export function toggleAttached(attached: readonly string[], id: string): string[] {
  return attached.includes(id) ? attached.filter((entry) => entry !== id) : [...attached, id];
}

export function detach(attached: readonly string[], id: string): string[] {
  return attached.filter((entry) => entry !== id);
}
