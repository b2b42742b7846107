// The PDF text reader of chapter import. The PDF library is large, so it is
// loaded only when the first PDF is imported; its parser runs in a worker
// whose script ships with the site.

/** The part of the PDF library that reading text needs. */
export type PdfLibrary = Pick<typeof import("pdfjs-dist"), "getDocument">;

let pageLibrary: Promise<PdfLibrary> | null = null;

/**
 * Loads the PDF library for the page, once. The worker script is referenced
 * through `new URL(…, import.meta.url)`, which makes the bundler copy it into
 * the static export next to the page's own scripts; the worker is therefore
 * served by the desktop host's embedded table or the site server, like every
 * other file of the application, and never fetched from another host. The
 * bundler follows only relative addresses in such a reference, hence the
 * path into the installed package rather than the package's name. The
 * library's own default would point at a file name the export does not
 * hold.
 */
export function loadPdfLibrary(): Promise<PdfLibrary> {
  if (!pageLibrary) {
    pageLibrary = import("pdfjs-dist").then((library) => {
      library.GlobalWorkerOptions.workerSrc = new URL("../../../node_modules/pdfjs-dist/build/pdf.worker.min.mjs", import.meta.url).href;
      return library;
    });
    // A failed load (a network hiccup in a browser) is tried again next time.
    pageLibrary.catch(() => {
      pageLibrary = null;
    });
  }
  return pageLibrary;
}

/** Where the export keeps the PDF library's packed character maps. */
export const CHARACTER_MAPS_PATH = "/pdfjs/cmaps/";

function siteCharacterMaps(): string | undefined {
  return typeof document === "undefined" ? undefined : new URL(CHARACTER_MAPS_PATH, document.baseURI).href;
}

/**
 * Reads a PDF's text: per page, from the first to the last, the page's text
 * items in reading order. A damaged file, one that needs a password, or one
 * that is not a PDF at all rejects.
 */
export async function readPdfPageTexts(bytes: Uint8Array, library?: PdfLibrary, characterMaps = siteCharacterMaps()): Promise<string[][]> {
  const pdf = library ?? (await loadPdfLibrary());
  const task = pdf.getDocument({
    data: bytes,
    // The file comes from outside: its font programs are never compiled
    // into functions with eval, and no font is installed in the page, since
    // only text is read; the reader recovers what it can from damaged pages.
    isEvalSupported: false,
    disableFontFace: true,
    useSystemFonts: false,
    // Text in fonts that use the predefined East Asian encodings can only be
    // read through the library's character maps; without them such a page
    // reads as empty. The maps ship with the site, so the only addresses
    // ever fetched are the application's own.
    ...(characterMaps ? { cMapUrl: characterMaps, cMapPacked: true } : {}),
  });
  try {
    const pdfDocument = await task.promise;
    const pages: string[][] = [];
    // One page after another keeps memory flat for long documents.
    for (let number = 1; number <= pdfDocument.numPages; number++) {
      const page = await pdfDocument.getPage(number);
      const content = await page.getTextContent();
      pages.push(content.items.flatMap((item) => ("str" in item ? [item.str] : [])));
      page.cleanup();
    }
    return pages;
  } finally {
    await task.destroy();
  }
}
