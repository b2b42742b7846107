// The EPUB writer: the package's entries and their order, the escaped title
// in the metadata and the navigation, the chapter as well-formed XHTML, and
// Debian's epubcheck on the whole package.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import JSZip from "jszip";
import { createEpubExport } from "../../../web/export/writers/epub";
import { htmlToXhtml } from "../../../web/export/writers/xhtml";

let dir: string;
before(() => {
  dir = mkdtempSync(path.join(tmpdir(), "tovik-epub-"));
});
after(() => rmSync(dir, { recursive: true, force: true }));

const PIXEL = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// Chapter HTML as the editor and older versions store it: void tags without
// a slash, named entities, a video, pictures, a script, a broken style, a
// link to a scheme a book must not open, unclosed paragraphs.
const BOOK = [
  '<div class="title-page" style="text-align: center; margin-bottom: 50pt;">',
  "<h1>A &amp; B</h1>",
  "</div>",
  '<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">One</h2>',
  "<p>First&nbsp;line<br>second &copy; &hellip; &amp;lt;kept&amp;gt;<hr>",
  '<p style="color: red; }bad">Styled <a href="javascript:alert(1)">bad link</a> <a href="https://example.test/?a=1&amp;b=2">good link</a></p>',
  '<div data-youtube-video=""><iframe src="https://www.youtube.com/embed/x" allowfullscreen></iframe></div>',
  `<p><img src="data:image/png;base64,${PIXEL}" alt="a dot"> <img src="https://storage.test/signed?token=1" data-storage-path="u/files/map.png" alt="the map"> <img src="https://storage.test/nothing.png"></p>`,
  "<script>alert(1)</script><ul><li><p>one<li><p>two</ul>",
  '<p>Unknown <font color="red">element</font> and <span data-type="mention">Ana</span> &#x1F600;</p>',
].join("\n");

async function writeEpub(html: string, title: string, loadImage?: Parameters<typeof createEpubExport>[3] extends infer O ? (O extends { loadImage?: infer L } ? L : never) : never) {
  const result = await createEpubExport(html, title, "book.epub", { loadImage, now: new Date("2026-05-04T03:02:01.999Z") });
  assert.equal(result.contentType, "application/epub+zip");
  assert.equal(result.blob.type, "application/epub+zip");
  const bytes = Buffer.from(await result.blob.arrayBuffer());
  return { bytes, zip: await JSZip.loadAsync(bytes) };
}

function epubcheck(bytes: Buffer): string {
  const file = path.join(dir, `${Math.random().toString(36).slice(2)}.epub`);
  writeFileSync(file, bytes);
  try {
    return execFileSync("java", ["-jar", "/usr/share/java/epubcheck.jar", file], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (error) {
    const failure = error as { stdout?: string; stderr?: string };
    assert.fail(`epubcheck failed:\n${failure.stdout ?? ""}${failure.stderr ?? ""}`);
  }
}

describe("EPUB package", () => {
  it("passes epubcheck with pictures stored, iframes and scripts gone and the title escaped", async () => {
    const loaded: [string, string | null][] = [];
    const { bytes, zip } = await writeEpub(BOOK, "A & B <Vol. 1>", async (src, storagePath) => {
      loaded.push([src, storagePath]);
      return storagePath ? { bytes: Buffer.from(PIXEL, "base64"), mediaType: "image/png" } : null;
    });
    const report = epubcheck(bytes);
    assert.match(report, /No errors or warnings detected/);

    // Entries in order, stored, without folder entries; mimetype first.
    assert.deepEqual(Object.keys(zip.files), [
      "mimetype",
      "META-INF/container.xml",
      "OEBPS/content.opf",
      "OEBPS/nav.xhtml",
      "OEBPS/chapter.xhtml",
      "OEBPS/images/image-1.png",
      "OEBPS/images/image-2.png",
    ]);
    assert.equal(bytes.subarray(30, 38).toString("latin1"), "mimetype");
    assert.equal(bytes.readUInt16LE(8), 0, "stored, not deflated");
    assert.equal(await zip.file("mimetype")?.async("string"), "application/epub+zip");
    assert.deepEqual(loaded, [
      ["https://storage.test/signed?token=1", "u/files/map.png"],
      ["https://storage.test/nothing.png", null],
    ]);

    const opf = (await zip.file("OEBPS/content.opf")?.async("string")) ?? "";
    assert.match(opf, /<dc:title>A &amp; B &lt;Vol\. 1&gt;<\/dc:title>/);
    assert.match(opf, /<meta property="dcterms:modified">2026-05-04T03:02:01Z<\/meta>/);
    assert.match(opf, /<dc:identifier id="bookid">urn:uuid:[0-9a-f-]{36}<\/dc:identifier>/);
    const nav = (await zip.file("OEBPS/nav.xhtml")?.async("string")) ?? "";
    assert.match(nav, /<a href="chapter\.xhtml">A &amp; B &lt;Vol\. 1&gt;<\/a>/);
    assert.match(nav, /<title>Navigation<\/title>/);

    const chapter = (await zip.file("OEBPS/chapter.xhtml")?.async("string")) ?? "";
    for (const gone of ["iframe", "script", "javascript:", "<font", "alert", "&nbsp;", "&copy;", "}bad"]) assert.ok(!chapter.includes(gone), gone);
    for (const kept of [
      "First&#160;line<br/>second © … &amp;lt;kept&amp;gt;",
      '<hr/>',
      '<a href="https://example.test/?a=1&amp;b=2">good link</a>',
      '<img src="images/image-1.png" alt="a dot"/>',
      '<img src="images/image-2.png" alt="the map"/>',
      "<li><p>one</p></li><li><p>two</p></li>",
      "Unknown element and <span>Ana</span> 😀",
      '<h1>A &amp; B</h1>',
    ]) {
      assert.ok(chapter.includes(kept), `${kept} in ${chapter}`);
    }
  });

  it("gives each export its own identifier and keeps a picture it cannot store as its alternative text", async () => {
    const html = '<h2>One</h2><p>Look: <img src="https://x.test/a.webp" alt="a webp map"></p>';
    const first = await writeEpub(html, "Manuscript", async () => ({ bytes: new Uint8Array([1]), mediaType: "image/webp" }));
    const second = await writeEpub(html, "Manuscript");
    const id = async (zip: JSZip) => /urn:uuid:([0-9a-f-]+)/.exec((await zip.file("OEBPS/content.opf")?.async("string")) ?? "")?.[1];
    assert.notEqual(await id(first.zip), await id(second.zip));
    const chapter = (await first.zip.file("OEBPS/chapter.xhtml")?.async("string")) ?? "";
    assert.match(chapter, /Look: <span class="image-alt">a webp map<\/span>/);
    assert.equal(Object.keys(first.zip.files).length, 5);
    assert.match(epubcheck(first.bytes), /No errors or warnings detected/);
  });
});

describe("XHTML from stored HTML", () => {
  const cases: { name: string; input: string; expected: string }[] = [
    { name: "unclosed elements are closed", input: "<p><strong>a<em>b</p>", expected: "<p><strong>a<em>b</em></strong></p>" },
    { name: "stray closing tags are dropped", input: "a</p></div>b", expected: "ab" },
    { name: "a block closes an open paragraph", input: "<p>a<h3>b</h3>", expected: "<p>a</p><h3>b</h3>" },
    { name: "comments and doctypes go", input: "<!-- x --><!DOCTYPE html>a", expected: "a" },
    { name: "a bare ampersand and angle", input: "a & b < c", expected: "a &amp; b &lt; c" },
    { name: "attributes with odd quoting", input: "<p class=lead title='x \"y\"'>t</p>", expected: '<p class="lead" title="x &quot;y&quot;">t</p>' },
    { name: "control characters XML forbids", input: "a\u0001b", expected: "ab" },
    { name: "a picture without a packaged file nor text", input: '<img src="x.png">', expected: "" },
  ];
  for (const { name, input, expected } of cases) {
    it(name, () => assert.equal(htmlToXhtml(input), expected));
  }
});
