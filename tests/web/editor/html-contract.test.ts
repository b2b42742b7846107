// The stored rich-text form: every element kind read and written back by the
// same extension list the editor uses.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { generateHTML, generateJSON } from "@tiptap/html/server";
import { buildContentExtensions, contentExtensions, isSafeLinkHref } from "../../../web/editor/extensions";

function roundTrip(html: string): string {
  return generateHTML(generateJSON(html, contentExtensions), contentExtensions);
}

const LINK = 'target="_blank" rel="noopener noreferrer nofollow"';

const CASES: { name: string; input: string; expected: string }[] = [
  { name: "empty document is one empty paragraph", input: "", expected: "<p></p>" },
  { name: "headings 1 to 3 stay", input: "<h1>A</h1><h2>B</h2><h3>C</h3>", expected: "<h1>A</h1><h2>B</h2><h3>C</h3>" },
  { name: "headings 4 to 6 read as paragraphs", input: "<h4>D</h4><h5>E</h5><h6>F</h6>", expected: "<p>D</p><p>E</p><p>F</p>" },
  { name: "lists", input: "<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol>", expected: "<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol>" },
  { name: "quote, code block, rule", input: "<blockquote><p>q</p></blockquote><pre><code>x &lt; y</code></pre><hr>", expected: "<blockquote><p>q</p></blockquote><pre><code>x &lt; y</code></pre><hr>" },
  { name: "hard break", input: "<p>a<br>b</p>", expected: "<p>a<br>b</p>" },
  {
    name: "marks",
    input: "<p><strong>b</strong><em>i</em><u>u</u><s>s</s><code>c</code></p>",
    expected: "<p><strong>b</strong><em>i</em><u>u</u><s>s</s><code>c</code></p>",
  },
  { name: "https link gets target and rel", input: '<p><a href="https://example.com/a">x</a></p>', expected: `<p><a ${LINK} href="https://example.com/a">x</a></p>` },
  { name: "mailto link kept", input: '<p><a href="mailto:a@example.com">m</a></p>', expected: `<p><a ${LINK} href="mailto:a@example.com">m</a></p>` },
  { name: "tel link kept", input: '<p><a href="tel:+123">t</a></p>', expected: `<p><a ${LINK} href="tel:+123">t</a></p>` },
  { name: "javascript link dropped, text kept", input: '<p><a href="javascript:alert(1)">x</a></p>', expected: "<p>x</p>" },
  { name: "data link dropped", input: '<p><a href="data:text/html,hi">x</a></p>', expected: "<p>x</p>" },
  { name: "file link dropped", input: '<p><a href="file:///etc/passwd">x</a></p>', expected: "<p>x</p>" },
  { name: "scheme split by a tab dropped", input: '<p><a href="java\tscript:alert(1)">x</a></p>', expected: "<p>x</p>" },
  {
    name: "storage image keeps its path",
    input: '<img src="https://h/s.png?token=1" alt="a" data-storage-path="u/1/a.png">',
    expected: '<img src="https://h/s.png?token=1" alt="a" data-storage-path="u/1/a.png">',
  },
  { name: "data: image dropped", input: '<p>x</p><img src="data:image/png;base64,AAAA">', expected: "<p>x</p>" },
  {
    name: "mention keeps its attributes and text",
    input: '<p>Hi <span data-type="mention" id="c1" label="Aria" type="character" description="&lt;p&gt;Hero&lt;/p&gt;" foldercategory="active">@Aria</span></p>',
    expected:
      '<p>Hi <span data-type="mention" class="mention" id="c1" label="Aria" type="character" description="<p>Hero</p>" foldercategory="active">@Aria</span></p>',
  },
  {
    name: "mention without label shows its id",
    input: '<p><span data-type="mention" id="e9">@x</span></p>',
    expected: '<p><span data-type="mention" class="mention" id="e9">@e9</span></p>',
  },
];

describe("stored rich-text form", () => {
  for (const { name, input, expected } of CASES) {
    it(name, () => assert.equal(roundTrip(input), expected));
  }

  it("video embed keeps data-youtube-video, its embed address and size", () => {
    const out = roundTrip('<div data-youtube-video><iframe src="https://www.youtube.com/embed/dQw4w9WgXcQ" width="800" height="450"></iframe></div>');
    assert.match(out, /^<div data-youtube-video=""><iframe [^>]*><\/iframe><\/div>$/);
    assert.match(out, /src="https:\/\/www\.youtube\.com\/embed\/dQw4w9WgXcQ/);
    assert.match(out, /width="800"/);
    assert.match(out, /height="450"/);
    assert.equal(roundTrip(out), out, "a written video reads back unchanged");
  });

  it("every written form reads back unchanged", () => {
    for (const { name, input } of CASES) {
      const once = roundTrip(input);
      assert.equal(roundTrip(once), once, name);
    }
  });
});

describe("the editor's own mention node", () => {
  // The editor swaps in a mention node that carries the "@" menu and draws
  // chips; what it stores must stay the plain schema's form.
  it("reads and writes mentions exactly as the stored form", async () => {
    const { createEditorMention } = await import("../../../web/editor/mentions/suggestion");
    const editorExtensions = buildContentExtensions(createEditorMention(() => []));
    for (const { name, input, expected } of CASES.filter((c) => c.name.startsWith("mention"))) {
      assert.equal(generateHTML(generateJSON(input, editorExtensions), editorExtensions), expected, name);
      assert.equal(generateHTML(generateJSON(input, contentExtensions), editorExtensions), expected, `${name}, across schemas`);
    }
  });
});

describe("link addresses", () => {
  const cases: { href: string; ok: boolean }[] = [
    { href: "https://example.com", ok: true },
    { href: "http://example.com", ok: true },
    { href: "mailto:a@b.c", ok: true },
    { href: "tel:+441234", ok: true },
    { href: "HTTPS://EXAMPLE.COM", ok: true },
    { href: "javascript:alert(1)", ok: false },
    { href: " JavaScript:alert(1)", ok: false },
    { href: "vbscript:x", ok: false },
    { href: "data:text/html,x", ok: false },
    { href: "file:///etc/passwd", ok: false },
    { href: "/relative/path", ok: false },
    { href: "", ok: false },
  ];
  for (const { href, ok } of cases) {
    it(`${JSON.stringify(href)} ${ok ? "accepted" : "refused"}`, () => assert.equal(isSafeLinkHref(href), ok));
  }
});
