// What the workspace sidebar shows, computed from the workspace state: the
// counts beside each module, the entries nested beneath them and which
// module is active. Pure functions, so the rules are testable on their own.
import { getAttributeText, getCharacterImagePath, readMapImage, type ChapterRow, type FileRow, type ProjectRow, type WorldElement } from "@/web/foundation/data";
import { getNavItemBySegment, type DashboardModule, type SidebarCountKey } from "../navigation";

export type SidebarCounts = Record<SidebarCountKey, number>;

export interface SidebarEntry {
  id: string;
  title: string;
  /** Characters only: the stored image path, empty when none. */
  imagePath?: string;
}

export interface SidebarInputs {
  chapters?: readonly ChapterRow[] | null;
  worldElements?: readonly WorldElement[] | null;
  files?: readonly FileRow[] | null;
  projects?: readonly ProjectRow[] | null;
}

/** A relationship tree is a lore diagram marked as one, or not marked at all. */
export function isRelationshipDiagram(element: WorldElement): boolean {
  if (element.type !== "lore_diagram") return false;
  const kind = getAttributeText(element.attributes, "diagramType");
  const raw = element.attributes && (element.attributes as Record<string, unknown>).diagramType;
  if (raw !== undefined && raw !== null && typeof raw !== "string") return false;
  return kind === "" || kind === "relationship";
}

/** A location with its own map image or pins also counts as a map. */
export function isMapLocation(element: WorldElement): boolean {
  if (element.type !== "location") return false;
  return readMapImage(element.attributes) !== "" || nonEmpty(element.attributes, "waypoints");
}

function nonEmpty(attributes: unknown, key: string): boolean {
  const value = attributes && typeof attributes === "object" ? (attributes as Record<string, unknown>)[key] : undefined;
  if (value === undefined || value === null) return false;
  if (typeof value === "string") return value !== "";
  return true;
}

const KIND_OF_MODULE: Partial<Record<DashboardModule, string>> = {
  characters: "character",
  locations: "location",
  items: "item",
  ideas: "idea",
  maps: "map",
  timelines: "timeline",
  calendar: "calendar",
  lore: "lore",
  research: "research",
  encyclopedia: "encyclopedia",
  arcs: "arc",
};

function ofModule(elements: readonly WorldElement[], module: DashboardModule): WorldElement[] {
  if (module === "relationships") return elements.filter(isRelationshipDiagram);
  if (module === "maps") return elements.filter((element) => element.type === "map" || isMapLocation(element));
  const kind = KIND_OF_MODULE[module];
  return kind ? elements.filter((element) => element.type === kind) : [];
}

export function computeSidebarCounts(inputs: SidebarInputs): SidebarCounts {
  const chapters = inputs.chapters ?? [];
  const elements = inputs.worldElements ?? [];
  const files = inputs.files ?? [];
  const projects = inputs.projects ?? [];
  const count = (module: DashboardModule) => ofModule(elements, module).length;
  return {
    totalEntries: chapters.length + elements.length + files.length,
    chapters: chapters.length,
    characters: count("characters"),
    locations: count("locations"),
    lore: count("lore"),
    items: count("items"),
    ideas: count("ideas"),
    research: count("research"),
    encyclopedia: count("encyclopedia"),
    arcs: count("arcs"),
    maps: count("maps"),
    timelines: count("timelines"),
    calendar: count("calendar"),
    relationships: count("relationships"),
    files: files.length,
    projects: projects.length,
  };
}

export interface EntryTitles {
  untitledChapter: string;
  untitled: string;
}

/**
 * The entries listed beneath each nested module, in the workspace state's
 * order; with `only`, of those modules alone (the sidebar lists the entries
 * of expanded modules only, and a project may hold thousands).
 */
export function computeSidebarEntries(
  inputs: SidebarInputs,
  titles: EntryTitles,
  only?: ReadonlySet<DashboardModule>,
): Partial<Record<DashboardModule, SidebarEntry[]>> {
  const elements = inputs.worldElements ?? [];
  const result: Partial<Record<DashboardModule, SidebarEntry[]>> = {};
  if (!only || only.has("manuscript")) {
    result.manuscript = (inputs.chapters ?? []).map((chapter) => ({ id: chapter.id, title: chapter.title || titles.untitledChapter }));
  }
  for (const module of [...Object.keys(KIND_OF_MODULE), "relationships"] as DashboardModule[]) {
    if (only && !only.has(module)) continue;
    result[module] = ofModule(elements, module).map((element) => {
      const entry: SidebarEntry = { id: element.id, title: element.name || titles.untitled };
      if (module === "characters") entry.imagePath = getCharacterImagePath(element.attributes);
      return entry;
    });
  }
  return result;
}

/**
 * The active module: a public guest's `module` parameter when given, else the
 * second segment of the path ("/dashboard/<segment>"), else the dashboard.
 */
export function activeModuleOf(pathname: string | null | undefined, moduleParam: string | null | undefined, isPublicGuest: boolean): DashboardModule {
  if (isPublicGuest && moduleParam) return moduleParam as DashboardModule;
  const path = (pathname || "/dashboard").split("?")[0];
  const segments = path.split("/").filter(Boolean);
  return getNavItemBySegment(segments[1])?.id ?? "dashboard";
}

/** The first letter of a trimmed title in upper case, or the fallback for an empty one. */
export function initialOf(title: string | null | undefined, fallback: string): string {
  const trimmed = (title ?? "").trim();
  return trimmed ? Array.from(trimmed)[0].toUpperCase() : fallback;
}

/** "1 project", "0 projects", "3 projects". */
export function projectCountLabel(count: number): string {
  return `${count} ${count === 1 ? "project" : "projects"}`;
}

/** Projects whose title contains the search text, case-insensitively; a blank search keeps all. */
export function filterProjects<T extends { title?: string | null }>(projects: readonly T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...projects];
  return projects.filter((project) => (project.title ?? "").toLowerCase().includes(needle));
}

/** The question the entry menu asks before deleting. */
export function deleteQuestion(title: string): string {
  return `Delete "${title}"?`;
}

/** A failure's own message when it has one, else the fallback. */
export function messageOf(error: unknown, fallback: string): string {
  if (error && typeof error === "object" && "message" in error) {
    const message = (error as { message: unknown }).message;
    if (typeof message === "string" && message) return message;
  }
  return fallback;
}
