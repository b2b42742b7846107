/**
 * Points on map images, as two pages keep them in one attribute.
 *
 * A location keeps its own pins (`id`, `x`, `y`, `note`) under `waypoints`,
 * and the atlas keeps its pins (`id`, `x`, `y`, `name`, `notes`,
 * `icon_type`, `color_accent`, `locationId`) under the same key, of maps and
 * of locations alike. Either page may rewrite a list that the other wrote,
 * so the rule here is that an entry is an open record: reading keeps every
 * stored field, and every change writes only the fields it names over the
 * entry it edits. Entries of the list that no change names are written back
 * exactly as read.
 *
 * The map image has two names: the location page stores it as
 * `map_image_url`, the atlas, the sidebar and the presentation as
 * `map_url`. Every reader asks `readMapImage` (the location page's key
 * first) and every writer `writeMapImage` (the location page's key).
 */
import type { Attributes } from "@/web/foundation/data";

// The map key rule lives with the record helpers, where every page reads it.
export { MAP_IMAGE_KEY, LEGACY_MAP_IMAGE_KEY, readMapImage, writeMapImage } from "@/web/foundation/data";

/** The attribute holding the points, as JSON text of a list. */
export const MAP_POINTS_KEY = "waypoints";

/**
 * One point of a list: `id` (text), `x` and `y` (per cent of the image,
 * fractions kept) are always present; every other stored field is carried
 * as it was stored.
 */
export interface MapPoint {
  id: string;
  x: number;
  y: number;
  [field: string]: unknown;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function coordinate(value: unknown): number {
  if (typeof value === "number") return Number.isFinite(value) ? value : 0;
  if (typeof value === "string" && value.trim() !== "") {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : 0;
  }
  return 0;
}

function parseList(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (typeof value !== "string" || value.trim() === "") return [];
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

/**
 * The points of a `waypoints` value: JSON text of a list, or a list. Text
 * that is not JSON, JSON that is not a list, and list entries that are not
 * objects read as nothing. An entry without a usable id gets
 * "point-" + its position, the same on every read, so a page can select and
 * edit it; `x` and `y` that are missing or not numbers read as 0.
 */
export function readMapPoints(value: unknown): MapPoint[] {
  const points: MapPoint[] = [];
  parseList(value).forEach((entry, position) => {
    if (!isPlainObject(entry)) return;
    const storedId = entry.id;
    const id = typeof storedId === "string" && storedId !== "" ? storedId : typeof storedId === "number" ? String(storedId) : `point-${position}`;
    points.push({ ...entry, id, x: coordinate(entry.x), y: coordinate(entry.y) });
  });
  return points;
}

/** The JSON text a list is stored as. */
export function writeMapPoints(points: readonly MapPoint[]): string {
  return JSON.stringify(points);
}

/** A field of a point as text: empty when missing or not text. */
export function pointText(point: Readonly<Record<string, unknown>>, field: string): string {
  const value = point[field];
  return typeof value === "string" ? value : "";
}

/** The list with a new point appended (the new point is returned too). */
export function addMapPoint(points: readonly MapPoint[], fields: { x: number; y: number } & Record<string, unknown>, id: string = crypto.randomUUID()): { points: MapPoint[]; point: MapPoint } {
  const point: MapPoint = { ...fields, id, x: fields.x, y: fields.y };
  return { points: [...points, point], point };
}

/**
 * The list with the fields of `patch` written over the first point with
 * that id (a field patched to `undefined` is removed); every other point
 * and every other field stay as they were. An unknown id changes nothing.
 */
export function patchMapPoint(points: readonly MapPoint[], id: string, patch: Readonly<Record<string, unknown>>): MapPoint[] {
  const index = points.findIndex((point) => point.id === id);
  if (index < 0) return [...points];
  const next: Record<string, unknown> = { ...points[index] };
  for (const [field, value] of Object.entries(patch)) {
    if (value === undefined) delete next[field];
    else next[field] = value;
  }
  const result = [...points];
  result[index] = { ...next, id: typeof next.id === "string" ? next.id : id, x: coordinate(next.x), y: coordinate(next.y) };
  return result;
}

/** The list without the first point with that id. */
export function removeMapPoint(points: readonly MapPoint[], id: string): MapPoint[] {
  const index = points.findIndex((point) => point.id === id);
  return index < 0 ? [...points] : [...points.slice(0, index), ...points.slice(index + 1)];
}

/** The location a point is linked to, or empty when it is not linked. */
export function pointLocation(point: Readonly<Record<string, unknown>>): string {
  return pointText(point, "locationId");
}

/**
 * Links an atlas point to a location: `locationId` set and, when the
 * location has a name, that name given to the point (a point keeps its
 * own name while the location has none).
 */
export function linkMapPoint(points: readonly MapPoint[], id: string, locationId: string, locationName: string): MapPoint[] {
  return patchMapPoint(points, id, locationName !== "" ? { locationId, name: locationName } : { locationId });
}

/** Unlinks an atlas point: its `locationId` becomes empty. */
export function unlinkMapPoint(points: readonly MapPoint[], id: string): MapPoint[] {
  return patchMapPoint(points, id, { locationId: "" });
}

interface MapLike {
  id: string;
  name: string | null;
  type: string;
  attributes: Attributes | null;
}

/** A point of a map element together with that map. */
export interface PlacedPoint<M extends MapLike = MapLike> {
  map: M;
  point: MapPoint;
}

/**
 * The points of the workspace's `map` elements, split into those linked to
 * the location and those linked to none. A map whose list cannot be read
 * gives no points.
 */
export function atlasPointsFor<M extends MapLike>(elements: readonly M[], locationId: string): { linked: PlacedPoint<M>[]; unlinked: PlacedPoint<M>[] } {
  const linked: PlacedPoint<M>[] = [];
  const unlinked: PlacedPoint<M>[] = [];
  for (const map of elements) {
    if (map.type !== "map") continue;
    for (const point of readMapPoints(map.attributes?.[MAP_POINTS_KEY])) {
      const link = pointLocation(point);
      if (link === "") unlinked.push({ map, point });
      else if (link === locationId) linked.push({ map, point });
    }
  }
  return { linked, unlinked };
}

/** The attributes of a map element with its points replaced and every other key kept. */
export function withMapPoints(attributes: Attributes | null | undefined, points: readonly MapPoint[]): Attributes {
  return { ...(isPlainObject(attributes) ? attributes : {}), [MAP_POINTS_KEY]: writeMapPoints(points) };
}
