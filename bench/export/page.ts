// The page side of the export bench: composes a project given as rows and
// runs one writer on it, in the browser, as the export page does.
import { buildExportHtml, buildExportMarkdown } from "../../web/export/compose";
import { exportTranslator } from "../../web/export/labels";
import { createDocxExport } from "../../web/export/writers/docx";
import { createEpubExport } from "../../web/export/writers/epub";
import { createPdfExport } from "../../web/export/writers/pdf";

interface Rows {
  project: never;
  chapters: never[];
}

declare global {
  interface Window {
    runExport: (rows: Rows, format: "pdf" | "docx" | "epub") => Promise<{ ms: number; bytes: number }>;
  }
}

const tr = exportTranslator(false);
const options = { includeManuscript: true, includeTitlePage: true, includeTableOfContents: true };

window.runExport = async (rows, format) => {
  const start = performance.now();
  let size = 0;
  if (format === "pdf") {
    const markdown = buildExportMarkdown(rows.project, rows.chapters, [], options, tr);
    size = (await createPdfExport(markdown, "bench.pdf")).blob.size;
  } else {
    const html = buildExportHtml(rows.project, rows.chapters, [], options, tr);
    const result = format === "docx" ? await createDocxExport(html, "bench.docx") : await createEpubExport(html, "Bench", "bench.epub");
    size = result.blob.size;
  }
  return { ms: performance.now() - start, bytes: size };
};
