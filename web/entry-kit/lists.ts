/**
 * Lists kept inside an entry's attributes. Stored text comes from older
 * versions, imports and other clients, so the readers trust no shape: they
 * return what they can use and drop the rest.
 */
import { joinCommaList, readObjectList, splitCommaList as readCommaList } from "./attribute-codecs";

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

/**
 * A list stored as JSON text (an array already parsed is taken as it is):
 * text that is not valid JSON, JSON that is not an array and anything else
 * read as empty, and entries that are not objects are dropped. `entry`
 * turns each object into the caller's shape.
 */
export function readJsonObjects<T>(value: unknown, entry: (item: Record<string, unknown>, index: number) => T): T[] {
  return readObjectList(value).map(entry);
}
