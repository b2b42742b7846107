// The manuscript's "Export chapter": one chapter, as stored in the backend,
// as a DOCX file named after the project, saved like every export.
import { requestProjectExport } from "./engine";
import { saveExportFile, type SaveEnvironment, type SaveOutcome } from "./save";
import type { ExportControl, ExportResult } from "./types";

export interface ChapterExportOutcome extends SaveOutcome {
  result: ExportResult;
}

/** The options of a single-chapter export: that chapter, no title page, no contents, no world sections. */
export function chapterExportOptions(chapterId: string) {
  return {
    includeManuscript: [chapterId],
    includeTitlePage: false,
    includeTableOfContents: false,
    includeCharacters: false,
    includeLocations: false,
    includeLore: false,
    includeItems: false,
    includeIdeas: false,
  };
}

export async function exportChapterDocx(
  projectId: string,
  chapterId: string,
  control: ExportControl = {},
  env?: SaveEnvironment,
): Promise<ChapterExportOutcome> {
  const result = await requestProjectExport(projectId, "docx", chapterExportOptions(chapterId), control);
  const outcome = await saveExportFile(result, env);
  return { ...outcome, result };
}
