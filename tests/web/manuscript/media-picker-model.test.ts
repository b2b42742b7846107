// The media picker's rules that need no browser: gallery filtering, canvas
// size, stroke looks, pointer mapping, fitting the current image, where the
// current image comes from, drawing names and the undo list.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  canvasSizeFor,
  clampBrushSize,
  currentImageSource,
  drawingFileName,
  fitImage,
  galleryEntries,
  popUndo,
  pushUndo,
  startUndo,
  strokeStyle,
  toCanvasPoint,
  type GalleryFile,
} from "../../../web/manuscript/media/media-picker-model";

function file(file_name: string, mime_type: string | null = "image/png"): GalleryFile {
  return { file_name, file_path: `u/files/1-${file_name}`, mime_type };
}

describe("gallery entries", () => {
  const library = [file("world-map.png"), file("Hero Portrait.JPG", "image/jpeg"), file("notes.pdf", "application/pdf"), file("untyped.png", null), file("sketch.svg", "image/svg+xml")];
  const cases: { name: string; search: string; expected: string[] }[] = [
    { name: "empty search lists every image in the given order", search: "", expected: ["world-map.png", "Hero Portrait.JPG", "sketch.svg"] },
    { name: "upper-case search finds a lower-case name", search: "MAP", expected: ["world-map.png"] },
    { name: "lower-case search finds an upper-case name", search: "portrait.jpg", expected: ["Hero Portrait.JPG"] },
    { name: "a search inside the name, not only at its start", search: "-ma", expected: ["world-map.png"] },
    { name: "spaces are part of the search", search: "hero p", expected: ["Hero Portrait.JPG"] },
    { name: "a non-image never shows, even when its name matches", search: "notes", expected: [] },
    { name: "a file without a type never shows", search: "untyped", expected: [] },
    { name: "no match", search: "castle", expected: [] },
    { name: "regular-expression characters are plain text", search: ".*", expected: [] },
  ];
  for (const { name, search, expected } of cases) {
    it(name, () => assert.deepEqual(galleryEntries(library, search).map((entry) => entry.file_name), expected));
  }
});

describe("canvas size", () => {
  const cases = [
    { name: "a wide container gives its own width", container: 860, expected: { width: 860, height: 480 } },
    { name: "a narrow container keeps 720 pixels", container: 600, expected: { width: 720, height: 480 } },
    { name: "exactly 720", container: 720, expected: { width: 720, height: 480 } },
    { name: "fractions are cut to whole pixels", container: 860.9, expected: { width: 860, height: 480 } },
    { name: "a container not laid out yet", container: 0, expected: { width: 720, height: 480 } },
    { name: "an unmeasurable width", container: Number.NaN, expected: { width: 720, height: 480 } },
  ];
  for (const { name, container, expected } of cases) it(name, () => assert.deepEqual(canvasSizeFor(container), expected));
});

describe("strokes", () => {
  const cases = [
    { name: "the brush paints its size in the chosen colour", tool: "brush" as const, size: 4, expected: { lineWidth: 4, color: "#3366ff" } },
    { name: "the eraser at size 10 paints white 22 px wide", tool: "eraser" as const, size: 10, expected: { lineWidth: 22, color: "#ffffff" } },
    { name: "the eraser ignores the chosen colour", tool: "eraser" as const, size: 2, expected: { lineWidth: 4.4, color: "#ffffff" } },
    { name: "a size above the range is held at 24", tool: "brush" as const, size: 99, expected: { lineWidth: 24, color: "#3366ff" } },
    { name: "a size below the range is held at 2", tool: "brush" as const, size: 0, expected: { lineWidth: 2, color: "#3366ff" } },
  ];
  for (const { name, tool, size, expected } of cases) {
    it(name, () => {
      const style = strokeStyle(tool, "#3366ff", size);
      assert.equal(style.color, expected.color);
      assert.ok(Math.abs(style.lineWidth - expected.lineWidth) < 1e-9, `${style.lineWidth} ≈ ${expected.lineWidth}`);
    });
  }
  it("a size that is not a number falls back to the default", () => assert.equal(clampBrushSize(Number.NaN), 4));
});

describe("pointer to canvas pixels", () => {
  it("a canvas of 720 pixels shown 600 wide scales the horizontal position", () => {
    const point = toCanvasPoint(310, 60, { left: 10, top: 20, width: 600, height: 480 }, { width: 720, height: 480 });
    assert.deepEqual(point, { x: 360, y: 40 });
  });
  it("a canvas shown at its own size maps one to one", () => {
    assert.deepEqual(toCanvasPoint(100, 100, { left: 0, top: 0, width: 860, height: 480 }, { width: 860, height: 480 }), { x: 100, y: 100 });
  });
  it("a canvas not laid out yet does not divide by zero", () => {
    const point = toCanvasPoint(5, 5, { left: 0, top: 0, width: 0, height: 0 }, { width: 720, height: 480 });
    assert.ok(Number.isFinite(point.x) && Number.isFinite(point.y));
  });
});

describe("fitting the current image", () => {
  const canvas = { width: 720, height: 480 };
  const cases = [
    { name: "a wide picture fills the width and is centred vertically", image: { width: 1440, height: 480 }, expected: { x: 0, y: 120, width: 720, height: 240 } },
    { name: "a tall picture fills the height and is centred horizontally", image: { width: 240, height: 960 }, expected: { x: 300, y: 0, width: 120, height: 480 } },
    { name: "a small picture is enlarged to fit", image: { width: 72, height: 48 }, expected: { x: 0, y: 0, width: 720, height: 480 } },
    { name: "a picture without size draws nothing", image: { width: 0, height: 0 }, expected: { x: 0, y: 0, width: 0, height: 0 } },
  ];
  for (const { name, image, expected } of cases) it(name, () => assert.deepEqual(fitImage(canvas, image), expected));
});

describe("where the current image comes from", () => {
  const cases = [
    { name: "an https address is used as it is", path: "https://cdn.example/a.png", expected: { kind: "direct", address: "https://cdn.example/a.png" } },
    { name: "an http address is used as it is", path: "http://localhost/a.png", expected: { kind: "direct", address: "http://localhost/a.png" } },
    { name: "an inline picture is used as it is", path: "data:image/png;base64,AAAA", expected: { kind: "direct", address: "data:image/png;base64,AAAA" } },
    { name: "an object path needs a signed address", path: "user/files/1-a.png", expected: { kind: "storage", path: "user/files/1-a.png" } },
    { name: "a javascript address is treated as an object path, never loaded", path: "javascript:alert(1)", expected: { kind: "storage", path: "javascript:alert(1)" } },
  ];
  for (const { name, path, expected } of cases) it(name, () => assert.deepEqual(currentImageSource(path), expected));
});

it("a drawing is named after the time in milliseconds", () => assert.equal(drawingFileName(1765966352123), "drawing-1765966352123.png"));

describe("undo list", () => {
  it("undo right after preparing does nothing", () => {
    assert.deepEqual(popUndo(startUndo("blank")), { list: ["blank"], restore: null });
  });
  it("after two strokes, two undos return to the prepared state and a third does nothing", () => {
    let list = startUndo("blank");
    list = pushUndo(list, "one");
    list = pushUndo(list, "two");
    const first = popUndo(list);
    assert.deepEqual(first, { list: ["blank", "one"], restore: "one" });
    const second = popUndo(first.list);
    assert.deepEqual(second, { list: ["blank"], restore: "blank" });
    assert.deepEqual(popUndo(second.list), { list: ["blank"], restore: null });
  });
  it("the prepared state may be the current image", () => {
    const list = pushUndo(startUndo("current-image"), "stroke");
    assert.equal(popUndo(list).restore, "current-image");
  });
  it("an empty list (a canvas that could not be read) stays empty", () => {
    assert.deepEqual(popUndo([]), { list: [], restore: null });
  });
  it("lists are never changed in place", () => {
    const list = startUndo("blank");
    const pushed = pushUndo(list, "one");
    popUndo(pushed);
    assert.deepEqual(list, ["blank"]);
    assert.deepEqual(pushed, ["blank", "one"]);
  });
});
