// Chapter import: a Word document, a PDF or a plain-text file chosen by the
// author becomes HTML inserted at the cursor of the chapter's editor, as if
// typed; the page's autosave then stores it.
import { createNodeFromContent, type Editor } from "@tiptap/core";
import type { Fragment, Node as ProseMirrorNode, Schema } from "@tiptap/pm/model";
import { docxToHtml, type DocxLibrary } from "./docx";
import { IMPORT_ACCEPT, chooseReader, pdfPagesToHtml, plainTextToHtml } from "./import-model";
import { readPdfPageTexts, type PdfLibrary } from "./pdf";

/** The file as the chooser hands it over (a `File` in the page). */
export interface ImportFile {
  name: string;
  arrayBuffer(): Promise<ArrayBuffer>;
  text(): Promise<string>;
}

/** The converter libraries; left out, each is loaded for the page on first use. */
export interface ImportLibraries {
  docx?: DocxLibrary;
  pdf?: PdfLibrary;
}

/** Converts a chosen file to the HTML to insert, with the reader its name calls for. */
export async function fileToHtml(file: ImportFile, libraries: ImportLibraries = {}): Promise<string> {
  switch (chooseReader(file.name)) {
    case "docx":
      return docxToHtml(await file.arrayBuffer(), libraries.docx);
    case "pdf":
      return pdfPagesToHtml(await readPdfPageTexts(new Uint8Array(await file.arrayBuffer()), libraries.pdf));
    case "text":
      // Read as UTF-8; a byte-order mark is dropped by the decoder.
      return plainTextToHtml(await file.text());
  }
}

/**
 * Opens the system's file chooser for one DOCX, PDF or text file; resolves
 * null when the author cancels. It must be called straight from the click
 * that asked for it, because browsers open choosers only during a user
 * gesture. The input lives in the document only while the chooser is open.
 */
export function chooseImportFile(): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = IMPORT_ACCEPT;
    input.hidden = true;
    input.setAttribute("data-chapter-import-input", "");
    const finish = (file: File | null) => {
      input.remove();
      resolve(file);
    };
    input.addEventListener("change", () => finish(input.files?.[0] ?? null), { once: true });
    input.addEventListener("cancel", () => finish(null), { once: true });
    document.body.append(input);
    input.click();
  });
}

/**
 * Parses imported HTML with the editor's schema, which drops what the stored
 * form does not hold (headings 4 to 6 become paragraphs, "data:" pictures
 * vanish, unsafe links lose their address). The parsed nodes, not the HTML
 * string, are what gets inserted: given a string that parses to bare text,
 * the editor's insert command inserts the string itself, so an escaped
 * "&lt;b&gt;" would land in the chapter as those eight characters.
 */
export function parseImportedHtml(html: string, schema: Schema): Fragment | ProseMirrorNode {
  return createNodeFromContent(html, schema, { parseOptions: { preserveWhitespace: "full" } });
}

export interface ChapterImportEvents {
  /** A file was chosen and its conversion begins. */
  onStart(): void;
  /** The import ended; `ok` is false when nothing was inserted. */
  onEnd(ok: boolean): void;
}

export interface ChapterImportOptions extends ChapterImportEvents {
  /** The chapter's editor at the moment the author asks to import. */
  getEditor(): Editor | null;
  /** Picks the file; the system's file chooser by default. */
  choose?: () => Promise<ImportFile | null>;
  libraries?: ImportLibraries;
}

/**
 * Runs one import. Choosing nothing does nothing. The editor is taken when
 * the import is asked for, and the text goes only into that editor: should
 * the author open another chapter while a long file converts, the import
 * fails instead of landing in a chapter it was not meant for.
 */
export async function importChapterFile({ getEditor, choose = chooseImportFile, libraries, onStart, onEnd }: ChapterImportOptions): Promise<void> {
  const editor = getEditor();
  if (!editor || editor.isDestroyed || !editor.isEditable) return;
  const file = await choose();
  if (!file) return;
  onStart();
  try {
    const html = await fileToHtml(file, libraries);
    if (editor.isDestroyed || !editor.isEditable) throw new Error("the chapter's editor closed during the import");
    // One step, so that one undo takes the whole import back.
    if (!editor.chain().focus().insertContent(parseImportedHtml(html, editor.schema)).run()) throw new Error("the editor refused the imported content");
    onEnd(true);
  } catch (error) {
    console.error("Import error:", error);
    onEnd(false);
  }
}
