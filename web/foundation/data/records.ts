// Pure helpers that every page uses to read record fields safely. Stored
// JSON may come from older versions, imports or other clients, so nothing
// here trusts a field's shape.
import type { Attributes, WorldElement, WorldElementKind } from "./types";

export const CHARACTER_ATTRIBUTE_DEFAULTS = {
  role: "Supporting",
  summary: "",
  appearance: "",
  personality: "",
  motivation: "",
  conflict: "",
  arc: "",
  notes: "",
  status: "Active",
  nationality: "",
  age: "",
  occupation: "",
  image_path: "",
  image_updated_at: "",
} as const;

export type CharacterAttributes = { -readonly [K in keyof typeof CHARACTER_ATTRIBUTE_DEFAULTS]: string } & Attributes;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function getAttributesObject(attributes: unknown): Attributes {
  return isPlainObject(attributes) ? attributes : {};
}

export function getAttributeText(attributes: unknown, key: string): string {
  const value = getAttributesObject(attributes)[key];
  return typeof value === "string" ? value : "";
}

export function getDefaultCharacterAttributes(): CharacterAttributes {
  return { ...CHARACTER_ATTRIBUTE_DEFAULTS };
}

export function getCharacterAttributes(attributes: unknown): CharacterAttributes {
  const stored = getAttributesObject(attributes);
  const result: Attributes = { ...stored };
  for (const [key, fallback] of Object.entries(CHARACTER_ATTRIBUTE_DEFAULTS)) {
    const value = stored[key];
    result[key] = typeof value === "string" ? value : fallback;
  }
  return result as CharacterAttributes;
}

// Read alone (lists of thousands ask it for every character), with the
// same answer as `getCharacterAttributes(attributes).image_path || ""`.
export function getCharacterImagePath(attributes: unknown): string {
  return getAttributeText(attributes, "image_path");
}

export function buildCharacterAttributes(stored: unknown, values: Record<string, unknown>): Attributes {
  const result: Attributes = { ...getAttributesObject(stored) };
  for (const [key, value] of Object.entries(values)) {
    if (value !== undefined) result[key] = value;
  }
  return result;
}

export function getChapterText(content: unknown): string {
  if (typeof content === "string") return content;
  if (isPlainObject(content) && typeof content.text === "string") return content.text;
  return "";
}

export function getChapterSynopsis(content: unknown): string {
  if (isPlainObject(content) && typeof content.synopsis === "string") return content.synopsis;
  return "";
}

export function isCalendarWorldElement(element: Pick<WorldElement, "type" | "attributes"> | null | undefined): boolean {
  if (!element) return false;
  if (element.type === "calendar") return true;
  return element.type === "timeline" && getAttributesObject(element.attributes).workspaceKind === "calendar";
}

export function isTimelineWorldElement(element: Pick<WorldElement, "type" | "attributes"> | null | undefined): boolean {
  return !!element && element.type === "timeline" && !isCalendarWorldElement(element);
}

/**
 * Calendars share the "timeline" rows; the pages see them with their own
 * type. Nothing is written back: the stored type stays "timeline".
 */
export function normalizeWorldElement<T extends WorldElement>(element: T): T {
  if (element && element.type === "timeline" && getAttributesObject(element.attributes).workspaceKind === "calendar") {
    return { ...element, type: "calendar" };
  }
  return element;
}

/**
 * Words of a chapter body: tags count as spaces, so the attributes inside an
 * image tag count nothing and two one-word paragraphs count two. The same
 * rule serves the online save and the offline save.
 */
/** White space beyond ASCII as the pattern `\s` defines it (Unicode spaces, line ends, BOM). */
function isWideWhiteSpace(code: number): boolean {
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/**
 * The live counts of a chapter: words are the non-empty pieces, separated by
 * white space, of the text with every tag ("<" up to the next ">") replaced
 * by a space; characters are that text's length. One pass without building
 * the tag-free copy or a list of words: a chapter can hold a hundred
 * thousand words, and splitting it into a list took tens of milliseconds on
 * every change the author made.
 */
export function countText(html: string): { words: number; characters: number } {
  // The page counts the text the author just wrote, and its save counts the
  // same text again moments later: the last answer is kept for that.
  if (html === lastCounted.html) return { ...lastCounted.counts };
  const counts = countTextOnce(html);
  lastCounted = { html, counts };
  return { ...counts };
}

let lastCounted: { html: string; counts: { words: number; characters: number } } = { html: "", counts: { words: 0, characters: 0 } };

function countTextOnce(html: string): { words: number; characters: number } {
  const length = html.length;
  let words = 0;
  let characters = 0;
  let inWord = false;
  // Once no ">" follows, a "<" is plain text; remembering that keeps a text
  // full of "<" from being searched to its end again for each one.
  let closers = true;
  let i = 0;
  while (i < length) {
    const code = html.charCodeAt(i);
    characters += 1;
    if (code === 60 && closers) {
      const end = html.indexOf(">", i + 1);
      if (end >= 0) {
        inWord = false;
        i = end + 1;
        continue;
      }
      closers = false;
    }
    const space = code <= 32 ? code === 32 || (code >= 9 && code <= 13) : code >= 0xa0 && isWideWhiteSpace(code);
    if (space) inWord = false;
    else if (!inWord) {
      inWord = true;
      words += 1;
    }
    i += 1;
  }
  return { words, characters };
}

export function countWords(html: string): number {
  return countText(html).words;
}

/** The type a kind is stored under. */
export function storedWorldElementType(kind: WorldElementKind | string): string {
  return kind === "calendar" ? "timeline" : kind;
}

const NAME_STEMS: Partial<Record<string, string>> = {
  character: "Character",
  location: "Location",
  lore: "Lore Entry",
  lore_diagram: "Diagram",
  idea: "Idea",
  timeline: "Timeline",
  calendar: "Calendar",
  research: "Research",
  encyclopedia: "Wiki Entry",
  arc: "Arc",
};

/** "New " + the kind's stem + the position; items, maps and unknown kinds use "Item". */
export function defaultWorldElementName(kind: string, position: number): string {
  return `New ${NAME_STEMS[kind] ?? "Item"} ${position}`;
}

/**
 * What the encyclopedia and research pages store over a freshly created
 * entry of their kind (its name, and attributes that replace the created
 * ones). Every way of creating such an entry — the page's own button, the
 * sidebar's "+" — applies it, so both make the same entry.
 */
export const PAGE_NEW_ENTRIES: Readonly<Partial<Record<string, { name: string; attributes: () => Attributes }>>> = {
  encyclopedia: { name: "New entry", attributes: () => ({ category: "concept", aliases: "", tags: "" }) },
  research: { name: "New investigation", attributes: () => ({ status: "active", topic: "", questions: "[]", sources: "[]" }) },
};

/** The attributes a new element of a kind starts with. */
export function creationAttributes(kind: string, category: string | undefined, now: Date): Attributes {
  switch (kind) {
    case "character":
      return getDefaultCharacterAttributes();
    case "location":
      return { category: category || "Place" };
    case "timeline":
      return { scope: "story", era: "", startLabel: "", endLabel: "", events: [] };
    case "calendar":
      return {
        workspaceKind: "calendar",
        mode: "gregorian",
        linkedTimelineId: "",
        syncTimelineEvents: false,
        currentYear: now.getFullYear(),
        currentMonth: now.getMonth() + 1,
        weekdays: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"],
        months: Array.from({ length: 12 }, (_, i) => ({ name: `Month ${i + 1}`, days: 30 })),
        events: [],
      };
    default:
      return { category: category || "Lore" };
  }
}
