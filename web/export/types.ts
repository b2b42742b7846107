import type { ChapterRow, ProjectRow, WorldElement } from "@/web/foundation/data";

/** The formats a page asks for; any other value gives the plain-text file. */
export type ExportFormat = "pdf" | "docx" | "epub" | "md";

export interface ExportOptions {
  /** true: every chapter (also when absent); false: none; a list: only those ids, in manuscript order. */
  includeManuscript?: boolean | string[];
  includeTitlePage?: boolean;
  includeTableOfContents?: boolean;
  /** Only the value true switches book mode on. */
  exportAsBook?: boolean;
  includeCharacters?: boolean;
  includeLocations?: boolean;
  includeLore?: boolean;
  includeItems?: boolean;
  includeIdeas?: boolean;
  includeResearch?: boolean;
  includeEncyclopedia?: boolean;
}

export interface ExportResult {
  blob: Blob;
  contentType: string;
  fileName: string;
}

/**
 * Where a long export stands. `done` and `total` count chapters: first while
 * the text is put together, then again while the writer lays it out.
 */
export interface ExportProgress {
  phase: "reading" | "composing" | "writing";
  done: number;
  total: number;
}

/** How a caller follows and stops an export. */
export interface ExportControl {
  onProgress?: (progress: ExportProgress) => void;
  signal?: AbortSignal;
}

/** What the text forms are built from. */
export interface ExportSource {
  project: ProjectRow;
  chapters: ChapterRow[];
  elements: WorldElement[];
}

/** The message of the error an export stops with when its caller cancels it. */
export const EXPORT_CANCELLED = "Export cancelled.";

export function isExportCancelled(error: unknown): boolean {
  return error instanceof Error && error.name === "AbortError";
}

export function cancelledError(): Error {
  const error = new Error(EXPORT_CANCELLED);
  error.name = "AbortError";
  return error;
}
