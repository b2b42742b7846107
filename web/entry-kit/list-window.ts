/**
 * The arithmetic of a windowed list: rows of one fixed height in a
 * scrolling box, of which only those in or near the view are drawn. Kept
 * apart from React so that it can be tested alone; `WindowedList` is the
 * component around it.
 */

/** Rows [start, end) of a list to draw. */
export interface RowRange {
  start: number;
  end: number;
}

/**
 * The rows that a view `height` pixels tall, scrolled `scrollTop` pixels
 * down a list of `count` rows `rowHeight` pixels each, shows in part or in
 * whole, with `overscan` more on either side (so that the row after a
 * focused one is always drawn, and Tab can reach it).
 */
export function visibleRows(scrollTop: number, height: number, rowHeight: number, count: number, overscan: number): RowRange {
  if (count <= 0 || rowHeight <= 0) return { start: 0, end: 0 };
  const top = Math.max(0, scrollTop);
  const first = Math.min(count - 1, Math.floor(top / rowHeight));
  const last = Math.min(count, Math.ceil((top + Math.max(0, height)) / rowHeight));
  return { start: Math.max(0, first - overscan), end: Math.min(count, Math.max(last, first + 1) + overscan) };
}

/** The indices to draw, in order: the range, and the rows in `keep` (the focused one) wherever they are. */
export function rowsToDraw(range: RowRange, count: number, keep: readonly (number | null | undefined)[]): number[] {
  const rows: number[] = [];
  for (let index = range.start; index < range.end; index++) rows.push(index);
  const extra = keep.filter((index): index is number => index != null && index >= 0 && index < count && (index < range.start || index >= range.end));
  if (extra.length === 0) return rows;
  return [...new Set([...rows, ...extra])].sort((a, b) => a - b);
}

/**
 * The scroll position that brings row `index` wholly into view, moving as
 * little as possible; null when it is in view already.
 */
export function scrollToShow(index: number, rowHeight: number, scrollTop: number, height: number): number | null {
  const top = index * rowHeight;
  const bottom = top + rowHeight;
  if (top < scrollTop) return top;
  if (bottom > scrollTop + height) return Math.max(0, bottom - height);
  return null;
}

/** The row a navigation key moves to from `index` in a list of `count` rows, `page` rows to a screen; null for other keys. */
export function stepRow(key: string, index: number, count: number, page: number): number | null {
  if (count <= 0) return null;
  const last = count - 1;
  const clamp = (value: number) => Math.min(last, Math.max(0, value));
  switch (key) {
    case "ArrowDown":
      return clamp(index + 1);
    case "ArrowUp":
      return clamp(index - 1);
    case "Home":
      return 0;
    case "End":
      return last;
    case "PageDown":
      return clamp(index + Math.max(1, page));
    case "PageUp":
      return clamp(index - Math.max(1, page));
    default:
      return null;
  }
}
