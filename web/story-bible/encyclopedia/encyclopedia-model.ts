// The encyclopedia as data: how an entry's attributes are read, the
// categories, the filtered and letter-grouped list, and the record a new
// entry gets. No React here, so every rule is checked without rendering.
import type { Attributes, WorldElement } from "@/web/foundation/data";
import { getAttributesObject, PAGE_NEW_ENTRIES } from "@/web/foundation/data";
import { splitCommaList } from "@/web/entry-kit";

export const ENCYCLOPEDIA_CATEGORIES = [
  { value: "concept", label: "Concept", color: "#a78bfa" },
  { value: "term", label: "Term", color: "#22d3ee" },
  { value: "person", label: "Person", color: "#5b9bff" },
  { value: "place", label: "Place", color: "#34d399" },
  { value: "event", label: "Event", color: "#fbbf24" },
  { value: "object", label: "Object", color: "#fb923c" },
  { value: "creature", label: "Creature", color: "#f472b6" },
  { value: "organization", label: "Organization", color: "#94a3b8" },
  { value: "other", label: "Other", color: "#64748b" },
] as const;

export type EncyclopediaCategory = (typeof ENCYCLOPEDIA_CATEGORIES)[number];
export type CategoryFilter = "all" | EncyclopediaCategory["value"];

/** The six attributes the editor owns, with the value each reads as when missing or empty. */
export const ENTRY_ATTRIBUTE_DEFAULTS = {
  category: "concept",
  aliases: "",
  tags: "",
  summary: "",
  pinned: "",
  see_also: "",
} as const;

export type EntryAttributes = { -readonly [K in keyof typeof ENTRY_ATTRIBUTE_DEFAULTS]: string };

/** What the editor edits: the entry's name, its article body and its six attributes. */
export interface EntryDraft {
  name: string;
  description: string;
  attributes: EntryAttributes;
}

export const UNTITLED = "Untitled";
const NEW_ENTRY = PAGE_NEW_ENTRIES.encyclopedia!;
export const NEW_ENTRY_NAME = NEW_ENTRY.name;

/** The attributes a new entry is stored with; they replace what creation gave it. */
export function newEntryAttributes(): Attributes {
  return NEW_ENTRY.attributes();
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function readEntryAttributes(attributes: unknown): EntryAttributes {
  const stored = getAttributesObject(attributes);
  const read = {} as EntryAttributes;
  for (const [key, fallback] of Object.entries(ENTRY_ATTRIBUTE_DEFAULTS) as [keyof EntryAttributes, string][]) {
    read[key] = text(stored[key]) || fallback;
  }
  return read;
}

export function readEntryDraft(entry: WorldElement): EntryDraft {
  return { name: text(entry.name), description: text(entry.description), attributes: readEntryAttributes(entry.attributes) };
}

export function sameEntryDraft(a: EntryDraft, b: EntryDraft): boolean {
  if (a.name !== b.name || a.description !== b.description) return false;
  return (Object.keys(ENTRY_ATTRIBUTE_DEFAULTS) as (keyof EntryAttributes)[]).every((key) => a.attributes[key] === b.attributes[key]);
}

/** The row written for a draft: the stored attributes with the editor's six written over them. */
export function entryUpdates(stored: WorldElement | undefined, draft: EntryDraft): Partial<WorldElement> {
  return {
    name: draft.name,
    description: draft.description,
    attributes: { ...getAttributesObject(stored?.attributes), ...draft.attributes },
  };
}

/** The category shown for a stored value: any value outside the nine shows as Concept. */
export function categoryOf(value: string): EncyclopediaCategory {
  return ENCYCLOPEDIA_CATEGORIES.find((category) => category.value === value) ?? ENCYCLOPEDIA_CATEGORIES[0];
}

/** Entries per filter row: every entry under "all", each category only its exact value. */
export function categoryCounts(entries: readonly WorldElement[]): Record<CategoryFilter, number> {
  const counts = { all: entries.length } as Record<CategoryFilter, number>;
  for (const category of ENCYCLOPEDIA_CATEGORIES) counts[category.value] = 0;
  for (const entry of entries) {
    const value = readEntryAttributes(entry.attributes).category;
    if (value in counts && value !== "all") counts[value as CategoryFilter] += 1;
  }
  return counts;
}

/** Entries of the filter whose name, alternate names, tags or summary hold the search text. */
export function filterEntries(entries: readonly WorldElement[], filter: CategoryFilter, search: string): WorldElement[] {
  const query = search.toLowerCase().trim();
  return entries.filter((entry) => {
    const attributes = readEntryAttributes(entry.attributes);
    if (filter !== "all" && attributes.category !== filter) return false;
    if (!query) return true;
    return [text(entry.name), attributes.aliases, attributes.tags, attributes.summary].some((field) => field.toLowerCase().includes(query));
  });
}

/**
 * The letter an entry is listed under: its name's first character in upper
 * case when that is one of A to Z, else "#" (accented letters, digits,
 * signs and empty names alike).
 */
export function groupKey(name: string): string {
  const first = name ? name.charAt(0).toUpperCase() : "?";
  return first >= "A" && first <= "Z" && first.length === 1 ? first : "#";
}

export interface LetterGroup {
  key: string;
  entries: WorldElement[];
}

/**
 * Entries grouped by letter, the groups and the entries within each in the
 * locale's order (the runtime's default locale unless one is given).
 */
export function groupByLetter(entries: readonly WorldElement[], locale?: string): LetterGroup[] {
  const groups = new Map<string, WorldElement[]>();
  for (const entry of entries) {
    const key = groupKey(text(entry.name));
    const group = groups.get(key);
    if (group) group.push(entry);
    else groups.set(key, [entry]);
  }
  return [...groups.entries()]
    .sort(([a], [b]) => a.localeCompare(b, locale))
    .map(([key, members]) => ({ key, entries: members.sort((a, b) => text(a.name).localeCompare(text(b.name), locale)) }));
}

export function entryCountText(count: number): string {
  return `${count} ${count === 1 ? "entry" : "entries"}`;
}

/** The linked entries: the see-also ids that name an existing entry, in stored order. */
export function linkedEntries(seeAlso: string, entries: readonly WorldElement[]): WorldElement[] {
  return splitCommaList(seeAlso)
    .map((id) => entries.find((entry) => entry.id === id))
    .filter((entry): entry is WorldElement => entry !== undefined);
}

/** Entries that may still be linked: not the current one, not linked yet, name holding the search; at most 8, in workspace order. */
export function seeAlsoCandidates(entries: readonly WorldElement[], currentId: string, alreadyLinked: readonly string[], search: string): WorldElement[] {
  const query = search.trim().toLowerCase();
  return entries
    .filter((entry) => entry.id !== currentId && !alreadyLinked.includes(entry.id) && text(entry.name).toLowerCase().includes(query))
    .slice(0, 8);
}

/** `see_also` after linking `id`: the linked ids (deleted targets drop out here) plus the new one. */
export function linkSeeAlso(seeAlso: string, entries: readonly WorldElement[], id: string): string {
  const ids = linkedEntries(seeAlso, entries).map((entry) => entry.id);
  return (ids.includes(id) ? ids : [...ids, id]).join(", ");
}

/** `see_also` after unlinking `id`: the remaining linked ids. */
export function unlinkSeeAlso(seeAlso: string, entries: readonly WorldElement[], id: string): string {
  return linkedEntries(seeAlso, entries)
    .map((entry) => entry.id)
    .filter((linked) => linked !== id)
    .join(", ");
}
