// The export engine: one project in, one file out. It reads what the backend
// holds, composes the Markdown or book HTML text and hands it to the
// format's writer, which is loaded only when its format is first used.
import { createCharacterImageSignedUrl, getCurrentSession, readExportSource } from "@/web/foundation/data";
import { buildExportHtml, buildExportMarkdown, selectedKinds, selectChapters } from "./compose";
import { pageTranslator } from "./labels";
import { exportFileName } from "./file-name";
import { cancelledError, type ExportControl, type ExportFormat, type ExportOptions, type ExportResult } from "./types";

export const NO_SESSION = "You need an active session before exporting.";
export const PROJECT_NOT_FOUND = "Project not found.";

export const CONTENT_TYPES = {
  pdf: "application/pdf",
  docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
  epub: "application/epub+zip",
  md: "text/markdown",
  other: "text/plain",
} as const;


/**
 * A chapter picture for the EPUB package. Signed addresses in stored text
 * expire, so a picture that lives in storage is signed afresh by its path;
 * others are fetched by their address. Any failure leaves the picture out
 * (its alternative text stays in the book).
 */
async function loadStoredImage(src: string, storagePath: string | null): Promise<{ bytes: Uint8Array; mediaType: string } | null> {
  const address = storagePath ? await createCharacterImageSignedUrl(storagePath) : /^https?:/i.test(src) ? src : null;
  if (!address) return null;
  const response = await fetch(address);
  if (!response.ok) return null;
  const mediaType = (response.headers.get("Content-Type") ?? "").split(";")[0].trim().toLowerCase();
  return { bytes: new Uint8Array(await response.arrayBuffer()), mediaType };
}

export async function requestProjectExport(
  projectId: string,
  format: ExportFormat | string,
  options: ExportOptions = {},
  control: ExportControl = {},
): Promise<ExportResult> {
  const { signal, onProgress } = control;
  const session = await getCurrentSession();
  if (!session?.access_token) throw new Error(NO_SESSION);
  if (signal?.aborted) throw cancelledError();

  const include = options.includeManuscript ?? true;
  onProgress?.({ phase: "reading", done: 0, total: 0 });
  const rows = await readExportSource(projectId, { chapters: include, kinds: selectedKinds(options) });
  if (!rows.project) throw new Error(PROJECT_NOT_FOUND);
  if (signal?.aborted) throw cancelledError();

  const tr = pageTranslator();
  const chapters = selectChapters(rows.chapters, include);
  const total = chapters.length;
  const fileName = exportFileName(rows.project.title, format);
  onProgress?.({ phase: "composing", done: 0, total });
  const report = (fraction: number) => onProgress?.({ phase: "writing", done: Math.min(total, Math.floor(fraction * total)), total });
  const writerControl = { signal, onProgress: report };

  if (format === "docx" || format === "epub") {
    const html = buildExportHtml(rows.project, chapters, rows.elements, { ...options, includeManuscript: include }, tr);
    onProgress?.({ phase: "writing", done: 0, total });
    if (format === "docx") {
      const { createDocxExport } = await import("./writers/docx");
      return createDocxExport(html, fileName, writerControl);
    }
    const { createEpubExport } = await import("./writers/epub");
    return createEpubExport(html, rows.project.title || tr("Manuscript"), fileName, { ...writerControl, loadImage: loadStoredImage });
  }

  const markdown = buildExportMarkdown(rows.project, chapters, rows.elements, options, tr);
  if (format === "pdf") {
    onProgress?.({ phase: "writing", done: 0, total });
    const { createPdfExport } = await import("./writers/pdf");
    return createPdfExport(markdown, fileName, writerControl);
  }
  const contentType = format === "md" ? CONTENT_TYPES.md : CONTENT_TYPES.other;
  onProgress?.({ phase: "writing", done: total, total });
  return { blob: new Blob([markdown], { type: contentType }), contentType, fileName };
}
