/**
 * Lists kept inside an entry's attributes. Stored text comes from older
 * versions, imports and other clients, so the readers trust no shape: they
 * return what they can use and drop the rest.
 */

/** The parts of comma-separated text, each trimmed, empty parts dropped. Anything but text reads as empty. */
export function readCommaList(text: unknown): string[] {
  if (typeof text !== "string") return [];
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

/** The stored form of a comma list. */
export function joinCommaList(items: readonly string[]): string {
  return items.join(", ");
}

/** The list with `item` (trimmed) added at the end unless it is empty or already there. */
export function addToCommaList(text: unknown, item: string): string {
  const items = readCommaList(text);
  const added = item.trim();
  if (added === "" || items.includes(added)) return joinCommaList(items);
  return joinCommaList([...items, added]);
}

/** The list without the part at `index`. */
export function removeFromCommaList(text: unknown, index: number): string {
  return joinCommaList(readCommaList(text).filter((_, position) => position !== index));
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * A list stored as JSON text (an array already parsed is taken as it is):
 * text that is not valid JSON, JSON that is not an array and anything else
 * read as empty, and entries that are not objects are dropped. `entry`
 * turns each object into the caller's shape.
 */
export function readJsonList<T>(value: unknown, entry: (item: Record<string, unknown>, index: number) => T): T[] {
  let parsed: unknown = value;
  if (typeof value === "string") {
    try {
      parsed = JSON.parse(value);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.filter(isPlainObject).map(entry);
}
