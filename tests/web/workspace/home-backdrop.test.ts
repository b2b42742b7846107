import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ChapterRow, FileRow, WorldElement } from "../../../web/foundation/data";
import {
  backdropImages,
  backdropWords,
  formatWordCount,
  IMAGE_SLOTS,
  imageCaption,
  placeWord,
  positionHash,
  projectStats,
} from "../../../web/workspace/home/backdrop";

function chapter(id: string, title: string, word_count?: number): ChapterRow {
  return { id, project_id: "p", title, content: null, word_count: word_count as number, order_index: 0, created_at: "", updated_at: "" };
}

function element(id: string, type: string, name: string): WorldElement {
  return { id, project_id: "p", type, name, description: "", attributes: {}, created_at: "", updated_at: "" };
}

function file(id: string, file_name: string, mime_type: string | null, file_path = `u/files/${id}-${file_name}`): FileRow {
  return { id, user_id: "u", project_id: "p", file_name, file_path, file_size: 1, mime_type, created_at: "" };
}

/** FNV-1a written out with big integers, independent of the 32-bit tricks of the real one. */
function referenceHash(text: string): number {
  let hash = 0x811c9dc5n;
  for (let i = 0; i < text.length; i++) hash = ((hash ^ BigInt(text.charCodeAt(i))) * 0x01000193n) % 2n ** 32n;
  return Number(hash) / 0xffffffff;
}

describe("position hash", () => {
  it("is 32-bit FNV-1a over UTF-16 code units, scaled to 0..1", () => {
    const known: [string, number][] = [
      ["", 0x811c9dc5],
      ["a", 0xe40c292c],
      ["foobar", 0xbf9cf968],
    ];
    for (const [text, hash] of known) assert.equal(positionHash(text), hash / 0xffffffff, JSON.stringify(text));
    // Code units above 0xff and surrogate halves are hashed one unit at a time.
    for (const text of ["é", "Zoë-x", "😀y", "3f9a1c2e-5b7d-4e0f-8a6b-9c1d2e3f4a5bx"]) assert.equal(positionHash(text), referenceHash(text), text);
  });
});

describe("backdrop words", () => {
  const ids = Array.from({ length: 40 }, (_, i) => `seed-${i}-${(i * 7919).toString(16)}`);

  it("fall in the band their position asks for, with one decimal", () => {
    const bands: [r: number, axis: "x" | "y", min: number, max: number][] = [
      [3, "x", 52, 96],
      [3, "y", 6, 94],
      [5, "y", 78, 96],
      [10, "y", 4, 18],
      [0, "x", 4, 96],
    ];
    for (const [r, axis, min, max] of bands) {
      for (const id of ids) {
        const value = placeWord("Word", "character", id, r)[axis];
        assert.ok(value >= min && value <= max, `r=${r} ${axis}=${value}`);
        assert.equal(Math.round(value * 10) / 10, value);
      }
    }
  });

  it("take their look from the seed alone", () => {
    const word = placeWord("Mara", "location", "abc", 7);
    assert.deepEqual(placeWord("Mara", "location", "abc", 7), word);
    const l = positionHash("abcs");
    assert.equal(word.sizePx, 18 + 32 * l);
    assert.equal(word.opacity, 0.07 + 0.07 * l);
    assert.equal(word.driftPx, 8 + 14 * l);
    assert.equal(word.rotationDeg, (positionHash("abcr") - 0.5) * 6);
    assert.ok(Math.abs(word.delayS - 0.35) < 1e-9);
    assert.equal(word.colour, "#b76dff");
  });

  it("are chapters first, then the four kinds; short texts skipped; at most 18", () => {
    const chapters = [chapter("c1", "I"), chapter("c2", ""), chapter("c3", "The Fall")];
    const elements = [
      element("e0", "item", "Sword of Dawn"),
      element("e1", "character", "Mara"),
      element("e2", "map", "Old World"),
      ...Array.from({ length: 20 }, (_, i) => element(`l${i}`, i % 2 ? "lore" : "idea", `Entry ${i}`)),
    ];
    const words = backdropWords(chapters, elements);
    assert.equal(words.length, 18);
    assert.deepEqual(
      words.slice(0, 4).map((w) => [w.text, w.kind, w.seed]),
      [
        ["Chapter", "chapter", "c2"],
        ["The Fall", "chapter", "c3"],
        ["Mara", "character", "e1"],
        ["Entry 0", "idea", "l0"],
      ],
    );
    assert.ok(words.every((w) => w.kind !== ("item" as string)));
    assert.deepEqual(words.at(-1)!.text, "Entry 14");
  });
});

describe("backdrop images", () => {
  it("are the first nine image files on the nine slots in order", () => {
    const files = [file("doc", "notes.txt", "text/plain"), ...Array.from({ length: 11 }, (_, i) => file(`i${i}`, `pic-${i}.png`, "image/png"))];
    const images = backdropImages(files);
    assert.equal(images.length, 9);
    images.forEach((image, t) => {
      assert.equal(image.path, files[t + 1].file_path);
      assert.equal(image.x, IMAGE_SLOTS[t].x);
      assert.equal(image.y, IMAGE_SLOTS[t].y);
      const s = positionHash(image.path);
      assert.equal(image.widthPx, Math.round(IMAGE_SLOTS[t].widthPx * (1 + (s - 0.5) * 0.18)));
      assert.equal(image.driftPx, 14 + 14 * s);
      assert.ok(Math.abs(image.delayS - (0.2 + 0.1 * t)) < 1e-9);
    });
  });

  it("carry the file name without a short extension as caption", () => {
    const cases: [name: string, path: string, caption: string | null][] = [
      ["cover-art.jpeg", "u/files/1-cover-art.jpeg", "cover-art"],
      ["", "u/files/1-map.webp", "1-map"],
      ["archive.tar.gz", "x", "archive.tar"],
      ["photo.original", "x", "photo.original"],
      ["a-very-long-image-file-name-indeed.png", "x", "a-very-long-image-file"],
      [".png", "x", null],
    ];
    for (const [file_name, file_path, caption] of cases) assert.equal(imageCaption({ file_name, file_path }), caption, file_name || file_path);
  });
});

describe("home statistics", () => {
  it("count the project's records and sum the words, a missing count as 0", () => {
    const stats = projectStats(
      [chapter("a", "A", 12000), chapter("b", "B"), chapter("c", "C", 345)],
      [element("1", "character", "x"), element("2", "character", "y"), element("3", "location", "z"), element("4", "lore", "w"), element("5", "idea", "v"), element("6", "item", "u")],
      [file("f", "a.png", "image/png")],
    );
    assert.deepEqual(stats, { words: 12345, chapters: 3, characters: 2, locations: 1, lore: 1, ideas: 1, files: 1 });
  });

  it("show words in the k form from 1000 on", () => {
    const cases: [number, string][] = [
      [0, "0"],
      [999, "999"],
      [1000, "1.0k"],
      [12345, "12.3k"],
    ];
    for (const [words, text] of cases) assert.equal(formatWordCount(words), text);
  });
});
