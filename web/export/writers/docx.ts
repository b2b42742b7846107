// The DOCX writer: rebuilds the export's book HTML as Word paragraphs with
// book typography (a justified body with a first-line indent, centred
// chapter headings that start new pages, bold and italic runs). The
// document has one section without properties of its own, so the DOCX
// library's defaults give A4 portrait with one-inch margins and its default
// heading styles.
import type { IRunOptions, Paragraph as DocxParagraph } from "docx";
import { createPacer } from "../pacing";
import { decodeEntities } from "../text";
import type { ExportResult } from "../types";

export const DOCX_CONTENT_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

/** One paragraph to write: the tag it follows, whether it is on the title page, and its runs. */
export interface DocxPiece {
  tag: string;
  titlePage: boolean;
  runs: { text: string; bold: boolean; italics: boolean }[];
}

const SPLIT_TAG = /<\s*(\/?)\s*(h[1-6]|p|div|section)\b([^>]*)>/gi;

/** Splits book HTML into paragraph pieces with their runs (no library needed). */
export function docxPieces(html: string): DocxPiece[] {
  const text = html.replace(/<style\b[^>]*>[\s\S]*?<\/style\s*>/gi, "").replace(/<br\s*\/?\s*>/gi, "\n");
  const pieces: DocxPiece[] = [];
  let tag = "";
  // Depth of open divisions, and the depth at which the title page opened.
  let divDepth = 0;
  let titleDepth = -1;
  let from = 0;
  const take = (end: number) => {
    const piece = text.slice(from, end).trim();
    if (piece === "") return;
    const runs = runsOf(piece);
    if (runs.length > 0) pieces.push({ tag, titlePage: titleDepth >= 0, runs });
  };
  for (const match of text.matchAll(SPLIT_TAG)) {
    take(match.index ?? 0);
    const closing = match[1] === "/";
    const name = match[2].toLowerCase();
    if (name === "div") {
      if (closing) {
        divDepth -= 1;
        if (divDepth === titleDepth) titleDepth = -1;
      } else {
        if (titleDepth < 0 && /\bclass\s*=\s*(["'])(?:[^"']*\s)?title-page(?:\s[^"']*)?\1/i.test(match[3])) titleDepth = divDepth;
        divDepth += 1;
      }
    }
    tag = name;
    from = (match.index ?? 0) + match[0].length;
  }
  take(text.length);
  return pieces;
}

function runsOf(piece: string): DocxPiece["runs"] {
  const runs: DocxPiece["runs"] = [];
  let bold = false;
  let italics = false;
  for (const part of piece.split(/(<[^>]*>)/)) {
    if (part.startsWith("<") && part.endsWith(">")) {
      const m = /^<\s*(\/?)\s*([a-zA-Z0-9]+)/.exec(part);
      if (!m) continue;
      const on = m[1] !== "/";
      const name = m[2].toLowerCase();
      if (name === "strong" || name === "b") bold = on;
      else if (name === "em" || name === "i") italics = on;
      continue;
    }
    if (part === "" || /^[\n\t]+$/.test(part)) continue;
    if (part.trim() === "" && !part.includes(" ")) continue;
    runs.push({ text: decodeEntities(part).replace(/\u00a0/g, " "), bold, italics });
  }
  return runs;
}

export interface DocxWriterOptions {
  signal?: AbortSignal;
  onProgress?: (fraction: number) => void;
}

export async function createDocxExport(html: string, fileName: string, options: DocxWriterOptions = {}): Promise<ExportResult> {
  const docx = await import("docx");
  const { AlignmentType, Document, HeadingLevel, Packer, Paragraph, TextRun } = docx;
  const pacer = createPacer(options.signal);
  const pieces = docxPieces(html);
  const paragraphs: DocxParagraph[] = [];

  for (let index = 0; index < pieces.length; index += 1) {
    if (index % 128 === 0) {
      options.onProgress?.((0.8 * index) / Math.max(1, pieces.length));
      await pacer.step();
    }
    const piece = pieces[index];
    const children = piece.runs.flatMap((run) =>
      // A line break turns into a break before the next line's text.
      run.text.split("\n").flatMap((line, k) => {
        if (k === 0 && line === "") return [];
        // Only marks that are on are written: an explicit "not bold" would
        // override the bold of the heading styles.
        const runOptions: IRunOptions = {
          text: line.replace(/\t/g, " "),
          bold: run.bold || undefined,
          italics: run.italics || undefined,
          break: k > 0 ? 1 : undefined,
        };
        return [new TextRun(runOptions)];
      }),
    );
    const heading = piece.tag === "h1" ? "h1" : piece.tag === "h2" ? "h2" : piece.tag === "h3" ? "h3" : null;
    const spacing =
      heading === "h1"
        ? { before: 480, after: 240, line: 360 }
        : heading === "h2"
          ? { before: 360, after: 120, line: 360 }
          : heading === "h3"
            ? { before: 240, after: 120, line: 360 }
            : { before: 0, after: 120, line: 360 };
    const alignment = piece.titlePage
      ? AlignmentType.CENTER
      : heading === "h1" || heading === "h2"
        ? AlignmentType.CENTER
        : heading === "h3"
          ? AlignmentType.LEFT
          : AlignmentType.JUSTIFIED;
    paragraphs.push(
      new Paragraph({
        children,
        heading: heading === "h1" ? HeadingLevel.HEADING_1 : heading === "h2" ? HeadingLevel.HEADING_2 : heading === "h3" ? HeadingLevel.HEADING_3 : undefined,
        alignment,
        indent: { firstLine: heading || piece.titlePage ? 0 : 360 },
        spacing,
        pageBreakBefore: !piece.titlePage && (heading === "h1" || heading === "h2"),
      }),
    );
  }

  await pacer.step();
  const document = new Document({ sections: [{ children: paragraphs }] });
  const bytes = await Packer.toArrayBuffer(document);
  options.onProgress?.(1);
  return { blob: new Blob([bytes], { type: DOCX_CONTENT_TYPE }), contentType: DOCX_CONTENT_TYPE, fileName };
}
