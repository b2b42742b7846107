// The export wizard's rules, apart from React: the starting options, the
// book-edition switch, what the request asks for, the summary's lines and
// the status pill. The page keeps the state; these functions decide.
import type { ChapterRow, WorldElement } from "@/web/foundation/data";
import type { ExportFormat, ExportOptions } from "../types";

/** The options the page edits; research and encyclopedia are never set here. */
export interface WizardOptions {
  includeManuscript: boolean;
  includeTitlePage: boolean;
  includeTableOfContents: boolean;
  exportAsBook: boolean;
  includeCharacters: boolean;
  includeLocations: boolean;
  includeLore: boolean;
  includeItems: boolean;
  includeIdeas: boolean;
}

export const INITIAL_FORMAT: ExportFormat = "docx";

export const INITIAL_OPTIONS: WizardOptions = {
  includeManuscript: true,
  includeTitlePage: true,
  includeTableOfContents: true,
  exportAsBook: false,
  includeCharacters: true,
  includeLocations: true,
  includeLore: true,
  includeItems: true,
  includeIdeas: true,
};

export type ContentSwitch = Exclude<keyof WizardOptions, "exportAsBook">;

export const CONTENT_SWITCHES: { option: ContentSwitch; label: string; description: string }[] = [
  { option: "includeManuscript", label: "exp.option.manuscript.label", description: "exp.option.manuscript.desc" },
  { option: "includeTitlePage", label: "exp.option.titlePage.label", description: "exp.option.titlePage.desc" },
  { option: "includeTableOfContents", label: "exp.option.toc.label", description: "exp.option.toc.desc" },
  { option: "includeCharacters", label: "exp.option.characters.label", description: "exp.option.characters.desc" },
  { option: "includeLocations", label: "exp.option.locations.label", description: "exp.option.locations.desc" },
  { option: "includeLore", label: "exp.option.lore.label", description: "exp.option.lore.desc" },
  { option: "includeItems", label: "exp.option.items.label", description: "exp.option.items.desc" },
  { option: "includeIdeas", label: "exp.option.ideas.label", description: "exp.option.ideas.desc" },
];

const WORLD_SWITCHES: ContentSwitch[] = ["includeCharacters", "includeLocations", "includeLore", "includeItems", "includeIdeas"];

/**
 * The book edition compiles the chapters alone: turning it on brings in the
 * manuscript, title page and contents and leaves the world sections out;
 * turning it off changes nothing else. The switches stay usable.
 */
export function setBookEdition(options: WizardOptions, on: boolean): WizardOptions {
  const next: WizardOptions = { ...options, exportAsBook: on, includeManuscript: true };
  if (on) {
    next.includeTitlePage = true;
    next.includeTableOfContents = true;
    for (const option of WORLD_SWITCHES) next[option] = false;
  }
  return next;
}

/**
 * The chapter set the page exports: the active project's chapter ids, taken
 * once they first arrive and kept while the page stays on that project. A
 * set belongs to its project: when the active project changes the set is
 * taken again from the new project's chapters, so that an export never
 * asks for the chapters of the project the user left.
 */
export interface ChapterSet {
  projectId: string;
  ids: string[];
}

export function nextChapterSet(current: ChapterSet | null, projectId: string | null, chapters: ChapterRow[]): ChapterSet | null {
  if (!projectId) return null;
  if (current && current.projectId === projectId) return current;
  const own = chapters.filter((chapter) => chapter.project_id === projectId);
  if (own.length === 0) return null;
  return { projectId, ids: own.map((chapter) => chapter.id) };
}

/**
 * What the request asks for. When chapters were added while the page was
 * open, the set (smaller than the project's chapters now) is sent as a list,
 * so the file holds what the user saw in the summary.
 */
export function requestOptions(options: WizardOptions, set: ChapterSet | null, chaptersNow: number): ExportOptions {
  const request: ExportOptions = { ...options };
  if (options.includeManuscript && set && set.ids.length > 0 && set.ids.length < chaptersNow) {
    request.includeManuscript = [...set.ids];
  }
  return request;
}

export interface SummaryLine {
  key: string;
  count: number;
  unit: "exp.summary.chapters" | "exp.summary.entries";
}

const SUMMARY_KINDS: [ContentSwitch, string, string][] = [
  ["includeCharacters", "exp.summary.characters", "character"],
  ["includeLocations", "exp.summary.locations", "location"],
  ["includeLore", "exp.summary.lore", "lore"],
  ["includeItems", "exp.summary.items", "item"],
  ["includeIdeas", "exp.summary.ideas", "idea"],
];

/** The "Included Sections" lines; the title page and contents are not listed. */
export function summaryLines(options: WizardOptions, set: ChapterSet | null, projectId: string | null, elements: WorldElement[]): SummaryLine[] {
  const lines: SummaryLine[] = [];
  if (options.includeManuscript) lines.push({ key: "exp.summary.manuscript", count: set?.ids.length ?? 0, unit: "exp.summary.chapters" });
  for (const [option, key, kind] of SUMMARY_KINDS) {
    if (!options[option]) continue;
    const count = elements.filter((element) => element.type === kind && (!projectId || element.project_id === projectId)).length;
    lines.push({ key, count, unit: "exp.summary.entries" });
  }
  return lines;
}

export type PillState = "saving" | "error" | "saved" | "idle";

export function pillState(exporting: boolean, exportError: string | null, workspaceError: string | null, success: boolean): PillState {
  if (exporting) return "saving";
  if (exportError || workspaceError) return "error";
  if (success) return "saved";
  return "idle";
}
