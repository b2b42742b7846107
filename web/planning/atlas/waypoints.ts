// The pins of a map as stored in the `waypoints` attribute: JSON text of a
// list. The same attribute of a location also holds the location page's own
// pins ({id, x, y, note}), so the reader keeps every stored field it does not
// know and the writer puts them back: rewriting the list from the atlas
// never loses a location pin's `note` or any other field.
import { readMapPoints } from "@/web/entry-kit";

export const PIN_ICONS = ["default", "city", "castle", "port", "dungeon", "ruin", "settlement"] as const;
export type PinIcon = (typeof PIN_ICONS)[number];

/** The accents the colour chooser offers, in its order ("green" is drawn but not offered). */
export const PIN_ACCENTS = ["default", "red", "blue", "amber", "purple", "slate"] as const;

export interface AtlasWaypoint {
  id: string;
  x: number;
  y: number;
  name: string;
  notes: string;
  icon_type?: string;
  color_accent?: string;
  locationId?: string;
  /** Stored fields the atlas does not edit, written back unchanged. */
  kept?: Record<string, unknown>;
}

const ATLAS_FIELDS = new Set(["id", "x", "y", "name", "notes", "icon_type", "color_accent", "locationId"]);

/** What an entry without a name reads as (a location page's pin has none). */
export const UNNAMED_WAYPOINT = "Waypoint";
/** The name of a new pin before its number. */
export const UNTITLED_POINT = "Untitled Point";

function newId(): string {
  return globalThis.crypto.randomUUID();
}

function asText(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return undefined;
}

function optionalText(value: unknown): string | undefined {
  const text = asText(value);
  return text === undefined || text === "" ? undefined : text;
}

/**
 * The pins of a stored list, read by the same rules as the location page's
 * (text that is not a JSON list gives none, entries that are not objects are
 * dropped, an entry without an id gets the same "point-" id the location page
 * gives it); missing coordinates are 0 and a missing name reads "Waypoint".
 */
export function readWaypoints(value: unknown): AtlasWaypoint[] {
  return readMapPoints(value).map((entry) => {
    const kept: Record<string, unknown> = {};
    for (const [key, field] of Object.entries(entry)) if (!ATLAS_FIELDS.has(key)) kept[key] = field;
    const pin: AtlasWaypoint = {
      id: entry.id,
      x: entry.x,
      y: entry.y,
      name: asText(entry.name) ?? UNNAMED_WAYPOINT,
      notes: asText(entry.notes) ?? "",
    };
    const icon = optionalText(entry.icon_type);
    const accent = optionalText(entry.color_accent);
    const location = optionalText(entry.locationId);
    if (icon !== undefined) pin.icon_type = icon;
    if (accent !== undefined) pin.color_accent = accent;
    if (location !== undefined) pin.locationId = location;
    if (Object.keys(kept).length > 0) pin.kept = kept;
    return pin;
  });
}

/** The list as stored: the atlas's fields in their order (absent ones left out), then the kept ones. */
export function writeWaypoints(pins: readonly AtlasWaypoint[]): string {
  return JSON.stringify(
    pins.map((pin) => {
      const out: Record<string, unknown> = { id: pin.id, x: pin.x, y: pin.y, name: pin.name, notes: pin.notes };
      if (pin.icon_type) out.icon_type = pin.icon_type;
      if (pin.color_accent) out.color_accent = pin.color_accent;
      if (pin.locationId) out.locationId = pin.locationId;
      for (const [key, field] of Object.entries(pin.kept ?? {})) if (!(key in out)) out[key] = field;
      return out;
    }),
  );
}

/** A coordinate as stored: at most three decimals. */
export function roundCoordinate(value: number): number {
  return Math.round(value * 1000) / 1000;
}

/** A typed coordinate: clamped to 0 … 100, empty or unreadable giving 0. */
export function clampCoordinate(typed: string): number {
  const n = typed.trim() === "" ? 0 : Number(typed);
  if (!Number.isFinite(n)) return 0;
  return Math.min(100, Math.max(0, n));
}

/**
 * Where a click lands in per cent of the image as shown, rounded to three
 * decimals; null when it lies outside the image.
 */
export function clickPosition(
  pointer: { x: number; y: number },
  image: { left: number; top: number; width: number; height: number },
): { x: number; y: number } | null {
  if (image.width <= 0 || image.height <= 0) return null;
  const x = roundCoordinate(((pointer.x - image.left) / image.width) * 100);
  const y = roundCoordinate(((pointer.y - image.top) / image.height) * 100);
  if (x < 0 || x > 100 || y < 0 || y > 100) return null;
  return { x, y };
}

/** A pin placed at a position: its name numbers the pins there are plus one. */
export function newWaypoint(existing: readonly AtlasWaypoint[], at: { x: number; y: number }, makeId: () => string = newId): AtlasWaypoint {
  return { id: makeId(), x: at.x, y: at.y, name: `${UNTITLED_POINT} ${existing.length + 1}`, notes: "" };
}

/**
 * Links a pin to a location (or unlinks it with null). A linked pin still
 * named "Untitled Point…" takes the location's name, and empty notes take
 * its description; unlinking leaves name and notes as they are.
 */
export function linkLocation(pin: AtlasWaypoint, location: { id: string; name: string; description: string } | null): AtlasWaypoint {
  if (location === null) {
    const rest: AtlasWaypoint = { ...pin };
    delete rest.locationId;
    return rest;
  }
  const next: AtlasWaypoint = { ...pin, locationId: location.id };
  if (pin.name.startsWith(UNTITLED_POINT) && location.name) next.name = location.name;
  if (pin.notes === "" && location.description) next.notes = location.description;
  return next;
}

const ACCENT_COLOURS: Record<string, string> = {
  red: "#ef4444",
  blue: "#3b82f6",
  green: "#10b981",
  amber: "#f59e0b",
  purple: "#8b5cf6",
  slate: "#64748b",
};

/** The colour a pin is drawn in: its accent's, else the primary colour. */
export function pinColour(accent: string | undefined): string {
  return (accent !== undefined && ACCENT_COLOURS[accent]) || "var(--primary)";
}

/** The chooser's swatches: default is shown as "Emerald". */
export const ACCENT_SWATCHES: readonly { accent: (typeof PIN_ACCENTS)[number]; title: string; swatch: string }[] = [
  { accent: "default", title: "Emerald", swatch: "#10b981" },
  { accent: "red", title: "Crimson", swatch: "#ef4444" },
  { accent: "blue", title: "Royal", swatch: "#3b82f6" },
  { accent: "amber", title: "Amber", swatch: "#f59e0b" },
  { accent: "purple", title: "Iris", swatch: "#8b5cf6" },
  { accent: "slate", title: "Slate", swatch: "#64748b" },
];

/** The icon a pin is drawn with: an unknown or absent type is the plain pin. */
export function pinIcon(type: string | undefined): PinIcon {
  return (PIN_ICONS as readonly string[]).includes(type ?? "") ? (type as PinIcon) : "default";
}

export const PIN_ICON_LABELS: Record<PinIcon, string> = {
  default: "Pin",
  city: "City",
  castle: "Castle",
  port: "Port",
  dungeon: "Dungeon",
  ruin: "Ruin",
  settlement: "Home",
};
