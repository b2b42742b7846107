// What the presentation view and its panels derive from the workspace
// records: readable text out of stored HTML and attributes, the one index of
// everything the view can open, the counts, and the small numbers the panels
// print. Pure functions, shared by the view and every panel, so that a card,
// its detail dialog and the overview never disagree about an entry.
import {
  DEFAULT_STORAGE_LIMIT,
  getAttributesObject,
  getChapterText,
  type ChapterRow,
  type FileRow,
  type ProfileRow,
  type ProjectRow,
  type WorldElement,
} from "@/web/foundation/data";
import type { LucideIcon } from "lucide-react";
import { isKnownKind, kindLabelKey, kindStyle, MODULE_STYLES } from "./modules";

export type Translate = (key: string, params?: Record<string, string | number>) => string;

// ---------------------------------------------------------------------------
// Text

const ENTITIES: Readonly<Record<string, string>> = { nbsp: " ", amp: "&", lt: "<", gt: ">" };

/**
 * The readable text of a stored value. Numbers read as written; anything
 * but text reads empty. Line breaks and paragraph ends become line feeds,
 * other tags blanks. Entities are decoded in one pass, so "&amp;lt;" stays
 * the literal text "&lt;" instead of turning into "<". White space is then
 * tidied: none around line feeds, one blank for a run of blanks, at most
 * one empty line in a row.
 */
export function viewText(value: unknown): string {
  if (typeof value === "number") return String(value);
  if (typeof value !== "string") return "";
  return value
    .replace(/<br\s*\/?>|<\/p\s*>/gi, "\n")
    .replace(/<[^>]*>/g, " ")
    .replace(/&(nbsp|amp|lt|gt);/g, (_, name: string) => ENTITIES[name])
    .replace(/[ \t]*\n[ \t]*/g, "\n")
    .replace(/[ \t]+/g, " ")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}

/** The view text of the first listed attribute that has any, else the fallback. */
export function pick(attributes: unknown, keys: readonly string[], fallback = ""): string {
  const stored = getAttributesObject(attributes);
  for (const key of keys) {
    const text = viewText(stored[key]);
    if (text) return text;
  }
  return fallback;
}

const SUMMARY_KEYS = ["summary", "role", "status", "category", "era", "scope", "motivation", "notes"] as const;
const TRAIT_KEYS = ["appearance", "personality", "conflict", "arc", "occupation"] as const;

/** One line about an element: its description, a headline attribute and a trait, those that exist. */
export function elementSummary(element: Pick<WorldElement, "description" | "attributes">): string {
  return [viewText(element.description), pick(element.attributes, SUMMARY_KEYS), pick(element.attributes, TRAIT_KEYS)]
    .filter((part) => part !== "")
    .join(" / ");
}

/** The body of an element's detail dialog: its distinct texts, else its summary, else `empty`. */
export function elementDetailText(element: Pick<WorldElement, "description" | "attributes">, empty: string): string {
  const a = element.attributes;
  const parts = [
    viewText(element.description),
    pick(a, ["summary"]),
    pick(a, ["background", "history", "origin"]),
    ...["appearance", "personality", "motivation", "conflict", "arc", "notes"].map((key) => pick(a, [key])),
  ];
  const distinct = [...new Set(parts.filter((part) => part !== ""))];
  if (distinct.length > 0) return distinct.join("\n\n");
  return elementSummary(element) || empty;
}

export const MAX_ATTRIBUTE_TILES = 12;

/**
 * Up to twelve attributes worth a tile, in stored order: those with view
 * text, leaving out stored lists and objects (text starting with "{" or "[").
 */
export function attributeTiles(attributes: unknown): { label: string; value: string }[] {
  const tiles: { label: string; value: string }[] = [];
  for (const [key, raw] of Object.entries(getAttributesObject(attributes))) {
    if (tiles.length >= MAX_ATTRIBUTE_TILES) break;
    const value = viewText(raw);
    if (value === "" || value.startsWith("{") || value.startsWith("[")) continue;
    tiles.push({ label: key.replace(/_/g, " "), value });
  }
  return tiles;
}

/** The first line of a text. */
export function firstLine(text: string): string {
  const end = text.indexOf("\n");
  return end < 0 ? text : text.slice(0, end);
}

// ---------------------------------------------------------------------------
// Timelines

export interface TimelineEvent {
  id: string;
  title: string;
  date: string;
  detail: string;
}

export const MAX_TIMELINE_EVENTS = 8;

/** The first eight events of an element's `events` list; none when it is not a list. */
export function timelineEvents(element: Pick<WorldElement, "id" | "attributes">): TimelineEvent[] {
  const events = getAttributesObject(element.attributes).events;
  if (!Array.isArray(events)) return [];
  return events.slice(0, MAX_TIMELINE_EVENTS).map((event, position) => ({
    id: `${element.id}-${position}`,
    title: pick(event, ["title", "name", "label"], `Event ${position + 1}`),
    date: pick(event, ["date", "year", "time", "start", "startLabel"]),
    detail: pick(event, ["description", "summary", "notes"]),
  }));
}

// ---------------------------------------------------------------------------
// Dates and numbers

/** Short month, day and year in the given locale (the viewer's by default); "Recently" when there is no readable date. */
export function dateLabel(value: unknown, locale?: string): string {
  if (typeof value !== "string" && typeof value !== "number") return "Recently";
  if (value === "") return "Recently";
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return "Recently";
  return date.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric" });
}

/** A whole number with digit grouping in the given locale (the viewer's by default). */
export function groupDigits(value: number, locale?: string): string {
  return new Intl.NumberFormat(locale, { maximumFractionDigits: 0 }).format(value);
}

/** Kilobytes as the file gallery prints them: bytes ÷ 1024, rounded. */
export function kilobytes(bytes: unknown): number {
  return typeof bytes === "number" && Number.isFinite(bytes) ? Math.round(bytes / 1024) : 0;
}

/** Average words per chapter, rounded; 0 without chapters. */
export function averageWords(totalWords: number, chapters: number): number {
  return chapters > 0 ? Math.round(totalWords / chapters) : 0;
}

/** A chapter's position as two digits: 01, 02, … */
export function chapterNumber(index: number): string {
  return String(index + 1).padStart(2, "0");
}

/**
 * Percent of the storage quota in use, rounded and at most 100. A missing
 * limit, and one that is zero, negative or not a number, counts as the
 * default quota: a profile row can carry 0 before the backend has set it,
 * and dividing by it would print "Infinity% used".
 */
export function storageShare(profile: Pick<ProfileRow, "storage_used" | "storage_limit"> | null | undefined): number {
  const used = typeof profile?.storage_used === "number" && Number.isFinite(profile.storage_used) ? Math.max(0, profile.storage_used) : 0;
  const stored = profile?.storage_limit;
  const limit = typeof stored === "number" && Number.isFinite(stored) && stored > 0 ? stored : DEFAULT_STORAGE_LIMIT;
  return Math.min(100, Math.round((used / limit) * 100));
}

/** The 35 cells of a calendar card: days 1 to 31, four empty cells, every sixth cell tinted. */
export function calendarCells(): { day: number | null; tinted: boolean }[] {
  return Array.from({ length: 35 }, (_, position) => ({ day: position < 31 ? position + 1 : null, tinted: position % 6 === 0 }));
}

// ---------------------------------------------------------------------------
// Maps and images

function filled(attributes: unknown, key: string): boolean {
  const value = getAttributesObject(attributes)[key];
  return value !== undefined && value !== null && value !== "";
}

/**
 * A location with a map of its own counts as a map too. The location page
 * stores its image under `map_image_url`, older records under `map_url`;
 * pins alone also make a map.
 */
export function isMapLocation(element: Pick<WorldElement, "type" | "attributes">): boolean {
  if (element.type !== "location") return false;
  return filled(element.attributes, "map_image_url") || filled(element.attributes, "map_url") || filled(element.attributes, "waypoints");
}

/** The map elements together with the locations that count as maps, in the workspace's order. */
export function mapEntries(elements: readonly WorldElement[]): WorldElement[] {
  return elements.filter((element) => element.type === "map" || isMapLocation(element));
}

/** The stored picture of a map entry: the first of the keys that holds text. */
export function mapImageValue(attributes: unknown): string {
  const stored = getAttributesObject(attributes);
  for (const key of ["map_image_url", "map_url", "imageUrl", "url"]) {
    const value = stored[key];
    if (typeof value === "string" && value.trim() !== "") return value.trim();
  }
  return "";
}

export type ImageSource = { kind: "direct"; url: string } | { kind: "stored"; path: string } | null;

/**
 * How a stored image value is shown. Web addresses and inline image data
 * are used as they are; any other scheme ("javascript:", "file:") is
 * refused; the rest is a path in the private bucket that needs a signed
 * address first.
 */
export function imageSource(value: unknown): ImageSource {
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (text === "") return null;
  if (/^https?:\/\//i.test(text) || /^data:image\//i.test(text)) return { kind: "direct", url: text };
  if (/^[a-z][a-z0-9+.-]*:/i.test(text)) return null;
  return { kind: "stored", path: text };
}

// ---------------------------------------------------------------------------
// Counts

export interface ViewCounts {
  words: number;
  chapters: number;
  characters: number;
  locations: number;
  lore: number;
  items: number;
  ideas: number;
  maps: number;
  timelines: number;
  calendar: number;
  relationships: number;
  projects: number;
  files: number;
}

export interface ViewRecords {
  chapters: readonly ChapterRow[];
  worldElements: readonly WorldElement[];
  files: readonly FileRow[];
  projects: readonly ProjectRow[];
}

export function viewCounts({ chapters, worldElements, files, projects }: ViewRecords): ViewCounts {
  const ofType = (type: string) => worldElements.filter((element) => element.type === type).length;
  return {
    words: chapters.reduce((sum, chapter) => sum + (typeof chapter.word_count === "number" && Number.isFinite(chapter.word_count) ? chapter.word_count : 0), 0),
    chapters: chapters.length,
    characters: ofType("character"),
    locations: ofType("location"),
    lore: ofType("lore"),
    items: ofType("item"),
    ideas: ofType("idea"),
    maps: mapEntries(worldElements).length,
    timelines: ofType("timeline"),
    calendar: ofType("calendar"),
    // Every diagram, whatever its `diagramType`: the view shows them all as boards.
    relationships: ofType("lore_diagram"),
    projects: projects.length,
    files: files.length,
  };
}

export interface CompositionRow {
  key: keyof ViewCounts;
  labelKey: string;
  accent: string;
  count: number;
  /** The bar's fill, 0 to 1, against the largest of the ten counts. */
  share: number;
}

const COMPOSITION: readonly [keyof ViewCounts, string, keyof typeof MODULE_STYLES][] = [
  ["chapters", "dashboard.nav.manuscript", "manuscript"],
  ["characters", "dashboard.nav.characters", "characters"],
  ["locations", "dashboard.nav.locations", "locations"],
  ["lore", "dashboard.nav.lore", "lore"],
  ["items", "dashboard.nav.items", "items"],
  ["ideas", "dashboard.nav.ideas", "ideas"],
  ["maps", "dashboard.nav.maps", "maps"],
  ["timelines", "dashboard.nav.timelines", "timelines"],
  ["calendar", "dashboard.nav.calendar", "calendar"],
  ["relationships", "dashboard.nav.relationships", "relationships"],
];

export function compositionRows(counts: ViewCounts): CompositionRow[] {
  const largest = Math.max(1, ...COMPOSITION.map(([key]) => counts[key]));
  return COMPOSITION.map(([key, labelKey, module]) => ({
    key,
    labelKey,
    accent: MODULE_STYLES[module].accent,
    count: counts[key],
    share: counts[key] / largest,
  }));
}

// ---------------------------------------------------------------------------
// The index

export type PresentationSource =
  | { kind: "chapter"; record: ChapterRow }
  | { kind: "element"; record: WorldElement }
  | { kind: "file"; record: FileRow }
  | { kind: "project"; record: ProjectRow };

export interface PresentationItem {
  id: string;
  type: string;
  label: string;
  title: string;
  body: string;
  updatedAt: string | null;
  accent: string;
  icon: LucideIcon;
  source: PresentationSource;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function time(value: string | null): number {
  if (!value) return Number.NEGATIVE_INFINITY;
  const parsed = Date.parse(value);
  return Number.isNaN(parsed) ? Number.NEGATIVE_INFINITY : parsed;
}

/** The kind label of an element, "Entry" for kinds the view does not know. */
export function kindLabel(kind: string, t: Translate): string {
  return t(isKnownKind(kind) ? kindLabelKey(kind) : "view.common.entry");
}

export function elementItem(element: WorldElement, t: Translate): PresentationItem {
  const style = kindStyle(element.type);
  return {
    id: element.id,
    type: element.type,
    label: kindLabel(element.type, t),
    title: element.name || t("world.entry.untitled"),
    body: elementSummary(element),
    updatedAt: text(element.updated_at) || null,
    accent: style.accent,
    icon: style.icon,
    source: { kind: "element", record: element },
  };
}

/** Everything the view can open, newest change first. */
export function buildIndex({ chapters, worldElements, files, projects }: ViewRecords, t: Translate): PresentationItem[] {
  const items: PresentationItem[] = [
    ...chapters.map((chapter) => ({
      id: chapter.id,
      type: "chapter",
      label: t("manuscript.chapter.label"),
      title: chapter.title || t("manuscript.chapter.untitled"),
      body: viewText(getChapterText(chapter.content)),
      updatedAt: text(chapter.updated_at) || null,
      accent: MODULE_STYLES.manuscript.accent,
      icon: MODULE_STYLES.manuscript.icon,
      source: { kind: "chapter", record: chapter } as const,
    })),
    ...worldElements.map((element) => elementItem(element, t)),
    ...files.map((file) => ({
      id: file.id,
      type: "file",
      label: t(text(file.mime_type).startsWith("image/") ? "view.common.image" : "view.common.file"),
      title: file.file_name,
      body: text(file.mime_type) || t("view.common.uploadedFile"),
      updatedAt: text(file.created_at) || null,
      accent: MODULE_STYLES.files.accent,
      icon: MODULE_STYLES.files.icon,
      source: { kind: "file", record: file } as const,
    })),
    ...projects.map((project) => ({
      id: project.id,
      type: "project",
      label: t("view.common.project"),
      title: project.title,
      body: text(project.description) || text(project.genre) || t("view.common.projectWorkspace"),
      updatedAt: text(project.updated_at) || null,
      accent: MODULE_STYLES.projects.accent,
      icon: MODULE_STYLES.projects.icon,
      source: { kind: "project", record: project } as const,
    })),
  ];
  return items
    .map((item, position) => ({ item, position, at: time(item.updatedAt) }))
    .sort((a, b) => b.at - a.at || a.position - b.position)
    .map(({ item }) => item);
}

/** The items whose title, body, label or type contains the query (trimmed, any case); all for an empty query. */
export function filterIndex(items: readonly PresentationItem[], query: string): PresentationItem[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [...items];
  return items.filter((item) => [item.title, item.body, item.label, item.type].some((field) => field.toLowerCase().includes(needle)));
}
