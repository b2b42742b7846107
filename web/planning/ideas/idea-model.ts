// The idea board's rules without React: tags written as @word, the listed
// ideas, the three status columns and the attributes a move writes.
import { type Attributes, getAttributesObject, type WorldElement } from "@/web/foundation/data";

export type IdeaStatus = "new" | "in-progress" | "done";

export interface IdeaColumn {
  status: IdeaStatus;
  title: string;
  color: string;
}

export const IDEA_COLUMNS: readonly IdeaColumn[] = [
  { status: "new", title: "New Ideas", color: "#10b981" },
  { status: "in-progress", title: "In Progress", color: "#3b82f6" },
  { status: "done", title: "Done", color: "#6366f1" },
];

/** How many tags the filter column offers. */
export const SHOWN_TAGS = 12;

const TAG = /@([A-Za-z0-9_]+)/g;

/** The tags of a text, without "@", each once, first occurrence first. */
export function extractTags(text: string): string[] {
  const seen = new Set<string>();
  for (const match of text.matchAll(TAG)) seen.add(match[1]);
  return [...seen];
}

/** A piece of an idea's text: plain, or an @word drawn as a tag. */
export interface TextPiece {
  text: string;
  tag: boolean;
}

/** The text cut into plain runs and @word runs, in order; joined they give the text back. */
export function splitTags(text: string): TextPiece[] {
  const pieces: TextPiece[] = [];
  let at = 0;
  for (const match of text.matchAll(TAG)) {
    const start = match.index ?? 0;
    if (start > at) pieces.push({ text: text.slice(at, start), tag: false });
    pieces.push({ text: match[0], tag: true });
    at = start + match[0].length;
  }
  if (at < text.length) pieces.push({ text: text.slice(at), tag: false });
  return pieces;
}

/** The stored status; a missing or empty one counts as new. Other values are kept as they are. */
export function ideaStatus(idea: Pick<WorldElement, "attributes">): string {
  const status = getAttributesObject(idea.attributes).status;
  return typeof status === "string" && status !== "" ? status : "new";
}

/** Every tag of every idea's description, sorted by character code. */
export function boardTags(ideas: readonly WorldElement[]): string[] {
  const tags = new Set<string>();
  for (const idea of ideas) for (const tag of extractTags(idea.description ?? "")) tags.add(tag);
  return [...tags].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

/** The ideas matching the search text and the tag (a contained "@tag"), newest first. */
export function listIdeas(ideas: readonly WorldElement[], search: string, tag: string | null): WorldElement[] {
  const needle = search.toLowerCase();
  const tagText = tag === null ? null : `@${tag.toLowerCase()}`;
  return ideas
    .filter((idea) => {
      const name = (idea.name ?? "").toLowerCase();
      const description = (idea.description ?? "").toLowerCase();
      if (needle && !name.includes(needle) && !description.includes(needle)) return false;
      return tagText === null || description.includes(tagText);
    })
    .sort((a, b) => (b.created_at ?? "").localeCompare(a.created_at ?? ""));
}

/** The ideas of one column, in list order. */
export function columnIdeas(listed: readonly WorldElement[], status: IdeaStatus): WorldElement[] {
  return listed.filter((idea) => ideaStatus(idea) === status);
}

/**
 * The attributes to save when a drag ends, or null when it changes nothing
 * (dropped outside every column, or back into its own).
 */
export function movedAttributes(idea: Pick<WorldElement, "attributes">, from: string, to: string | null): Attributes | null {
  if (to === null || to === from) return null;
  if (!IDEA_COLUMNS.some((column) => column.status === to)) return null;
  return { ...getAttributesObject(idea.attributes), status: to };
}

/** A quick idea's text may be saved when it holds more than blanks. */
export function canSaveQuickIdea(text: string, saving: boolean): boolean {
  return !saving && text.trim() !== "";
}
