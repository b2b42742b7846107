// Chapter import: reader choice, text and PDF pages as HTML, and the DOCX
// and PDF converters on small files made in the test. What the editor keeps
// is checked by parsing with the editor's own extension list.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, it } from "node:test";
import { generateHTML, generateJSON } from "@tiptap/html/server";
import * as legacyPdf from "pdfjs-dist/legacy/build/pdf.mjs";
import { contentExtensions } from "../../../web/editor/extensions";
import { chooseReader, fileToHtml, pdfPagesToHtml, plainTextToHtml, type ImportLibraries } from "../../../web/editor/import";
import { docxToHtml } from "../../../web/editor/import/docx";
import { readPdfPageTexts, type PdfLibrary } from "../../../web/editor/import/pdf";
import { browserDocxLibrary, DOCX_BOLD, DOCX_HEADING, DOCX_PICTURE, DOCX_SCRIPT_LINK, fakeFile, makeDocx, makeJapanesePdf, makePdf } from "./import-fixtures";

// The converter runs in its browser build, as in the page; the PDF library
// in its build for older engines, as this Node lacks language features the
// modern build relies on. The reading code under test is the page's own.
const docx = browserDocxLibrary;
const pdf = legacyPdf as unknown as PdfLibrary;
const libraries: ImportLibraries = { docx, pdf };

/** What the editor keeps of imported HTML, written back in the stored form. */
function kept(html: string): string {
  return generateHTML(generateJSON(html, contentExtensions), contentExtensions);
}

describe("reader choice by file name", () => {
  const cases: { name: string; input: string; expected: ReturnType<typeof chooseReader> }[] = [
    { name: "docx", input: "draft.docx", expected: "docx" },
    { name: "capitalised DOCX is still a Word document", input: "DRAFT.DOCX", expected: "docx" },
    { name: "mixed-case Docx", input: "Draft.Docx", expected: "docx" },
    { name: "pdf", input: "scan.pdf", expected: "pdf" },
    { name: "capitalised PDF", input: "SCAN.PDF", expected: "pdf" },
    { name: "txt", input: "notes.txt", expected: "text" },
    { name: "capitalised TXT", input: "NOTES.TXT", expected: "text" },
    { name: "only the last extension counts", input: "book.pdf.txt", expected: "text" },
    { name: "extension must be at the end", input: "docx-notes.txt", expected: "text" },
    { name: "old Word format reads as text", input: "old.doc", expected: "text" },
    { name: "no extension", input: "README", expected: "text" },
    { name: "a name that is only the extension", input: ".docx", expected: "docx" },
  ];
  for (const { name, input, expected } of cases) it(name, () => assert.equal(chooseReader(input), expected));
});

describe("plain text as HTML", () => {
  const cases: { name: string; input: string; expected: string }[] = [
    { name: "three lines become two line breaks", input: "one\ntwo\nthree", expected: "one<br>two<br>three" },
    { name: "Windows line ends count once", input: "one\r\ntwo\r\n", expected: "one<br>two<br>" },
    { name: "old Mac line ends count once", input: "one\rtwo", expected: "one<br>two" },
    { name: "blank line kept", input: "a\n\nb", expected: "a<br><br>b" },
    { name: "angle brackets are text", input: "<b>x</b>", expected: "&lt;b&gt;x&lt;/b&gt;" },
    { name: "ampersand is text", input: "Tom & Jerry &amp;", expected: "Tom &amp; Jerry &amp;amp;" },
    { name: "markup that would run script is text", input: '<img src=x onerror="alert(1)">', expected: "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;" },
    { name: "empty file", input: "", expected: "" },
  ];
  for (const { name, input, expected } of cases) it(name, () => assert.equal(plainTextToHtml(input), expected));

  it("three lines stay three lines inside one paragraph of the editor", () => {
    assert.equal(kept(plainTextToHtml("one\ntwo\nthree")), "<p>one<br>two<br>three</p>");
  });

  it('a "<b>" in a text file arrives as the literal text "<b>"', () => {
    assert.equal(kept(plainTextToHtml("a <b>bold</b> claim")), "<p>a &lt;b&gt;bold&lt;/b&gt; claim</p>");
  });
});

describe("PDF pages as HTML", () => {
  it("joins a page's items with spaces and ends every page with two line breaks", () => {
    assert.equal(pdfPagesToHtml([["First", "line"], ["Page", "two"]]), "First line<br><br>Page two<br><br>");
  });
  it("skips empty items and escapes markup", () => {
    assert.equal(pdfPagesToHtml([["a", "", "<i>", "b"]]), "a &lt;i&gt; b<br><br>");
  });
  it("a line feed inside an item becomes a line break", () => {
    assert.equal(pdfPagesToHtml([["x\r\ny"]]), "x<br>y<br><br>");
  });
  it("a document without pages gives nothing", () => assert.equal(pdfPagesToHtml([]), ""));
});

describe("DOCX converter", () => {
  it('gives a level-1 heading for "Heading 1" and a bold word, and the editor drops the picture', async () => {
    const bytes = await makeDocx(DOCX_HEADING + DOCX_BOLD + DOCX_PICTURE);
    const html = await docxToHtml(bytes, docx);
    assert.match(html, /<img [^>]*src="data:image\/png;base64,/, "the converter delivers the picture as a data: image");
    // The picture's own paragraph stays behind, empty.
    assert.equal(kept(html), "<h1>The Storm</h1><p>A <strong>bold</strong> word.</p><p></p>");
  });

  it("a hyperlink to a script address keeps its text and loses its address", async () => {
    const html = await docxToHtml(await makeDocx(DOCX_SCRIPT_LINK), docx);
    assert.match(html, /href="javascript:/, "the converter passes the address through");
    assert.equal(kept(html), "<p>click me</p>");
  });

  it("capitalised .DOCX is converted as a Word document", async () => {
    const html = await fileToHtml(fakeFile("CHAPTER.DOCX", await makeDocx(DOCX_BOLD)), libraries);
    assert.equal(kept(html), "<p>A <strong>bold</strong> word.</p>");
  });

  const damaged: { name: string; bytes: () => Promise<ArrayBuffer> }[] = [
    { name: "bytes that are not a zip", bytes: async () => new TextEncoder().encode("just some text").buffer as ArrayBuffer },
    { name: "a zip cut in half", bytes: async () => (await makeDocx(DOCX_BOLD)).slice(0, 300) },
    {
      name: "a zip without a document part",
      bytes: async () => {
        const { default: JSZip } = await import("jszip");
        const zip = new JSZip();
        zip.file("hello.txt", "hi");
        return zip.generateAsync({ type: "arraybuffer" });
      },
    },
    { name: "an empty file", bytes: async () => new ArrayBuffer(0) },
  ];
  for (const { name, bytes } of damaged) {
    it(`rejects ${name}`, async () => {
      await assert.rejects(fileToHtml(fakeFile("broken.docx", await bytes()), libraries));
    });
  }
});

describe("PDF reader", () => {
  it("reads a two-page PDF as page one, two line breaks, page two, two line breaks", async () => {
    const file = fakeFile("story.pdf", makePdf([["It was a dark", "and stormy night."], ["The end <really>."]]));
    const html = await fileToHtml(file, libraries);
    assert.equal(html, "It was a dark and stormy night.<br><br>The end &lt;really&gt;.<br><br>");
    assert.equal(kept(html), "<p>It was a dark and stormy night.<br><br>The end &lt;really&gt;.<br><br></p>");
  });

  it("reads the pages in order, one entry per page", async () => {
    const pages = await readPdfPageTexts(makePdf([["one"], ["two"], ["three"]]), pdf);
    assert.deepEqual(
      pages.map((items) => items.filter(Boolean).join(" ")),
      ["one", "two", "three"],
    );
  });

  it("reads text set in a Japanese font through the shipped character maps", async () => {
    const maps = path.resolve(import.meta.dirname, "../../../node_modules/pdfjs-dist/cmaps") + "/";
    const pages = await readPdfPageTexts(makeJapanesePdf("あいう"), pdf, maps);
    assert.deepEqual(pages, [["あいう"]]);
  });

  const invalid: { name: string; bytes: Uint8Array }[] = [
    { name: "text that is not a PDF", bytes: new TextEncoder().encode("hello, not a pdf") },
    { name: "a header and nothing else", bytes: new TextEncoder().encode("%PDF-1.4\n%%EOF\n") },
    { name: "an empty file", bytes: new Uint8Array(0) },
  ];
  for (const { name, bytes } of invalid) {
    it(`rejects ${name}`, async () => {
      await assert.rejects(fileToHtml(fakeFile("broken.pdf", bytes), libraries));
    });
  }
});

describe("plain-text files", () => {
  it("capitalised .TXT is read as text", async () => {
    assert.equal(await fileToHtml(fakeFile("NOTES.TXT", "a\r\nb"), libraries), "a<br>b");
  });
  it("reads UTF-8 and drops a byte-order mark", async () => {
    assert.equal(await fileToHtml(fakeFile("n.txt", "\uFEFFCafé — ok"), libraries), "Café — ok");
  });
});
