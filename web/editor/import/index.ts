// Chapter import: the page calls `importChapterFile` from the toolbar's
// "Import file" button.
export { importChapterFile, chooseImportFile, fileToHtml } from "./chapter-import";
export type { ChapterImportEvents, ChapterImportOptions, ImportFile, ImportLibraries } from "./chapter-import";
export { IMPORT_ACCEPT, chooseReader, escapeHtml, pdfPagesToHtml, plainTextToHtml, type ImportReader } from "./import-model";
