// The pure steps of chapter import: which reader a file gets, and how plain
// text and the text of PDF pages become HTML for the editor.

/** The readers a chosen file can be given. */
export type ImportReader = "docx" | "pdf" | "text";

/** What the file chooser offers; anything else picked anyway reads as plain text. */
export const IMPORT_ACCEPT = ".docx,.pdf,.txt";

/**
 * Chooses the reader by the end of the file's name. The comparison ignores
 * case, because "REPORT.DOCX" is as much a Word document as "report.docx";
 * reading its zipped bytes as text would insert garbage into the chapter.
 */
export function chooseReader(fileName: string): ImportReader {
  const name = fileName.toLowerCase();
  if (name.endsWith(".docx")) return "docx";
  if (name.endsWith(".pdf")) return "pdf";
  return "text";
}

const ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

/**
 * Makes text safe to place between HTML tags. Imported text is the author's
 * prose, not markup: a "<b>" typed in a text file must arrive as those three
 * characters, and a "<img onerror=…>" must never reach the HTML parser as an
 * element.
 */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => ESCAPES[character]);
}

/**
 * Text with its line ends made into `br` elements. Windows ("\r\n") and old
 * Mac ("\r") line ends count as one line feed each, so a file written on
 * any system gives one line break per line.
 */
function linesToHtml(text: string): string {
  return escapeHtml(text.replace(/\r\n?/g, "\n")).replace(/\n/g, "<br>");
}

/** A plain-text file's content as HTML to insert inside the current paragraph. */
export function plainTextToHtml(text: string): string {
  return linesToHtml(text);
}

/**
 * The text of a PDF, given per page as its text items in reading order: each
 * page's items joined by single spaces and followed by two line feeds, so
 * pages stay apart while the line structure inside a page is not kept.
 * Empty items (the reader emits them at some line ends) are skipped, as
 * they would only double a space.
 */
export function pdfPagesToHtml(pages: readonly (readonly string[])[]): string {
  let text = "";
  for (const items of pages) {
    text += `${items.filter((item) => item !== "").join(" ")}\n\n`;
  }
  return linesToHtml(text);
}
