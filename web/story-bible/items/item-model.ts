// An item as the items page edits it: the draft read from the stored row,
// what counts as a change, the row a save writes, the list filter and the
// address rule of cover images.
import { mergeAttributes, readTextAttributes } from "@/web/entry-kit";
import type { Attributes, WorldElement } from "@/web/foundation/data";

export const ITEM_ATTRIBUTE_KEYS = [
  "category",
  "rarity",
  "value",
  "owner_id",
  "item_image_url",
  "attached_lore",
  "weight",
  "materials",
  "effects",
] as const;

export type ItemAttributeKey = (typeof ITEM_ATTRIBUTE_KEYS)[number];

export const ITEM_RARITIES = ["Common", "Uncommon", "Rare", "Epic", "Legendary", "Artifact"] as const;

export interface ItemDraft {
  name: string;
  description: string;
  attributes: Record<ItemAttributeKey, string>;
}

export function isItem(element: Pick<WorldElement, "type"> | null | undefined): boolean {
  return element?.type === "item";
}

export function readItemDraft(element: Pick<WorldElement, "name" | "description" | "attributes">): ItemDraft {
  return {
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes: readTextAttributes(element.attributes, ITEM_ATTRIBUTE_KEYS),
  };
}

/** Whether two drafts hold the same texts. */
export function sameItemDraft(a: ItemDraft, b: ItemDraft): boolean {
  if (a.name !== b.name || a.description !== b.description) return false;
  return ITEM_ATTRIBUTE_KEYS.every((key) => a.attributes[key] === b.attributes[key]);
}

/** What a save writes: the draft's texts, its nine attributes over the freshest stored attributes. */
export function itemUpdates(stored: Attributes | null | undefined, draft: ItemDraft): { name: string; description: string; attributes: Attributes } {
  return { name: draft.name, description: draft.description, attributes: mergeAttributes(stored, draft.attributes) };
}

/** The rarity shown for a stored value: an empty value is "Common". */
export function rarityLabel(rarity: string): string {
  return rarity === "" ? "Common" : rarity;
}

/** Items whose lower-cased name or description contains the trimmed, lower-cased query. */
export function filterItems<T extends Pick<WorldElement, "name" | "description">>(items: readonly T[], search: string): T[] {
  const query = search.trim().toLowerCase();
  if (!query) return [...items];
  return items.filter((item) => (item.name ?? "").toLowerCase().includes(query) || (item.description ?? "").toLowerCase().includes(query));
}

/**
 * How a stored image value is shown: empty has no address, an absolute
 * "http" or "data:" address is used unchanged, anything else is a storage
 * path that needs a signed address.
 */
export function coverSource(value: string): { kind: "none" } | { kind: "direct"; url: string } | { kind: "storage"; path: string } {
  if (!value) return { kind: "none" };
  if (value.startsWith("http") || value.startsWith("data:")) return { kind: "direct", url: value };
  return { kind: "storage", path: value };
}
