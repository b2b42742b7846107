import { requireClient } from "./deps";
import { normalizeWorldElement } from "./records";
import type { ChapterRow, ProjectRow, WorldElement } from "./types";

export interface ExportSourceQuery {
  /** true: every chapter; false: none; a list: only those ids. */
  chapters: boolean | string[];
  /** Stored world-element types to read; none when empty. */
  kinds: string[];
}

export interface ExportSourceRows {
  project: ProjectRow | null;
  chapters: ChapterRow[];
  elements: WorldElement[];
}

/**
 * The rows an export is made from, read straight from the backend rather
 * than from a page's snapshot, so that an export holds what is stored. The
 * three reads run at once; their errors are thrown in a fixed order
 * (project, chapters, elements) whatever order they arrive in. A missing
 * project is not an error here: the caller decides what to say.
 */
export async function readExportSource(projectId: string, query: ExportSourceQuery): Promise<ExportSourceRows> {
  const client = await requireClient();
  const wantsChapters = query.chapters === true || (Array.isArray(query.chapters) && query.chapters.length > 0);
  const [project, chapters, elements] = await Promise.all([
    client.from("projects").select("*").eq("id", projectId).maybeSingle(),
    wantsChapters
      ? Array.isArray(query.chapters)
        ? client.from("chapters").select("*").eq("project_id", projectId).in("id", query.chapters).order("order_index", { ascending: true })
        : client.from("chapters").select("*").eq("project_id", projectId).order("order_index", { ascending: true })
      : Promise.resolve({ data: [], error: null }),
    query.kinds.length > 0
      ? client.from("world_elements").select("*").eq("project_id", projectId).in("type", query.kinds)
      : Promise.resolve({ data: [], error: null }),
  ]);
  if (project.error) throw project.error;
  if (!project.data) return { project: null, chapters: [], elements: [] };
  if (chapters.error) throw chapters.error;
  if (elements.error) throw elements.error;
  return {
    project: project.data as ProjectRow,
    chapters: (chapters.data ?? []) as ChapterRow[],
    elements: ((elements.data ?? []) as WorldElement[]).map(normalizeWorldElement),
  };
}
