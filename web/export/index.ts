// The export feature: the engine that turns a project into a PDF, DOCX,
// EPUB, Markdown or plain-text file, its writers (loaded on first use), the
// export wizard page and the single-chapter DOCX export of the manuscript.
export { requestProjectExport, NO_SESSION, PROJECT_NOT_FOUND, CONTENT_TYPES } from "./engine";
export { buildExportHtml, buildExportMarkdown } from "./compose";
export { getTranslation } from "./labels";
export { escapeXml, htmlToPlainText, htmlToOneLine } from "./text";
export { exportFileName, UNTITLED_FILE_STEM } from "./file-name";
export {
  EXPORT_CANCELLED,
  isExportCancelled,
  type ExportControl,
  type ExportFormat,
  type ExportOptions,
  type ExportProgress,
  type ExportResult,
} from "./types";
export { saveExportFile, type SaveOutcome, type SaveEnvironment } from "./save";
export { exportChapterDocx, chapterExportOptions, type ChapterExportOutcome } from "./chapter";
export { ExportPage } from "./wizard/ExportPage";
