// The PDF writer's layout, read back from the file with poppler's
// pdftotext: positions in points with y growing downwards, as the writer
// places baselines. Fonts for text beyond Latin-1 are cut by the build's
// own script into a temporary folder.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { createPdfExport } from "../../../web/export/writers/pdf";
import type { FontSource } from "../../../web/export/writers/pdf-fonts";

interface Word {
  page: number;
  text: string;
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

let dir: string;
let fonts: FontSource;
const loaded: string[] = [];

before(() => {
  dir = mkdtempSync(path.join(tmpdir(), "tovik-pdf-"));
  execFileSync(path.resolve("tools/export-fonts.py"), [path.join(dir, "fonts")]);
  fonts = {
    load: async (file) => {
      loaded.push(file);
      return readFileSync(path.join(dir, "fonts", file));
    },
  };
});
after(() => rmSync(dir, { recursive: true, force: true }));

async function layout(markdown: string): Promise<{ words: Word[]; pages: number; raw: string; text: string }> {
  const result = await createPdfExport(markdown, "test.pdf", { fonts });
  assert.equal(result.contentType, "application/pdf");
  const file = path.join(dir, `${Math.random().toString(36).slice(2)}.pdf`);
  const bytes = Buffer.from(await result.blob.arrayBuffer());
  writeFileSync(file, bytes);
  const xml = execFileSync("pdftotext", ["-bbox", file, "-"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const text = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const words: Word[] = [];
  let page = 0;
  for (const m of xml.matchAll(/<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)) {
    if (m[0] === "<page") {
      page += 1;
      continue;
    }
    words.push({ page, xMin: +m[1], yMin: +m[2], xMax: +m[3], yMax: +m[4], text: m[5].replace(/&amp;/g, "&").replace(/&lt;/g, "<").replace(/&gt;/g, ">") });
  }
  return { words, pages: page, raw: bytes.toString("latin1"), text };
}

const centre = (w: Word) => (w.xMin + w.xMax) / 2;
/** The baseline lies between the top and the bottom of the word's box, nearer the bottom. */
const onBaseline = (w: Word, y: number) => w.yMin < y && y < w.yMax && w.yMax - y < (w.yMax - w.yMin) / 3;

describe("PDF layout", () => {
  it("centres a level-one heading at the first baseline in 24-point bold Times, with the page number at the foot", async () => {
    const { words, pages, raw } = await layout("# Title");
    assert.equal(pages, 1);
    const title = words.find((w) => w.text === "Title");
    assert.ok(title && onBaseline(title, 60), JSON.stringify(title));
    assert.ok(Math.abs(centre(title) - 306) < 1);
    assert.ok(title.yMax - title.yMin > 20 && title.yMax - title.yMin < 28, "24-point box");
    const selected = /\/(F\d+) 24 Tf[^]*?\(Title\) Tj/.exec(raw);
    assert.ok(selected, "the heading's font selection");
    const resource = new RegExp(`/${selected[1]} (\\d+) 0 R`).exec(raw);
    assert.ok(resource);
    assert.match(raw, new RegExp(`\\n${resource[1]} 0 obj\\s*<<[^>]*/BaseFont /Times-Bold`));
    const footer = words.filter((w) => w.page === 1 && w.yMin > 760);
    assert.deepEqual(footer.map((w) => w.text), ["Page", "1"]);
    assert.ok(onBaseline(footer[0], 776));
    assert.ok(Math.abs((footer[0].xMin + footer[1].xMax) / 2 - 306) < 1);
    assert.equal(loaded.length, 0, "Latin-1 text loads no font");
  });

  it("runs a paragraph of a hundred lines over several pages without a baseline below 740", async () => {
    const paragraph = Array.from({ length: 100 }, (_, i) => `line${String(i).padStart(3, "0")} ${"word ".repeat(14)}`).join("");
    const { words, pages } = await layout(`# Start\n\n${paragraph}\n\nAfter`);
    assert.ok(pages >= 3, `pages: ${pages}`);
    const body = words.filter((w) => w.yMin < 760);
    for (const w of body) assert.ok(w.yMax - 4 <= 740, `${w.text} on page ${w.page} ends at ${w.yMax}`);
    // The paragraph is taller than a page, so it starts on a fresh page at the top.
    const first = words.find((w) => w.text === "line000");
    assert.ok(first && first.page === 2 && onBaseline(first, 60), JSON.stringify(first));
    const lastPage = Math.max(...body.map((w) => w.page));
    for (let page = 2; page <= lastPage; page += 1) {
      const top = Math.min(...body.filter((w) => w.page === page).map((w) => w.yMax));
      assert.ok(Math.abs(top - 60) < 4, `page ${page} starts near 60`);
    }
    assert.equal(words.filter((w) => w.text === "Page").length, pages);
  });

  it("keeps three empty lines as 24 points and prints body lines without bold marks", async () => {
    const { words, text } = await layout("First\n\n\n\nSecond\n- **Role:** Hero");
    const first = words.find((w) => w.text === "First") as Word;
    const second = words.find((w) => w.text === "Second") as Word;
    // 15 + 6 for the first line, then 3 × 8 for the empty ones.
    assert.ok(Math.abs(second.yMax - first.yMax - 45) < 0.5, `${second.yMax - first.yMax}`);
    assert.match(text, /- Role: Hero/);
  });

  it("reads back Russian, Greek and Japanese as written, Latin-1 lines staying in Times", async () => {
    const lines = ["Глава первая: Начало пути", "Η αρχή του ταξιδιού μας", "第一章　旅の始まりと終わり、東京へ。", "Café — « déjà vu »"];
    const { text, raw } = await layout(["## Глава 1", "", ...lines.flatMap((line) => [line, ""])].join("\n"));
    const flat = text.replace(/\s+/g, " ");
    for (const line of [...lines, "Глава 1"]) assert.ok(flat.includes(line.replace(/\s+/g, " ")), `${line} in ${flat}`);
    assert.deepEqual([...new Set(loaded)].sort(), ["cjk-regular.ttf", "serif-bold.ttf", "serif-regular.ttf"]);
    // Only the glyphs used are embedded: the CJK font file is 4 MB.
    assert.ok(raw.length < 1_500_000, `size ${raw.length}`);
    assert.match(raw, /\/BaseFont \/Times-Roman/);
  });

  it("wraps a long line of Japanese without spaces inside the text width", async () => {
    const long = "吾輩は猫である。名前はまだ無い。".repeat(12);
    const { words } = await layout(long);
    const body = words.filter((w) => w.yMin < 760);
    assert.ok(new Set(body.map((w) => Math.round(w.yMax))).size > 1, "more than one line");
    for (const w of body) assert.ok(w.xMin >= 53.5 && w.xMax <= 558.5, `${w.xMin}-${w.xMax}`);
  });
});
