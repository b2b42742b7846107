// Story arcs without React: archetypes, beat statuses, reading the stored
// outline (also under its older key), progress and the rows a save writes.
import { type Attributes, getAttributesObject, getAttributeText, type WorldElement } from "@/web/foundation/data";

export type ArcArchetypeValue = "character" | "plot" | "subplot" | "redemption" | "romance" | "quest" | "theme" | "custom";

export interface ArcArchetype {
  value: ArcArchetypeValue;
  label: string;
  /** Name of the line icon drawn for it. */
  icon: "users" | "route" | "compass" | "shield" | "heart" | "flag" | "quote" | "target";
  color: string;
  description: string;
}

export const ARC_ARCHETYPES: readonly ArcArchetype[] = [
  { value: "character", label: "Character arc", icon: "users", color: "#5b9bff", description: "How a character grows or changes over the story" },
  { value: "plot", label: "Main plot", icon: "route", color: "#fbbf24", description: "The driving narrative spine" },
  { value: "subplot", label: "Subplot", icon: "compass", color: "#22d3ee", description: "A secondary thread woven through the story" },
  { value: "redemption", label: "Redemption", icon: "shield", color: "#34d399", description: "A descent and a return" },
  { value: "romance", label: "Romance", icon: "heart", color: "#f472b6", description: "Two characters' relationship over time" },
  { value: "quest", label: "Quest", icon: "flag", color: "#a78bfa", description: "A journey with a clear goal" },
  { value: "theme", label: "Theme", icon: "quote", color: "#fb923c", description: "An idea or motif the story explores" },
  { value: "custom", label: "Custom", icon: "target", color: "#94a3b8", description: "A bespoke trajectory" },
];

export type BeatStatus = "planned" | "drafted" | "written";

export const BEAT_STATUSES: readonly { value: BeatStatus; label: string; color: string }[] = [
  { value: "planned", label: "Planned", color: "#94a3b8" },
  { value: "drafted", label: "Drafted", color: "#fbbf24" },
  { value: "written", label: "Written", color: "#34d399" },
];

export interface ArcBeat {
  id: string;
  title: string;
  description: string;
  status: BeatStatus;
  chapterId?: string;
}

const DEFAULT_BEATS: readonly [string, string][] = [
  ["Status quo", "Where we begin."],
  ["Inciting incident", "The event that sets the arc in motion."],
  ["Rising tension", "Stakes escalate."],
  ["Midpoint", "A pivot — false victory or false defeat."],
  ["Crisis", "All seems lost."],
  ["Climax", "The decisive confrontation."],
  ["Resolution", "The new normal."],
];

export type NewId = () => string;
const randomId: NewId = () => crypto.randomUUID();

/** The archetype of a stored value; an unknown one is shown as the first. */
export function archetypeOf(value: string): ArcArchetype {
  return ARC_ARCHETYPES.find((a) => a.value === value) ?? ARC_ARCHETYPES[0];
}

export function beatStatus(value: string): (typeof BEAT_STATUSES)[number] {
  return BEAT_STATUSES.find((s) => s.value === value) ?? BEAT_STATUSES[0];
}

/** planned → drafted → written → planned; anything else becomes planned. */
export function nextBeatStatus(status: string): BeatStatus {
  if (status === "planned") return "drafted";
  if (status === "drafted") return "written";
  return "planned";
}

export function defaultBeats(newId: NewId = randomId): ArcBeat[] {
  return DEFAULT_BEATS.map(([title, description]) => ({ id: newId(), title, description, status: "planned" }));
}

/** The outline's stored text: `beats` when it is a text, else the older `milestones`, else an empty list. */
export function beatsText(attributes: unknown): string {
  const stored = getAttributesObject(attributes);
  if (typeof stored.beats === "string") return stored.beats;
  if (typeof stored.milestones === "string") return stored.milestones;
  return "[]";
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** Reads an outline text; anything that is not a JSON list gives no beats. */
export function parseBeats(source: string, newId: NewId = randomId): ArcBeat[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(source);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.map((raw) => {
    const entry = getAttributesObject(raw);
    const stored = text(entry.status);
    const status: BeatStatus =
      stored === "planned" || stored === "drafted" || stored === "written" ? stored : stored === "" && entry.completed ? "written" : "planned";
    const beat: ArcBeat = { id: text(entry.id) || newId(), title: text(entry.title), description: text(entry.description), status };
    if (typeof entry.chapterId === "string" && entry.chapterId !== "") beat.chapterId = entry.chapterId;
    return beat;
  });
}

export function serializeBeats(beats: readonly ArcBeat[]): string {
  return JSON.stringify(
    beats.map(({ id, title, description, status, chapterId }) => (chapterId ? { id, title, description, status, chapterId } : { id, title, description, status })),
  );
}

/**
 * Per cent of an outline: round((w + d / 2) / n × 100), halves up, in
 * integers only: (100·(2w + d) + n) div 2n. Null without beats.
 */
export function arcProgress(beats: readonly Pick<ArcBeat, "status">[]): number | null {
  const n = beats.length;
  if (n === 0) return null;
  const w = beats.filter((b) => b.status === "written").length;
  const d = beats.filter((b) => b.status === "drafted").length;
  return Math.floor((100 * (2 * w + d) + n) / (2 * n));
}

export function countLine(beats: readonly Pick<ArcBeat, "status">[]): string {
  const w = beats.filter((b) => b.status === "written").length;
  const d = beats.filter((b) => b.status === "drafted").length;
  return `${w} W · ${d} D · ${beats.length - w - d} P`;
}

/** What the detail edits. */
export interface ArcDraft {
  name: string;
  description: string;
  arcType: string;
  linkedCharacterId: string;
  color: string;
  themes: string;
  questions: string;
  notes: string;
  beats: ArcBeat[];
}

/** An arc read for its card and its detail; `beats` comes from the caller's reading of the outline. */
export function readArc(element: Pick<WorldElement, "name" | "description" | "attributes">, beats: ArcBeat[]): ArcDraft {
  const attributes = element.attributes;
  return {
    name: element.name ?? "",
    description: element.description ?? "",
    arcType: getAttributeText(attributes, "arcType") || "character",
    linkedCharacterId: getAttributeText(attributes, "linkedCharacterId"),
    color: getAttributeText(attributes, "color"),
    themes: getAttributeText(attributes, "themes"),
    questions: getAttributeText(attributes, "questions"),
    notes: getAttributeText(attributes, "notes"),
    beats,
  };
}

export function arcColor(draft: Pick<ArcDraft, "color" | "arcType">): string {
  return draft.color || archetypeOf(draft.arcType).color;
}

/** Two drafts hold the same content. */
export function sameArc(a: ArcDraft, b: ArcDraft): boolean {
  return arcKey(a) === arcKey(b);
}

function arcKey(d: ArcDraft): string {
  return JSON.stringify([d.name, d.description, d.arcType, d.linkedCharacterId, d.color, d.themes, d.questions, d.notes, serializeBeats(d.beats)]);
}

/** The row a save writes: the freshest stored attributes with the detail's written over them; `milestones` stays. */
export function arcUpdates(fresh: Pick<WorldElement, "attributes"> | undefined, draft: ArcDraft): { name: string; description: string; attributes: Attributes } {
  return {
    name: draft.name,
    description: draft.description,
    attributes: {
      ...getAttributesObject(fresh?.attributes),
      arcType: draft.arcType,
      linkedCharacterId: draft.linkedCharacterId,
      color: draft.color,
      themes: draft.themes,
      questions: draft.questions,
      notes: draft.notes,
      beats: serializeBeats(draft.beats),
    },
  };
}

/** The first save of a new arc: its name and exactly three attributes. */
export function newArcUpdates(archetype: ArcArchetype, newId: NewId = randomId): { name: string; attributes: Attributes } {
  return {
    name: `New ${archetype.label.toLowerCase()}`,
    attributes: { arcType: archetype.value, color: archetype.color, beats: serializeBeats(defaultBeats(newId)) },
  };
}

/** Tags replaced by blanks, for the card's two lines. */
export function plainSummary(html: string): string {
  return html.replace(/<[^>]*>/g, " ");
}

/** The list filter: archetype ("all" or a value) and the search in the name or the stored description. */
export function matchesArc(element: Pick<WorldElement, "name" | "description" | "attributes">, filter: string, search: string): boolean {
  if (filter !== "all" && archetypeOf(getAttributeText(element.attributes, "arcType")).value !== filter) return false;
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  return (element.name ?? "").toLowerCase().includes(needle) || (element.description ?? "").toLowerCase().includes(needle);
}

/** Swaps a beat with its neighbour; out of range changes nothing. */
export function moveBeat(beats: readonly ArcBeat[], index: number, by: -1 | 1): ArcBeat[] {
  const other = index + by;
  if (index < 0 || index >= beats.length || other < 0 || other >= beats.length) return [...beats];
  const next = [...beats];
  [next[index], next[other]] = [next[other], next[index]];
  return next;
}
