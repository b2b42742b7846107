// Research dossiers as data: how a dossier's attributes and its three JSON
// lists are read, the statuses and source types, the card texts and the
// filtered list, and the record a new dossier gets.
import type { Attributes, WorldElement } from "@/web/foundation/data";
import { getAttributesObject, PAGE_NEW_ENTRIES } from "@/web/foundation/data";
import { plainText, readJsonObjects } from "@/web/entry-kit";

export const RESEARCH_STATUSES = [
  { value: "active", label: "Active", color: "#fbbf24" },
  { value: "lead", label: "Lead", color: "#22d3ee" },
  { value: "resolved", label: "Resolved", color: "#34d399" },
  { value: "archived", label: "Archived", color: "#94a3b8" },
] as const;

export const SOURCE_TYPES = [
  { value: "web", label: "Web", color: "#5b9bff" },
  { value: "book", label: "Book", color: "#fbbf24" },
  { value: "article", label: "Article", color: "#34d399" },
  { value: "interview", label: "Interview", color: "#f472b6" },
  { value: "video", label: "Video", color: "#a78bfa" },
  { value: "other", label: "Other", color: "#94a3b8" },
] as const;

export type ResearchStatus = (typeof RESEARCH_STATUSES)[number];
export type SourceType = (typeof SOURCE_TYPES)[number];
export type StatusFilter = "all" | ResearchStatus["value"];

/** The seven attributes the editor owns, with the value each reads as when missing or empty. */
export const DOSSIER_ATTRIBUTE_DEFAULTS = {
  status: "active",
  topic: "",
  tags: "",
  findings: "",
  sources: "[]",
  questions: "[]",
  notes: "[]",
} as const;

export type DossierAttributes = { -readonly [K in keyof typeof DOSSIER_ATTRIBUTE_DEFAULTS]: string };
export type DossierList = "sources" | "questions" | "notes";

export interface DossierDraft {
  name: string;
  description: string;
  attributes: DossierAttributes;
}

/** Each list entry keeps the fields it was stored with; the named ones are read safely. */
export interface ResearchSource {
  [field: string]: unknown;
  id: string;
  title: string;
  url: string;
  type: string;
}

export interface ResearchQuestion {
  [field: string]: unknown;
  id: string;
  text: string;
  answered: boolean;
}

export interface ResearchNote {
  [field: string]: unknown;
  id: string;
  body: string;
  ts: string;
}

export const UNTITLED = "Untitled";
const NEW_DOSSIER = PAGE_NEW_ENTRIES.research!;
export const NEW_DOSSIER_NAME = NEW_DOSSIER.name;

/** The attributes a new dossier is stored with; they replace what creation gave it. */
export function newDossierAttributes(): Attributes {
  return NEW_DOSSIER.attributes();
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** Stored list values that are real arrays are kept as their JSON text; anything else that is not text reads as the default. */
function attributeText(value: unknown): string {
  if (Array.isArray(value)) return JSON.stringify(value);
  return text(value);
}

export function readDossierAttributes(attributes: unknown): DossierAttributes {
  const stored = getAttributesObject(attributes);
  const read = {} as DossierAttributes;
  for (const [key, fallback] of Object.entries(DOSSIER_ATTRIBUTE_DEFAULTS) as [keyof DossierAttributes, string][]) {
    read[key] = attributeText(stored[key]) || fallback;
  }
  return read;
}

export function readDossierDraft(dossier: WorldElement): DossierDraft {
  return { name: text(dossier.name), description: text(dossier.description), attributes: readDossierAttributes(dossier.attributes) };
}

export function sameDossierDraft(a: DossierDraft, b: DossierDraft): boolean {
  if (a.name !== b.name || a.description !== b.description) return false;
  return (Object.keys(DOSSIER_ATTRIBUTE_DEFAULTS) as (keyof DossierAttributes)[]).every((key) => a.attributes[key] === b.attributes[key]);
}

/** The row written for a draft: the stored attributes with the editor's seven written over them. */
export function dossierUpdates(stored: WorldElement | undefined, draft: DossierDraft): Partial<WorldElement> {
  return {
    name: draft.name,
    description: draft.description,
    attributes: { ...getAttributesObject(stored?.attributes), ...draft.attributes },
  };
}

/**
 * A list entry's id: stored ones are kept; an entry stored without one is
 * known by its place, under a prefix no stored id carries, and is written
 * back without an id.
 */
const PLACE_ID = "\u0000place-";

function idOf(item: Record<string, unknown>, index: number): string {
  return typeof item.id === "string" && item.id ? item.id : `${PLACE_ID}${index}`;
}

export function readSources(value: unknown): ResearchSource[] {
  return readJsonObjects(value, (item, index) => ({ ...item, id: idOf(item, index), title: text(item.title), url: text(item.url), type: text(item.type) }));
}

export function readQuestions(value: unknown): ResearchQuestion[] {
  return readJsonObjects(value, (item, index) => ({ ...item, id: idOf(item, index), text: text(item.text), answered: item.answered === true }));
}

export function readNotes(value: unknown): ResearchNote[] {
  return readJsonObjects(value, (item, index) => ({ ...item, id: idOf(item, index), body: text(item.body), ts: text(item.ts) }));
}

/** The stored text of a whole list; ids that were only places are not written. */
export function writeList(items: readonly { id: string }[]): string {
  return JSON.stringify(items.map((item) => (item.id.startsWith(PLACE_ID) ? withoutId(item) : item)));
}

function withoutId(item: { id: string }): Record<string, unknown> {
  const { id: _place, ...rest } = item;
  return rest;
}

export function newSource(id: string): ResearchSource {
  return { id, title: "", url: "", type: "web" };
}

export function newQuestion(id: string): ResearchQuestion {
  return { id, text: "", answered: false };
}

export function newNote(id: string, now: Date): ResearchNote {
  return { id, body: "", ts: now.toISOString() };
}

/** The status shown for a stored value: any value outside the four shows as Active. */
export function statusOf(value: string): ResearchStatus {
  return RESEARCH_STATUSES.find((status) => status.value === value) ?? RESEARCH_STATUSES[0];
}

/** The source type shown for a stored value: any value outside the six shows as Web. */
export function sourceTypeOf(value: string): SourceType {
  return SOURCE_TYPES.find((type) => type.value === value) ?? SOURCE_TYPES[0];
}

/** Whether a source's address gets a link: it begins with "http" and is an http or https address. */
export function isSourceLink(url: string): boolean {
  if (!url.startsWith("http")) return false;
  try {
    const parsed = new URL(url);
    return parsed.protocol === "http:" || parsed.protocol === "https:";
  } catch {
    return false;
  }
}

export function statusCounts(dossiers: readonly WorldElement[]): Record<StatusFilter, number> {
  const counts = { all: dossiers.length } as Record<StatusFilter, number>;
  for (const status of RESEARCH_STATUSES) counts[status.value] = 0;
  for (const dossier of dossiers) {
    const value = readDossierAttributes(dossier.attributes).status;
    if (value in counts && value !== "all") counts[value as StatusFilter] += 1;
  }
  return counts;
}

/** Dossiers of the filter whose name, topic, tags or description HTML hold the search text, in workspace order. */
export function filterDossiers(dossiers: readonly WorldElement[], filter: StatusFilter, search: string): WorldElement[] {
  const query = search.toLowerCase().trim();
  return dossiers.filter((dossier) => {
    const attributes = readDossierAttributes(dossier.attributes);
    if (filter !== "all" && attributes.status !== filter) return false;
    if (!query) return true;
    return [text(dossier.name), attributes.topic, attributes.tags, text(dossier.description)].some((field) => field.toLowerCase().includes(query));
  });
}

export interface DossierCardText {
  excerpt: string;
  sources: string;
  open: string;
}

export function dossierCardText(dossier: WorldElement): DossierCardText {
  const attributes = readDossierAttributes(dossier.attributes);
  const excerpt = plainText(text(dossier.description)) || plainText(attributes.findings) || "No findings yet.";
  const sourceCount = readSources(attributes.sources).length;
  const open = readQuestions(attributes.questions).filter((question) => !question.answered).length;
  return { excerpt, sources: `${sourceCount} ${sourceCount === 1 ? "source" : "sources"}`, open: `${open} open` };
}

/** A note's time in the user's locale, medium date and short time; a time that cannot be read shows as stored. */
export function noteTime(ts: string, locale?: string): string {
  const date = new Date(ts);
  if (Number.isNaN(date.getTime())) return ts;
  return date.toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" });
}
