// Reading and writing the text attributes of world elements: JSON lists
// kept as text, comma-separated lists, and the merge that writes a page's
// own keys over the stored attributes while keeping every key it does not
// edit.
import type { Attributes } from "@/web/foundation/data";

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * A list attribute: text that parses as a JSON array gives that array, an
 * array gives itself, anything else (missing, empty, unreadable, not an
 * array) gives an empty list.
 */
export function readJsonList(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (typeof value !== "string" || value.trim() === "") return [];
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

/** A list of ids kept as a JSON list: its text entries, in order. */
export function readIdList(value: unknown): string[] {
  return readJsonList(value).filter((entry): entry is string => typeof entry === "string");
}

/** The entries of a JSON list that are objects; anything else in it is skipped. */
export function readObjectList(value: unknown): Record<string, unknown>[] {
  return readJsonList(value).filter(isPlainObject);
}

/** Comma-separated text: the parts trimmed, empty parts dropped. */
export function splitCommaList(text: unknown): string[] {
  if (typeof text !== "string") return [];
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

/** The parts joined with ", ". */
export function joinCommaList(parts: readonly string[]): string {
  return parts.join(", ");
}

/** Each of the keys read as text: the stored text, or empty when missing or not text. */
export function readTextAttributes<K extends string>(attributes: unknown, keys: readonly K[]): Record<K, string> {
  const stored = isPlainObject(attributes) ? attributes : {};
  const result = {} as Record<K, string>;
  for (const key of keys) {
    const value = stored[key];
    result[key] = typeof value === "string" ? value : "";
  }
  return result;
}

/** The stored attributes with the given values written over them; every other stored key is kept. */
export function mergeAttributes(stored: unknown, values: Readonly<Record<string, unknown>>): Attributes {
  const result: Attributes = { ...(isPlainObject(stored) ? stored : {}) };
  for (const [key, value] of Object.entries(values)) {
    if (value !== undefined) result[key] = value;
  }
  return result;
}

const ENTITIES: Record<string, string> = { amp: "&", lt: "<", gt: ">", quot: '"', "#39": "'", nbsp: " " };

/** A rich-text field's stored HTML as plain text (cards, previews): tags become spaces, the common entities their characters, runs of white space one space. */
export function plainText(html: string): string {
  return html
    .replace(/<[^>]*>/g, " ")
    .replace(/&(amp|lt|gt|quot|#39|nbsp);/g, (_, name: string) => ENTITIES[name])
    .replace(/\s+/g, " ")
    .trim();
}
