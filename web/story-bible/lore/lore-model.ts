// A lore entry as the lore page edits it: the draft read from the stored
// row, what counts as a change, the fields a save sends, the list filter
// and the address rule of reference images.
import { mergeAttributes, readTextAttributes } from "@/web/entry-kit";
import type { Attributes, WorldElement } from "@/web/foundation/data";

export const LORE_ATTRIBUTE_KEYS = ["category", "system", "limitations", "history", "key_figures", "rules", "diagram_image_url", "diagram_data"] as const;

export type LoreAttributeKey = (typeof LORE_ATTRIBUTE_KEYS)[number];

export interface LoreDraft {
  name: string;
  description: string;
  attributes: Record<LoreAttributeKey, string>;
}

export function readLoreDraft(element: Pick<WorldElement, "name" | "description" | "attributes">): LoreDraft {
  return {
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes: readTextAttributes(element.attributes, LORE_ATTRIBUTE_KEYS),
  };
}

export function sameLoreDraft(a: LoreDraft, b: LoreDraft): boolean {
  return a.name === b.name && a.description === b.description && LORE_ATTRIBUTE_KEYS.every((key) => a.attributes[key] === b.attributes[key]);
}

/**
 * What a save sends: only the columns whose text changed against the
 * freshest stored row; changed attributes are written over the stored
 * attributes, so keys this page does not edit survive. Null when nothing
 * differs.
 */
export function loreUpdates(stored: Pick<WorldElement, "name" | "description" | "attributes">, draft: LoreDraft): Partial<Pick<WorldElement, "name" | "description" | "attributes">> | null {
  const current = readLoreDraft(stored);
  const updates: Partial<{ name: string; description: string; attributes: Attributes }> = {};
  if (draft.name !== current.name) updates.name = draft.name;
  if (draft.description !== current.description) updates.description = draft.description;
  const changed = LORE_ATTRIBUTE_KEYS.filter((key) => draft.attributes[key] !== current.attributes[key]);
  if (changed.length > 0) updates.attributes = mergeAttributes(stored.attributes, Object.fromEntries(changed.map((key) => [key, draft.attributes[key]])));
  return Object.keys(updates).length > 0 ? updates : null;
}

/** Entries whose lower-cased name or category contains the trimmed, lower-cased query. */
export function filterLore<T extends Pick<WorldElement, "name" | "attributes">>(entries: readonly T[], search: string): T[] {
  const query = search.trim().toLowerCase();
  if (!query) return [...entries];
  return entries.filter((entry) => {
    const category = readTextAttributes(entry.attributes, ["category"] as const).category;
    return (entry.name ?? "").toLowerCase().includes(query) || category.toLowerCase().includes(query);
  });
}
