// Pure changes to a loaded snapshot. Operations apply them to the latest
// snapshot, never to the one they started with, so that results of
// overlapping operations are merged rather than lost; the "unless listed"
// checks keep a record from appearing twice when a load and a create overlap.
import { sortChapters, sortFiles, sortProjects } from "../data";
import type { ChapterRow, FileRow, ProfileRow, ProjectRow, WorkspaceSnapshot, WorldElement } from "../data";

type Snapshot = WorkspaceSnapshot;

export function addChapter(s: Snapshot, chapter: ChapterRow): Snapshot {
  if (s.chapters.some((c) => c.id === chapter.id)) return s;
  return { ...s, chapters: sortChapters([...s.chapters, chapter]) };
}

export function replaceChapter(s: Snapshot, chapter: ChapterRow): Snapshot {
  return { ...s, chapters: s.chapters.map((c) => (c.id === chapter.id ? chapter : c)) };
}

export function removeChapter(s: Snapshot, id: string): Snapshot {
  return { ...s, chapters: s.chapters.filter((c) => c.id !== id) };
}

/** Online reorder: named chapters take their positions; one not named keeps its place relative to the others. */
export function orderChaptersOnline(s: Snapshot, ids: string[], now?: string): Snapshot {
  const position = new Map(ids.map((id, index) => [id, index]));
  const named = s.chapters.filter((c) => position.has(c.id)).sort((a, b) => position.get(a.id)! - position.get(b.id)!);
  let next = 0;
  const chapters = s.chapters.map((c) => {
    if (!position.has(c.id)) return c;
    const chapter = named[next++];
    return { ...chapter, order_index: position.get(chapter.id)!, ...(now ? { updated_at: now } : {}) };
  });
  return { ...s, chapters };
}

/** Offline reorder: the chapters become exactly those named, in that order. */
export function orderChaptersOffline(s: Snapshot, ids: string[], now: string): Snapshot {
  const byId = new Map(s.chapters.map((c) => [c.id, c]));
  const chapters = ids
    .map((id) => byId.get(id))
    .filter((c): c is ChapterRow => !!c)
    .map((c, index) => ({ ...c, order_index: index, updated_at: now }));
  return { ...s, chapters };
}

export function addElementInFront(s: Snapshot, element: WorldElement): Snapshot {
  if (s.worldElements.some((e) => e.id === element.id)) return s;
  return { ...s, worldElements: [element, ...s.worldElements] };
}

export function replaceElement(s: Snapshot, element: WorldElement): Snapshot {
  return { ...s, worldElements: s.worldElements.map((e) => (e.id === element.id ? element : e)) };
}

export function removeElement(s: Snapshot, id: string): Snapshot {
  return { ...s, worldElements: s.worldElements.filter((e) => e.id !== id) };
}

/** Each named element's attribute `order_index` becomes its position; the list order stays. */
export function numberElements(s: Snapshot, ids: string[], now?: string): Snapshot {
  const position = new Map(ids.map((id, index) => [id, index]));
  return {
    ...s,
    worldElements: s.worldElements.map((e) => {
      if (!position.has(e.id)) return e;
      const attributes = e.attributes && typeof e.attributes === "object" && !Array.isArray(e.attributes) ? e.attributes : {};
      return { ...e, attributes: { ...attributes, order_index: position.get(e.id) }, ...(now ? { updated_at: now } : {}) };
    }),
  };
}

function withStorageUsed(profile: ProfileRow | null, delta: number): ProfileRow | null {
  if (!profile) return profile;
  const used = Math.max(0, (Number(profile.storage_used ?? 0) || 0) + delta);
  return { ...profile, storage_used: used };
}

export function addFile(s: Snapshot, file: FileRow): Snapshot {
  if (s.files.some((f) => f.id === file.id)) return s;
  return { ...s, files: sortFiles([...s.files, file]), profile: withStorageUsed(s.profile, Number(file.file_size) || 0) };
}

export function removeFile(s: Snapshot, file: FileRow): Snapshot {
  if (!s.files.some((f) => f.id === file.id)) return s;
  return { ...s, files: s.files.filter((f) => f.id !== file.id), profile: withStorageUsed(s.profile, -(Number(file.file_size) || 0)) };
}

export function addProject(s: Snapshot, project: ProjectRow): Snapshot {
  if (s.projects.some((p) => p.id === project.id)) return s;
  return { ...s, projects: sortProjects([...s.projects, project]) };
}

export function replaceActiveProject(s: Snapshot, project: ProjectRow): Snapshot {
  return {
    ...s,
    activeProject: s.activeProject?.id === project.id ? project : s.activeProject,
    projects: s.projects.map((p) => (p.id === project.id ? project : p)),
  };
}
