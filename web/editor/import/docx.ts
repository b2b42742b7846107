// The Word-document converter of chapter import, loaded on first use.

/** The part of the converter library that turning a document into HTML needs. */
export interface DocxLibrary {
  convertToHtml(input: { arrayBuffer: ArrayBuffer }, options?: { externalFileAccess?: boolean }): Promise<{ value: string }>;
}

let pageLibrary: Promise<DocxLibrary> | null = null;

/** Loads the converter for the page, once; a failed load is tried again next time. */
export function loadDocxLibrary(): Promise<DocxLibrary> {
  if (!pageLibrary) {
    pageLibrary = import("mammoth").then((module) => (module.default ?? module) as DocxLibrary);
    pageLibrary.catch(() => {
      pageLibrary = null;
    });
  }
  return pageLibrary;
}

/**
 * Converts a DOCX file's bytes to HTML: paragraphs, headings by their style,
 * bold, italic and lists, with pictures as embedded "data:" images (which the
 * editor does not keep). The converter's messages about unmapped styles are
 * not used. A damaged or non-DOCX file rejects.
 */
export async function docxToHtml(bytes: ArrayBuffer, library?: DocxLibrary): Promise<string> {
  const converter = library ?? (await loadDocxLibrary());
  // A document may link pictures by a path on the author's machine; the
  // file decides nothing about which files are read, so such links stay
  // unresolved.
  const result = await converter.convertToHtml({ arrayBuffer: bytes }, { externalFileAccess: false });
  return result.value;
}
