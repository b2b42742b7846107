// The PDF writer: a small line-by-line typesetter for the export's Markdown
// text on US Letter pages. Every line becomes one block (a heading, a body
// paragraph, a rule or vertical space), blocks stack down the page, a block
// that does not fit starts a new page, and every page gets its number.
//
// Lines that Times can draw go through the PDF library's own wrapping and
// text calls. A line with other characters is cut into runs, one per font,
// wrapped here with each font's own widths and drawn run by run with the
// same metrics, so Russian, Greek, Japanese and the other scripts of the
// interface read back as typed instead of as wrong Latin-1 letters.
import type { jsPDF as JsPdf } from "jspdf";
import { createPacer } from "../pacing";
import type { ExportResult } from "../types";
import { fontCovers, fontForCharacter, fontsForText, isTimesText, pageFontSource, type FontSource, type UnicodeFont } from "./pdf-fonts";

export const PDF_LAYOUT = {
  pageWidth: 612,
  pageHeight: 792,
  margin: 54,
  textWidth: 504,
  top: 60,
  bottom: 740,
  footer: 776,
  centre: 306,
  textColor: [38, 46, 64] as const,
  ruleColor: [190, 190, 190] as const,
  ruleRoom: 18,
  ruleAdvance: 16,
  emptyAdvance: 8,
  lineHeightFactor: 1.15,
};

interface BlockStyle {
  bold: boolean;
  size: number;
  advance: number;
  after: number;
  centred: boolean;
}

const STYLES: Record<"h1" | "h2" | "h3" | "body", BlockStyle> = {
  h1: { bold: true, size: 24, advance: 28, after: 24, centred: true },
  h2: { bold: true, size: 18, advance: 24, after: 16, centred: true },
  h3: { bold: true, size: 13, advance: 16, after: 8, centred: true },
  body: { bold: false, size: 12, advance: 15, after: 6, centred: false },
};

export interface PdfWriterOptions {
  signal?: AbortSignal;
  /** Receives the share of lines laid out, from 0 to 1. */
  onProgress?: (fraction: number) => void;
  /** Where the fonts for text beyond Times come from. */
  fonts?: FontSource;
}

/** A piece of a wrapped line in one font. */
interface Atom {
  text: string;
  font: string;
  width: number;
  space: boolean;
}

type Line = { kind: "times"; text: string } | { kind: "runs"; atoms: Atom[]; width: number };

function binaryString(bytes: Uint8Array): string {
  let out = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    out += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk) as unknown as number[]);
  }
  return out;
}

function fontName(font: UnicodeFont): string {
  return `tovik-${font.id}`;
}

async function registerFonts(doc: JsPdf, fonts: UnicodeFont[], source: FontSource): Promise<void> {
  for (const font of fonts) {
    const faces: [string, { file: string }][] = [["normal", font.regular]];
    faces.push(["bold", font.bold ?? font.regular]);
    for (const [style, face] of faces) {
      const bytes = await source.load(face.file);
      const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      const vfsName = `${font.id}-${style}.ttf`;
      doc.addFileToVFS(vfsName, binaryString(data));
      doc.addFont(vfsName, fontName(font), style, undefined, "Identity-H");
    }
  }
}

/** Cuts a line into runs of one font each: neutral ASCII signs stay with the run they are in. */
function runsOf(text: string): { font: UnicodeFont; text: string }[] {
  const runs: { font: UnicodeFont; text: string }[] = [];
  for (const char of text) {
    const code = char.codePointAt(0) as number;
    const last = runs[runs.length - 1];
    const neutral = code < 0x80 && !/[A-Za-z]/.test(char);
    const font = neutral && last && fontCovers(last.font, code) ? last.font : fontForCharacter(code);
    if (last && last.font === font) last.text += char;
    else runs.push({ font, text: char });
  }
  return runs;
}

export async function createPdfExport(markdown: string, fileName: string, options: PdfWriterOptions = {}): Promise<ExportResult> {
  const { jsPDF } = await import("jspdf");
  const L = PDF_LAYOUT;
  const doc = new jsPDF({ unit: "pt", format: "letter", orientation: "portrait" });
  const pacer = createPacer(options.signal);
  await registerFonts(doc, fontsForText(markdown), options.fonts ?? pageFontSource);

  let y = L.top;
  const newPage = () => {
    doc.addPage("letter", "portrait");
    y = L.top;
  };
  const makeRoom = (height: number) => {
    if (y + height > L.bottom) newPage();
  };

  const setTimes = (style: BlockStyle) => {
    doc.setFont("times", style.bold ? "bold" : "normal");
    doc.setFontSize(style.size);
  };

  const widthCache = new Map<string, number>();
  const measure = (text: string, font: string, style: BlockStyle) => {
    const key = `${font}|${style.bold}|${text}`;
    let unit = widthCache.get(key);
    if (unit === undefined) {
      doc.setFont(font, style.bold ? "bold" : "normal");
      unit = doc.getStringUnitWidth(text);
      if (widthCache.size < 20000) widthCache.set(key, unit);
    }
    return unit * style.size;
  };

  /** Greedy wrapping of a line in several fonts to the text width. */
  const wrapRuns = (text: string, style: BlockStyle): Line[] => {
    const atoms: Atom[] = [];
    for (const run of runsOf(text)) {
      const name = fontName(run.font);
      const pieces = run.font.breakAnywhere ? run.text.match(/ +|[^ ]/gu) ?? [] : run.text.match(/ +|[^ ]+/g) ?? [];
      for (const piece of pieces) {
        atoms.push({ text: piece, font: name, width: measure(piece, name, style), space: piece[0] === " " });
      }
    }
    const lines: Line[] = [];
    let current: Atom[] = [];
    let width = 0;
    const flush = () => {
      while (current.length && current[current.length - 1].space) width -= (current.pop() as Atom).width;
      if (current.length) lines.push({ kind: "runs", atoms: current, width });
      current = [];
      width = 0;
    };
    for (const atom of atoms) {
      if (atom.space && current.length === 0) continue;
      if (width + atom.width <= L.textWidth || atom.space) {
        current.push(atom);
        width += atom.width;
        continue;
      }
      flush();
      if (atom.width <= L.textWidth) {
        current.push(atom);
        width = atom.width;
        continue;
      }
      // A word wider than the whole line is cut between characters.
      for (const char of atom.text) {
        const w = measure(char, atom.font, style);
        if (width + w > L.textWidth && current.length) flush();
        const last = current[current.length - 1];
        if (last && !last.space) {
          last.text += char;
          last.width += w;
        } else current.push({ text: char, font: atom.font, width: w, space: false });
        width += w;
      }
    }
    flush();
    return lines;
  };

  const wrap = (text: string, style: BlockStyle): Line[] => {
    if (isTimesText(text)) {
      setTimes(style);
      return (doc.splitTextToSize(text, L.textWidth) as string[]).map((line) => ({ kind: "times", text: line }));
    }
    return wrapRuns(text, style);
  };

  const drawRuns = (line: Extract<Line, { kind: "runs" }>, x: number, baseline: number, style: BlockStyle) => {
    doc.setFontSize(style.size);
    let at = x;
    let i = 0;
    while (i < line.atoms.length) {
      const font = line.atoms[i].font;
      let text = "";
      let width = 0;
      while (i < line.atoms.length && line.atoms[i].font === font) {
        text += line.atoms[i].text;
        width += line.atoms[i].width;
        i += 1;
      }
      doc.setFont(font, style.bold ? "bold" : "normal");
      doc.text(text, at, baseline);
      at += width;
    }
  };

  /** Draws some wrapped lines of one block from the cursor, as one run on the current page. */
  const drawLines = (lines: Line[], style: BlockStyle) => {
    doc.setTextColor(...L.textColor);
    if (style.centred) {
      for (const line of lines) {
        if (line.kind === "times") {
          setTimes(style);
          doc.text(line.text, L.centre, y, { align: "center" });
        } else drawRuns(line, L.centre - line.width / 2, y, style);
        y += style.advance;
      }
      y = y - style.advance + style.after;
      return;
    }
    if (lines.every((line) => line.kind === "times")) {
      setTimes(style);
      doc.text(
        lines.map((line) => (line as { text: string }).text),
        L.margin,
        y,
        { lineHeightFactor: L.lineHeightFactor },
      );
    } else {
      lines.forEach((line, k) => {
        const baseline = y + k * style.size * L.lineHeightFactor;
        if (line.kind === "times") {
          setTimes(style);
          doc.text(line.text, L.margin, baseline);
        } else drawRuns(line, L.margin, baseline, style);
      });
    }
    y += lines.length * style.advance + style.after;
  };

  const block = (raw: string, style: BlockStyle) => {
    const text = raw.trim();
    if (text === "") {
      y += style.after;
      return;
    }
    const lines = wrap(text, style);
    const height = lines.length * style.advance + style.after;
    if (height <= L.bottom - L.top) {
      makeRoom(height);
      drawLines(lines, style);
      return;
    }
    // Taller than a page: start on a fresh page and fill page after page.
    if (y !== L.top) newPage();
    let from = 0;
    while (from < lines.length) {
      if (from > 0) newPage();
      const fit = Math.max(1, Math.floor((L.bottom - y) / style.advance));
      drawLines(lines.slice(from, from + fit), style);
      from += fit;
    }
  };

  const sourceLines = markdown.split("\n");
  for (let index = 0; index < sourceLines.length; index += 1) {
    if (index % 64 === 0) {
      options.onProgress?.(index / sourceLines.length);
      await pacer.step();
    }
    const line = sourceLines[index].trim();
    if (line === "") {
      y += L.emptyAdvance;
    } else if (line === "---") {
      makeRoom(L.ruleRoom);
      doc.setDrawColor(...L.ruleColor);
      doc.line(L.margin, y, L.margin + L.textWidth, y);
      y += L.ruleAdvance;
    } else if (line.startsWith("### ")) {
      block(line.slice(4), STYLES.h3);
    } else if (line.startsWith("## ")) {
      block(line.slice(3), STYLES.h2);
    } else if (line.startsWith("# ")) {
      block(line.slice(2), STYLES.h1);
    } else {
      block(line.replace(/\*\*/g, ""), STYLES.body);
    }
  }

  const pages = doc.getNumberOfPages();
  for (let page = 1; page <= pages; page += 1) {
    doc.setPage(page);
    doc.setFont("times", "normal");
    doc.setFontSize(9);
    doc.setTextColor(...L.textColor);
    doc.text(`Page ${page}`, L.centre, L.footer, { align: "center" });
  }
  options.onProgress?.(1);
  await pacer.step();
  const bytes = doc.output("arraybuffer");
  return { blob: new Blob([bytes], { type: "application/pdf" }), contentType: "application/pdf", fileName };
}

