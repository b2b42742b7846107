// The export engine on one fixture project: the exact Markdown and plain
// text, the book HTML, file names, the export labels' language, the reads it
// makes and the errors it gives.
import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import {
  buildExportHtml,
  escapeXml,
  exportFileName,
  getTranslation,
  htmlToOneLine,
  htmlToPlainText,
  NO_SESSION,
  PROJECT_NOT_FOUND,
  requestProjectExport,
} from "../../../web/export";
import { attributeValue } from "../../../web/export/compose";
import type { FakeBackend } from "../support/fake-supabase";
import { exportText, fixtureRows, installFixture, installPage, PROJECT_ID } from "./fixtures";

let backend: FakeBackend;
let restore: () => void;
beforeEach(() => {
  ({ backend, restore } = installFixture());
});
afterEach(() => restore());

const EVERYTHING = {
  includeManuscript: true,
  includeTitlePage: true,
  includeTableOfContents: true,
  includeCharacters: true,
  includeLocations: true,
  includeLore: true,
  includeItems: true,
  includeIdeas: true,
};

const EXPECTED_MARKDOWN = `# My Novel: Part 1!

A story about two friends.

**Genre:** Fantasy

**Chapters:** 3
**Characters:** 2
**Locations:** 0
**Lore entries:** 1
**Items:** 1
**Ideas:** 0

---

# Manuscript

## Table of Contents

- Beginnings
- The Road
- Chapter 3

## 1. Beginnings

Tom & Jerry said &lt;hi&gt;.

Second paragraph.

## 2. The Road

### Synopsis

Ana leaves.

Ana walks.
- a
- b

## 3. Chapter 3

_No content available for this chapter._

---

# Characters

## Ana

The lead.

- **Role:** Protagonist
- **Status:** Active

### Summary

Brave.

## Bo

- **Role:** Supporting
- **Status:** Active

---

# Lore

## Old Gods

Once.

- **Diagram Type:** tree

---

# Items

## Lantern

Old & bright.

- **Category:** Relic
- **Key Figures:** Ana, Bo
- **Stats:** Weight Kg: 2; Origin: North`;

describe("Markdown and plain text of the fixture project", () => {
  it("writes the whole project as Markdown, exactly", async () => {
    const { text, contentType, fileName } = await exportText("md", EVERYTHING);
    assert.equal(text, EXPECTED_MARKDOWN);
    assert.equal(contentType, "text/markdown");
    assert.equal(fileName, "my-novel-part-1.md");
  });

  it("gives any other format the same text as plain text", async () => {
    const { text, contentType, fileName } = await exportText("txt", EVERYTHING);
    assert.equal(text, EXPECTED_MARKDOWN);
    assert.equal(contentType, "text/plain");
    assert.equal(fileName, "my-novel-part-1.txt");
  });

  it("writes the book edition with a numbered contents list, chapter rules and no world sections", async () => {
    const { text } = await exportText("md", { ...EVERYTHING, exportAsBook: true, includeResearch: true });
    assert.equal(
      text,
      `# My Novel: Part 1!

A story about two friends.

**Genre:** Fantasy

**Chapters:** 3
**Characters:** 2
**Locations:** 0
**Lore entries:** 1
**Items:** 1
**Ideas:** 0
**Research:** 0

---

## Table of Contents

1. Beginnings
2. The Road
3. Chapter 3

## Chapter 1: Beginnings

Tom & Jerry said &lt;hi&gt;.

Second paragraph.

---

## Chapter 2: The Road

Ana leaves.

Ana walks.
- a
- b

---

## Chapter 3: Chapter 3

_No content available for this chapter._`,
    );
  });

  it("prints Spanish labels for a Spanish interface, world titles stay English", async () => {
    const leave = installPage("/dashboard/export", "es");
    try {
      const { text } = await exportText("md", { includeManuscript: ["ch-3"], includeTitlePage: true, includeCharacters: true });
      assert.match(text, /^\*\*Capítulos:\*\* 1$/m);
      assert.match(text, /^# Manuscrito$/m);
      assert.match(text, /^## 1\. Capítulo 1$/m);
      assert.match(text, /^_Sin contenido disponible para este capítulo\._$/m);
      assert.match(text, /^# Characters$/m);
      const all = await exportText("md", {});
      assert.match(all.text, /^## 3\. Capítulo 3$/m);
    } finally {
      leave();
    }
  });

  it("reads no chapters for an empty list and counts 0 on the title page", async () => {
    const { text } = await exportText("md", { includeManuscript: [], includeTitlePage: true });
    assert.match(text, /^\*\*Chapters:\*\* 0$/m);
    assert.doesNotMatch(text, /# Manuscript/);
    assert.equal(backend.log.filter((request) => request.table === "chapters").length, 0);
    assert.equal(backend.log.filter((request) => request.table === "world_elements").length, 0);
  });
});

describe("book HTML", () => {
  it("holds the escaped title page and each chapter as stored, mentions as their labels", async () => {
    const rows = fixtureRows();
    const project = { ...rows.projects[0], title: "A & B", description: "<p>x &lt; y</p>" } as never;
    const chapters = rows.chapters.filter((c) => c.project_id === PROJECT_ID).sort((a, b) => a.order_index - b.order_index) as never[];
    const html = buildExportHtml(project, chapters, [], { includeTitlePage: true, includeManuscript: ["ch-2", "ch-3"] }, (s) => s);
    assert.equal(
      html,
      [
        '<div class="title-page" style="text-align: center; margin-bottom: 50pt;">',
        "<h1>A &amp; B</h1>",
        "<h2>Fantasy</h2>",
        '<p class="no-indent" style="margin-top: 40pt;">x &lt; y</p>',
        "</div>",
        '<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">The Road</h2>',
        "<p>Ana walks.</p><ul><li><p>a</p></li><li><p>b</p></li></ul>",
        '<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">Chapter 2</h2>',
        "<p>_No content available for this chapter._</p>",
      ].join("\n"),
    );
  });
});

describe("text helpers", () => {
  const cases: { name: string; input: string; expected: string }[] = [
    { name: "an escaped ampersand", input: "<p>Tom &amp; Jerry</p>", expected: "Tom & Jerry" },
    // Regression: decoding entity by entity turned the typed text "&lt;" into "<".
    { name: "entities decode in one pass", input: "<p>&amp;lt; and &amp;amp;</p>", expected: "&lt; and &amp;" },
    { name: "numeric references", input: "<p>&#233;t&#xE9;</p>", expected: "été" },
    { name: "a mention gives its label", input: '<p>Hi <span data-type="mention" data-id="1">@Ana</span>!</p>', expected: "Hi Ana!" },
    { name: "a plain list", input: "<ul><li>a</li><li>b</li></ul>", expected: "- a\n- b" },
    { name: "line breaks and spaces", input: "<p>a<br/>  b &nbsp; c</p>\r\n<p>d</p>", expected: "a\nb c\n\nd" },
    { name: "nothing", input: "", expected: "" },
  ];
  for (const { name, input, expected } of cases) {
    it(`plain text: ${name}`, () => assert.equal(htmlToPlainText(input), expected));
  }

  it("puts plain text on one line", () => {
    assert.equal(htmlToOneLine("<p>North</p><p>Cold  </p>"), "North / Cold");
  });

  it("escapes the five XML characters", () => {
    assert.equal(escapeXml(`a & <b> "c" 'd'`), "a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos;");
  });

  const values: { name: string; input: unknown; expected: string }[] = [
    { name: "JSON text is data, not prose", input: '{"nodes":[1,2]}', expected: "" },
    { name: "a data address is never printed", input: "data:image/png;base64,AAAA", expected: "" },
    { name: "text that only looks like JSON stays", input: "[draft] notes", expected: "[draft] notes" },
    { name: "nested picture keys are skipped", input: { name: "Map", image_url: "https://x/y.png" }, expected: "Name: Map" },
    { name: "lists skip empty items", input: ["", 3, true], expected: "3, true" },
  ];
  for (const { name, input, expected } of values) {
    it(`attribute value: ${name}`, () => assert.equal(attributeValue(input), expected));
  }
});

describe("file names", () => {
  const cases: { title: string | null; format: string; expected: string }[] = [
    { title: "My Novel: Part 1!", format: "docx", expected: "my-novel-part-1.docx" },
    { title: "Ünïcode", format: "pdf", expected: "n-code.pdf" },
    { title: "v1.0 -- final", format: "epub", expected: "v1.0-final.epub" },
    // A title that leaves nothing would give ".md", a hidden file without a name.
    { title: "?!…", format: "md", expected: "untitled-project.md" },
    { title: "", format: "md", expected: "untitled-project.md" },
    { title: null, format: "txt", expected: "untitled-project.txt" },
    { title: "...", format: "pdf", expected: "untitled-project.pdf" },
    { title: "Book", format: "../x", expected: "book.txt" },
  ];
  for (const { title, format, expected } of cases) {
    it(`${JSON.stringify(title)} as ${format} is ${expected}`, () => assert.equal(exportFileName(title, format), expected));
  }
});

describe("export labels", () => {
  const cases: { path: string; stored: string | null; label: string; expected: string }[] = [
    { path: "/es/docs", stored: null, label: "Chapter", expected: "Capítulo" },
    { path: "/dashboard", stored: "es", label: "Untitled Project", expected: "Proyecto sin título" },
    { path: "/dashboard", stored: "fr", label: "Chapter", expected: "Chapter" },
    { path: "/dashboard", stored: "es", label: "Not in the table", expected: "Not in the table" },
  ];
  for (const { path, stored, label, expected } of cases) {
    it(`${label} on ${path} with ${stored}`, () => {
      const leave = installPage(path, stored);
      try {
        assert.equal(getTranslation(label), expected);
      } finally {
        leave();
      }
    });
  }
});

describe("failures", () => {
  it("refuses without a session", async () => {
    backend.user = null;
    await assert.rejects(requestProjectExport(PROJECT_ID, "md", {}), { message: NO_SESSION });
  });

  it("says when the project is missing", async () => {
    await assert.rejects(requestProjectExport("nope", "md", {}), { message: PROJECT_NOT_FOUND });
  });

  it("passes read errors through, the project's first", async () => {
    backend.failWhen = (request) =>
      request.table === "chapters" ? { message: "chapters down" } : request.table === "projects" ? { message: "projects down" } : null;
    await assert.rejects(requestProjectExport(PROJECT_ID, "md", {}), { message: "projects down" });
    backend.failWhen = (request) => (request.table === "world_elements" ? { message: "elements down" } : null);
    await assert.rejects(requestProjectExport(PROJECT_ID, "md", { includeLore: true }), { message: "elements down" });
  });

  it("stops when cancelled", async () => {
    const controller = new AbortController();
    controller.abort();
    await assert.rejects(requestProjectExport(PROJECT_ID, "md", {}, { signal: controller.signal }), { name: "AbortError" });
  });
});
