/**
 * The map image of a record under its two names. The location page stores
 * it as `map_image_url`; the atlas, the sidebar and the presentation used
 * `map_url`. Every reader asks `readMapImage` (the location page's key
 * first) and every writer `writeMapImage` (the location page's key), so a
 * map chosen or removed on either page shows the same everywhere.
 */
import type { Attributes } from "./types";

/** The map image key every page writes. */
export const MAP_IMAGE_KEY = "map_image_url";
/** The key the atlas, sidebar and presentation used to write; still read. */
export const LEGACY_MAP_IMAGE_KEY = "map_url";

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * The map image of a record: `map_image_url` when the record holds that
 * key as text (an empty text means the image was removed), else `map_url`,
 * else empty.
 */
export function readMapImage(attributes: unknown): string {
  if (!isPlainObject(attributes)) return "";
  const own = attributes[MAP_IMAGE_KEY];
  if (typeof own === "string") return own;
  const legacy = attributes[LEGACY_MAP_IMAGE_KEY];
  return typeof legacy === "string" ? legacy : "";
}

/**
 * The attributes with the map image set to `value` under `map_image_url`;
 * every other key is kept. When the record already shows that image (read
 * by `readMapImage`) nothing is added, so a save that did not touch the
 * image sends the attributes as they were.
 */
export function writeMapImage(attributes: unknown, value: string): Attributes {
  const stored: Attributes = isPlainObject(attributes) ? { ...attributes } : {};
  if (readMapImage(stored) === value) return stored;
  stored[MAP_IMAGE_KEY] = value;
  return stored;
}
