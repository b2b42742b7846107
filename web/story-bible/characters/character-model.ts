// A character as the characters page edits it: the draft read from the
// stored row, what counts as a change, the attributes a save writes, the
// variants, the backpack and the list filter.
import { readJsonList } from "@/web/entry-kit";
import {
  type Attributes,
  CHARACTER_ATTRIBUTE_DEFAULTS,
  type CharacterAttributes,
  type WorldElement,
  buildCharacterAttributes,
  getAttributeText,
  getCharacterAttributes,
} from "@/web/foundation/data";

export type CharacterTextKey = keyof typeof CHARACTER_ATTRIBUTE_DEFAULTS;
export const CHARACTER_TEXT_KEYS = Object.keys(CHARACTER_ATTRIBUTE_DEFAULTS) as CharacterTextKey[];

export interface CharacterVariant {
  id: string;
  label: string;
  imagePath: string;
  [field: string]: unknown;
}

export interface CharacterDraft {
  name: string;
  description: string;
  /** Every stored attribute, the fourteen character texts coerced to text. */
  attributes: CharacterAttributes;
  attached_lore: unknown[];
  variants: CharacterVariant[];
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The variants of a stored list: its object entries, with text `id`, `label` and `imagePath`; other entries are skipped. */
export function readVariants(value: unknown): CharacterVariant[] {
  return readJsonList(value)
    .filter(isPlainObject)
    .map((entry) => ({
      ...entry,
      id: typeof entry.id === "string" ? entry.id : String(entry.id ?? ""),
      label: typeof entry.label === "string" ? entry.label : "",
      imagePath: typeof entry.imagePath === "string" ? entry.imagePath : "",
    }));
}

export function readCharacterDraft(element: Pick<WorldElement, "name" | "description" | "attributes">): CharacterDraft {
  const attributes = getCharacterAttributes(element.attributes);
  return {
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes,
    attached_lore: readJsonList(attributes.attached_lore),
    variants: readVariants(attributes.variants),
  };
}

/** JSON text with object keys in sorted order, so the stored order of keys never counts as a change. */
function stableJson(value: unknown): string {
  return JSON.stringify(value, (_key, inner: unknown) =>
    isPlainObject(inner) ? Object.fromEntries(Object.keys(inner).sort().map((key) => [key, inner[key]])) : inner,
  );
}

/** What the page edits of a draft; keys it does not edit are written from the freshest stored row. */
function editedPart(draft: CharacterDraft): unknown {
  const texts: Record<string, string> = {};
  for (const key of CHARACTER_TEXT_KEYS) texts[key] = draft.attributes[key];
  return [draft.name, draft.description, texts, draft.attached_lore, draft.variants];
}

/** Whether two drafts hold the same content: their edited parts as JSON text. */
export function sameCharacterDraft(a: CharacterDraft, b: CharacterDraft): boolean {
  return stableJson(editedPart(a)) === stableJson(editedPart(b));
}

/** The attributes a save writes: the draft's fourteen texts and its two lists (as JSON text) over the freshest stored attributes. */
export function characterAttributes(stored: Attributes | null | undefined, draft: CharacterDraft): Attributes {
  const values: Record<string, unknown> = {};
  for (const key of CHARACTER_TEXT_KEYS) values[key] = draft.attributes[key];
  values.attached_lore = JSON.stringify(draft.attached_lore);
  values.variants = JSON.stringify(draft.variants);
  return buildCharacterAttributes(stored, values);
}

/** The label of a new variant: it follows the count, not the highest number. */
export function nextVariantLabel(variants: readonly CharacterVariant[]): string {
  return `Variant ${variants.length + 1}`;
}

/** The items in a character's backpack: those whose `owner_id` is the character. */
export function backpackOf<T extends Pick<WorldElement, "type" | "attributes">>(elements: readonly T[], characterId: string): T[] {
  return elements.filter((element) => element.type === "item" && getAttributeText(element.attributes, "owner_id") === characterId);
}

/**
 * A filter over one list of characters: the characters whose lower-cased
 * name or description contains the trimmed, lower-cased query, all of them
 * for an empty query. The lower-cased texts are made once per list, at
 * its first query, not once per letter typed.
 */
export function characterFilter<T extends Pick<WorldElement, "name" | "description">>(characters: readonly T[]): (search: string) => T[] {
  let names: string[] | null = null;
  let descriptions: string[] = [];
  return (search) => {
    const query = search.trim().toLowerCase();
    if (!query) return [...characters];
    if (names === null) {
      names = characters.map((c) => (c.name ?? "").toLowerCase());
      descriptions = characters.map((c) => (c.description ?? "").toLowerCase());
    }
    const lowered = names;
    return characters.filter((_, i) => lowered[i].includes(query) || descriptions[i].includes(query));
  };
}

/** Characters whose lower-cased name or description contains the trimmed, lower-cased query. */
export function filterCharacters<T extends Pick<WorldElement, "name" | "description">>(characters: readonly T[], search: string): T[] {
  return characterFilter(characters)(search);
}

/** Text with every tag removed. */
export function stripTags(html: string): string {
  return html.replace(/<[^>]*>/g, "");
}

