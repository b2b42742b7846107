// The atlas's rules without React: which entries it lists, the editable
// draft of one and the row a save writes, and the arithmetic of the map
// view (zoom steps, the scale bar).
import { mergeAttributes, readTextAttributes } from "@/web/entry-kit";
import { getAttributeText, type WorldElement } from "@/web/foundation/data";

export interface AtlasDraft {
  id: string;
  name: string;
  description: string;
  attributes: { region: string; map_url: string; waypoints: string };
}

/**
 * The attribute that holds an entry's picture. A map keeps it in `map_url`.
 * A location keeps its own map picture in `map_image_url` (the location page
 * reads only that one); older locations may hold it in `map_url`, which is
 * used only while `map_image_url` is empty.
 */
export function imageKey(element: WorldElement): "map_url" | "map_image_url" {
  if (element.type !== "location") return "map_url";
  const own = getAttributeText(element.attributes, "map_image_url");
  const legacy = getAttributeText(element.attributes, "map_url");
  return own === "" && legacy !== "" ? "map_url" : "map_image_url";
}

/** The maps, and the locations that carry a map picture or a pin list, in workspace order. */
export function atlasEntries(elements: readonly WorldElement[]): WorldElement[] {
  return elements.filter((element) => {
    if (element.type === "map") return true;
    if (element.type !== "location") return false;
    const a = element.attributes;
    return getAttributeText(a, "map_url") !== "" || getAttributeText(a, "map_image_url") !== "" || getAttributeText(a, "waypoints") !== "";
  });
}

/** The entries whose lower-cased name or region contains the lower-cased search text. */
export function filterEntries(entries: readonly WorldElement[], search: string): WorldElement[] {
  const needle = search.toLowerCase();
  if (needle === "") return [...entries];
  return entries.filter(
    (entry) => (entry.name ?? "").toLowerCase().includes(needle) || getAttributeText(entry.attributes, "region").toLowerCase().includes(needle),
  );
}

export function readAtlasDraft(element: WorldElement): AtlasDraft {
  const a = readTextAttributes(element.attributes, ["region", "waypoints"] as const);
  return {
    id: element.id,
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes: { region: a.region, map_url: getAttributeText(element.attributes, imageKey(element)), waypoints: a.waypoints },
  };
}

export function sameAtlasDraft(a: AtlasDraft, b: AtlasDraft): boolean {
  return (
    a.name === b.name &&
    a.description === b.description &&
    a.attributes.region === b.attributes.region &&
    a.attributes.map_url === b.attributes.map_url &&
    a.attributes.waypoints === b.attributes.waypoints
  );
}

/**
 * The row a save writes: the name, the stored attributes with the atlas's
 * keys written over them, and the description of a map. A location's
 * description is co-edited through its shared document on the location
 * page, so the atlas never writes it.
 */
export function atlasUpdates(stored: WorldElement, draft: AtlasDraft): Partial<WorldElement> {
  const attributes = mergeAttributes(stored.attributes, {
    region: draft.attributes.region,
    [imageKey(stored)]: draft.attributes.map_url,
    waypoints: draft.attributes.waypoints,
  });
  if (stored.type === "location") return { name: draft.name, attributes };
  return { name: draft.name, description: draft.description, attributes };
}

/** The attributes a new map is saved with at once: no picture, no pins, the rest kept. */
export function newMapAttributes(stored: unknown) {
  return mergeAttributes(stored, { map_url: "", waypoints: "[]" });
}

export const MIN_ZOOM = 0.5;
export const MAX_ZOOM = 5;
export const ZOOM_STEP = 0.25;

export function clampZoom(zoom: number): number {
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
}

/** The zoom after the wheel turned by `deltaY` with Ctrl or Cmd held. */
export function wheelZoom(zoom: number, deltaY: number): number {
  return clampZoom(zoom - 0.005 * deltaY);
}

/** The scale bar's text: 10 km at zoom 1, one decimal. */
export function scaleText(zoom: number): string {
  return `${(10 / zoom).toFixed(1)} km`;
}

/** The zoom label: round(100 × zoom) and "%". */
export function zoomText(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}

export const GRID_SIZE = { min: 20, max: 120, start: 40 } as const;
export const GRID_OPACITY = { min: 0.1, max: 0.9, step: 0.05, start: 0.4 } as const;
export type GridKind = "none" | "square" | "hex";

/** The first two lines of a description, tags turned into blanks. */
export function descriptionPreview(html: string): string {
  return html.replace(/<[^>]*>/g, " ");
}
