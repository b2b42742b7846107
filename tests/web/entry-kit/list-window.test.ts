import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { rowsToDraw, scrollToShow, stepRow, visibleRows } from "../../../web/entry-kit/list-window";

describe("windowed list", () => {
  it("draws the rows in view and a margin on either side, never beyond the list", () => {
    // [scrollTop, height, rowHeight, count, overscan] → [start, end)
    const cases: [[number, number, number, number, number], [number, number]][] = [
      [[0, 400, 80, 2000, 6], [0, 11]],
      // Half a row scrolled: the row cut at the top and the one cut at the bottom are drawn.
      [[40, 400, 80, 2000, 0], [0, 6]],
      [[8000, 400, 80, 2000, 6], [94, 111]],
      // The end of the list.
      [[159_600, 400, 80, 2000, 6], [1989, 2000]],
      // Scrolled past the end (a list that just got shorter): the last rows, not none.
      [[50_000, 400, 80, 10, 2], [7, 10]],
      // A view not measured yet still draws one row.
      [[0, 0, 80, 50, 0], [0, 1]],
      [[-30, 400, 80, 3, 6], [0, 3]],
      [[0, 400, 80, 0, 6], [0, 0]],
    ];
    for (const [[top, height, row, count, overscan], [start, end]] of cases) {
      assert.deepEqual(visibleRows(top, height, row, count, overscan), { start, end }, JSON.stringify([top, height, row, count, overscan]));
    }
  });

  it("keeps a focused row far from the view drawn, in list order, once", () => {
    const range = { start: 100, end: 104 };
    assert.deepEqual(rowsToDraw(range, 2000, [4, 5, 6]), [4, 5, 6, 100, 101, 102, 103]);
    assert.deepEqual(rowsToDraw(range, 2000, [102, 1999, null, undefined, -1, 2000]), [100, 101, 102, 103, 1999]);
  });

  it("scrolls as little as it takes to show a row wholly", () => {
    // [index, scrollTop] with rows of 80 px in a view of 400 px → new scrollTop or null
    const cases: [number, number, number | null][] = [
      [3, 0, null],
      [4, 0, null],
      [5, 0, 80],
      [1999, 0, 159_600],
      [0, 8000, 0],
      [100, 8000, null],
      // Cut at the top or at the bottom.
      [99, 7960, 7920],
      [104, 8000, null],
      [105, 8000, 8080],
    ];
    for (const [index, top, expected] of cases) assert.equal(scrollToShow(index, 80, top, 400), expected, `${index} from ${top}`);
  });

  it("moves between rows with the navigation keys, stopping at the ends", () => {
    const cases: [string, number, number | null][] = [
      ["ArrowDown", 0, 1],
      ["ArrowDown", 9, 9],
      ["ArrowUp", 0, 0],
      ["ArrowUp", 5, 4],
      ["Home", 7, 0],
      ["End", 2, 9],
      ["PageDown", 2, 6],
      ["PageDown", 8, 9],
      ["PageUp", 5, 1],
      ["PageUp", 2, 0],
      ["Enter", 3, null],
      ["a", 3, null],
    ];
    for (const [key, from, expected] of cases) assert.equal(stepRow(key, from, 10, 4), expected, `${key} from ${from}`);
    assert.equal(stepRow("ArrowDown", 0, 0, 4), null);
  });
});
