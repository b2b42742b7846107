// A location as the locations page edits it: the draft read from the stored
// row (its map image read by the shared map key rule), what counts as a
// change, the fields a save sends, the list filter, and the pins of its own
// map as pure functions over the shared map-point codec.
import {
  MAP_IMAGE_KEY,
  type MapPoint,
  addMapPoint,
  mergeAttributes,
  patchMapPoint,
  readMapImage,
  readMapPoints,
  readTextAttributes,
  removeMapPoint,
  writeMapImage,
  writeMapPoints,
} from "@/web/entry-kit";
import type { Attributes, WorldElement } from "@/web/foundation/data";

/** The attributes an entry's draft holds besides its meta key (`region` for locations). */
export const ENTRY_ATTRIBUTE_KEYS = ["map_image_url", "waypoints", "attached_lore"] as const;

export interface LocationDraft {
  name: string;
  description: string;
  /** The meta key's text, `map_image_url`, `waypoints` and `attached_lore`. */
  attributes: Record<string, string>;
}

type Stored = Pick<WorldElement, "name" | "description" | "attributes">;

function draftKeys(draft: LocationDraft): string[] {
  return Object.keys(draft.attributes);
}

export function readLocationDraft(element: Stored, metaKey = "region"): LocationDraft {
  const attributes = readTextAttributes(element.attributes, [metaKey, ...ENTRY_ATTRIBUTE_KEYS]);
  return {
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes: { ...attributes, [MAP_IMAGE_KEY]: readMapImage(element.attributes) },
  };
}

export function sameLocationDraft(a: LocationDraft, b: LocationDraft): boolean {
  if (a.name !== b.name || a.description !== b.description) return false;
  const keys = new Set([...draftKeys(a), ...draftKeys(b)]);
  return [...keys].every((key) => a.attributes[key] === b.attributes[key]);
}

/**
 * What a save sends: only the columns whose text changed against the
 * freshest stored row. Changed attributes are written over the stored
 * attributes (other keys, the atlas's among them, survive); the map image
 * goes under the location's own key. Null when nothing differs.
 */
export function locationUpdates(stored: Stored, draft: LocationDraft, metaKey = "region"): Partial<Stored> | null {
  const current = readLocationDraft(stored, metaKey);
  const updates: Partial<{ name: string; description: string; attributes: Attributes }> = {};
  if (draft.name !== current.name) updates.name = draft.name;
  if (draft.description !== current.description) updates.description = draft.description;
  const changed = draftKeys(draft).filter((key) => draft.attributes[key] !== current.attributes[key]);
  if (changed.length > 0) {
    const plain = changed.filter((key) => key !== MAP_IMAGE_KEY);
    let attributes = mergeAttributes(stored.attributes, Object.fromEntries(plain.map((key) => [key, draft.attributes[key]])));
    if (changed.includes(MAP_IMAGE_KEY)) attributes = writeMapImage(attributes, draft.attributes[MAP_IMAGE_KEY]);
    updates.attributes = attributes;
  }
  return Object.keys(updates).length > 0 ? updates : null;
}

/** Entries whose lower-cased name or description HTML contains the trimmed, lower-cased query. */
export function filterEntries<T extends Pick<WorldElement, "name" | "description">>(entries: readonly T[], search: string): T[] {
  const query = search.trim().toLowerCase();
  if (!query) return [...entries];
  return entries.filter((entry) => (entry.name ?? "").toLowerCase().includes(query) || (entry.description ?? "").toLowerCase().includes(query));
}

/** Where a click lands on the map frame, in per cent of its width and height, fractions kept. */
export function pointInFrame(frame: { left: number; top: number; width: number; height: number }, clientX: number, clientY: number): { x: number; y: number } {
  return { x: ((clientX - frame.left) / frame.width) * 100, y: ((clientY - frame.top) / frame.height) * 100 };
}

/** The pin list with a new pin at (x, y) carrying `note`; an unreadable list starts afresh. */
export function addPin(waypoints: string, x: number, y: number, note: string, id?: string): { waypoints: string; id: string } {
  const { points, point } = addMapPoint(readMapPoints(waypoints), { x, y, note }, id);
  return { waypoints: writeMapPoints(points), id: point.id };
}

/** The pin list with one pin's note rewritten; every other entry and field kept. */
export function setPinNote(waypoints: string, id: string, note: string): string {
  return writeMapPoints(patchMapPoint(readMapPoints(waypoints), id, { note }));
}

export function removePin(waypoints: string, id: string): string {
  return writeMapPoints(removeMapPoint(readMapPoints(waypoints), id));
}

/** The text of a pin shown as tooltip and in the editor: its `note`, else empty. */
export function pinNote(point: MapPoint): string {
  return typeof point.note === "string" ? point.note : "";
}

/** " (x%, y%)" with both rounded to whole numbers. */
export function roundedPlace(point: Pick<MapPoint, "x" | "y">): string {
  return `(${Math.round(point.x)}%, ${Math.round(point.y)}%)`;
}
