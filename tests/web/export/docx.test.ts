// The DOCX writer, read back from `word/document.xml` of the file it makes.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import JSZip from "jszip";
import { createDocxExport, docxPieces } from "../../../web/export/writers/docx";

interface ParagraphView {
  style: string | null;
  align: string | null;
  firstLine: string | null;
  pageBreak: boolean;
  spacing: string | null;
  runs: { text: string; bold: boolean; italics: boolean; breaks: number }[];
}

async function documentXml(html: string): Promise<string> {
  const result = await createDocxExport(html, "book.docx");
  assert.equal(result.contentType, "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
  assert.equal(result.fileName, "book.docx");
  const zip = await JSZip.loadAsync(await result.blob.arrayBuffer());
  return (await zip.file("word/document.xml")?.async("string")) ?? "";
}

function paragraphs(xml: string): ParagraphView[] {
  return [...xml.matchAll(/<w:p>([\s\S]*?)<\/w:p>/g)].map(([, body]) => ({
    style: /<w:pStyle w:val="([^"]+)"/.exec(body)?.[1] ?? null,
    align: /<w:jc w:val="([^"]+)"/.exec(body)?.[1] ?? null,
    firstLine: /<w:ind w:firstLine="([^"]+)"/.exec(body)?.[1] ?? null,
    pageBreak: body.includes("<w:pageBreakBefore/>"),
    spacing: /<w:spacing ([^/]*)\/>/.exec(body)?.[1].trim() ?? null,
    runs: [...body.matchAll(/<w:r>([\s\S]*?)<\/w:r>/g)].map(([, run]) => ({
      text: [...run.matchAll(/<w:t[^>]*>([^<]*)<\/w:t>/g)].map((m) => m[1]).join(""),
      bold: /<w:b\/>/.test(run),
      italics: /<w:i\/>/.test(run),
      breaks: (run.match(/<w:br\/>/g) ?? []).length,
    })),
  }));
}

const BOOK = [
  '<div class="title-page" style="text-align: center; margin-bottom: 50pt;">',
  "<h1>A &amp; B</h1>",
  "<h2>Fantasy</h2>",
  '<p class="no-indent" style="margin-top: 40pt;">Two friends.</p>',
  "</div>",
  '<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">Beginnings</h2>',
  "<p>plain <strong>bold</strong> plain</p>",
  "<p><em>Soft</em> and <b><i>both</i></b><br>next line</p>",
  '<h3>Part</h3><ul><li><p>item <u>one</u> <a href="https://x.test">link</a></p></li></ul><img src="data:image/png;base64,AA" alt="x"><div data-youtube-video><iframe src="https://y"></iframe></div>',
  "<style>p { color: red }</style>",
  '<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">Second</h2>',
  "<p>Tom &amp;amp; Jerry&nbsp;&lt;3</p>",
].join("\n");

describe("DOCX writer", () => {
  it("lays out the title page, chapter headings and body paragraphs with book typography", async () => {
    const xml = await documentXml(BOOK);
    const list = paragraphs(xml);
    assert.deepEqual(
      list.map((p) => [p.style, p.align, p.firstLine, p.pageBreak, p.runs.map((r) => r.text).join("")]),
      [
        ["Heading1", "center", "0", false, "A &amp; B"],
        ["Heading2", "center", "0", false, "Fantasy"],
        [null, "center", "0", false, "Two friends."],
        ["Heading2", "center", "0", true, "Beginnings"],
        [null, "both", "360", false, "plain bold plain"],
        [null, "both", "360", false, "Soft and bothnext line"],
        ["Heading3", "left", "0", false, "Part"],
        [null, "both", "360", false, "item one link"],
        ["Heading2", "center", "0", true, "Second"],
        [null, "both", "360", false, "Tom &amp;amp; Jerry &lt;3"],
      ],
    );
    assert.deepEqual(list.map((p) => p.spacing).slice(0, 5), [
      'w:after="240" w:before="480" w:line="360"',
      'w:after="120" w:before="360" w:line="360"',
      'w:after="120" w:before="0" w:line="360"',
      'w:after="120" w:before="360" w:line="360"',
      'w:after="120" w:before="0" w:line="360"',
    ]);
    assert.match(xml, /<w:pgSz w:w="11906" w:h="16838" w:orient="portrait"\/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"\/>/);
    assert.doesNotMatch(xml, /color: red|iframe|<w:drawing|<w:hyperlink|<w:u /);
  });

  it("keeps the blanks around a bold word in the plain runs and marks bold and italics per run", async () => {
    const [plain, mixed] = paragraphs(await documentXml("<p>plain <strong>bold</strong> plain</p><p><em>Soft</em> and <b><i>both</i></b><br>next</p>"));
    assert.deepEqual(plain.runs, [
      { text: "plain ", bold: false, italics: false, breaks: 0 },
      { text: "bold", bold: true, italics: false, breaks: 0 },
      { text: " plain", bold: false, italics: false, breaks: 0 },
    ]);
    assert.deepEqual(
      mixed.runs.map((r) => [r.text, r.bold, r.italics, r.breaks]),
      [
        ["Soft", false, true, 0],
        [" and ", false, false, 0],
        ["both", true, true, 0],
        ["next", false, false, 1],
      ],
    );
  });

  it("splits pieces at block tags and drops pieces without text", () => {
    assert.deepEqual(
      docxPieces("<div class='title-page'><h1>T</h1></div>\n<p> </p><p>\n</p>tail").map((p) => [p.tag, p.titlePage, p.runs.map((r) => r.text)]),
      [
        ["h1", true, ["T"]],
        ["p", false, ["tail"]],
      ],
    );
  });
});
