"use client";

import { type FocusEvent, type KeyboardEvent, type ReactNode, useLayoutEffect, useMemo, useRef, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { rowsToDraw, scrollToShow, stepRow, visibleRows } from "./list-window";

/**
 * Rows drawn beyond either edge of the view: enough for a wheel's step, few
 * enough that a list coming back whole (a search cleared) mounts little
 * more than the rows in view. The focused row's neighbours are drawn apart
 * from these.
 */
const OVERSCAN = 3;
/** The view's height assumed until it is measured (the static export has none). */
const FIRST_VIEW_HEIGHT = 900;

export interface WindowedListProps<T> {
  items: readonly T[];
  itemKey: (item: T) => string;
  /** One row's content; every row must have the same height (a fixed-height card). */
  renderItem: (item: T) => ReactNode;
  /** A row's height in pixels until the first drawn row has been measured. */
  estimatedRowHeight: number;
  /** The accessible name of the list. */
  label: string;
  /** The row brought into view whenever it changes (the open entry). */
  activeKey?: string | null;
  /** Classes of the scrolling box. */
  className?: string;
  /** Shown instead of the list when there are no items. */
  empty?: ReactNode;
}

/**
 * A scrolling list that draws only the rows in and near its view, so that
 * a list of thousands mounts, filters and scrolls as fast as a short one.
 * It stays a list to assistive technology (each row says its place and the
 * list's length) and to the keyboard: Tab moves from row to row as before
 * (the next row is always drawn, and the focused row stays drawn while it
 * is scrolled away), the arrow keys, Page Up/Down, Home and End move the
 * focus between rows, drawing the row they reach. `data-row-count` on the
 * list holds the number of rows, drawn or not.
 */
export function WindowedList<T>({ items, itemKey, renderItem, estimatedRowHeight, label, activeKey, className, empty }: WindowedListProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLDivElement>(null);
  const [rowHeight, setRowHeight] = useState(estimatedRowHeight);
  const [viewHeight, setViewHeight] = useState(FIRST_VIEW_HEIGHT);
  const [scrollTop, setScrollTop] = useState(0);
  const [focusedKey, setFocusedKey] = useState<string | null>(null);
  const [pendingFocus, setPendingFocus] = useState<string | null>(null);

  const count = items.length;
  const indexOf = useMemo(() => {
    const map = new Map<string, number>();
    items.forEach((item, index) => map.set(itemKey(item), index));
    return map;
    // The key function is read once per list of items.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [items]);

  const range = visibleRows(scrollTop, viewHeight, rowHeight, count, OVERSCAN);
  // The focused row and its neighbours stay drawn, so that Tab and Shift+Tab
  // go on from it even after it was scrolled out of the drawn rows.
  const focusedIndex = focusedKey === null ? undefined : indexOf.get(focusedKey);
  const keep = focusedIndex === undefined ? [] : [focusedIndex - 1, focusedIndex, focusedIndex + 1];
  if (pendingFocus !== null) keep.push(indexOf.get(pendingFocus) ?? -1);
  const drawn = rowsToDraw(range, count, keep);

  // What the scroll handler compares against, without a render per event.
  const latest = useRef({ rowHeight, viewHeight, count, range });
  latest.current = { rowHeight, viewHeight, count, range };
  const onScroll = () => {
    const box = scroller.current;
    if (!box) return;
    const now = latest.current;
    const next = visibleRows(box.scrollTop, now.viewHeight, now.rowHeight, now.count, OVERSCAN);
    if (next.start !== now.range.start || next.end !== now.range.end) setScrollTop(box.scrollTop);
  };

  // The rows' true height, from the first drawn row: the card's fixed
  // height in rem moves with the fonts and the zoom.
  const measureRows = useRef(() => {});
  measureRows.current = () => {
    const row = canvas.current?.firstElementChild;
    if (!(row instanceof HTMLElement)) return;
    const measured = row.offsetHeight;
    if (measured > 0 && Math.abs(measured - rowHeight) > 0.5) setRowHeight(measured);
  };
  useLayoutEffect(() => measureRows.current(), [count, rowHeight]);

  // The view's height, now and whenever the box is resized; the rows are
  // measured again then, and once the page's fonts have loaded.
  useLayoutEffect(() => {
    const box = scroller.current;
    if (!box) return;
    setViewHeight(box.clientHeight);
    setScrollTop(box.scrollTop);
    let live = true;
    void document.fonts?.ready.then(() => {
      if (live) measureRows.current();
    });
    if (typeof ResizeObserver === "undefined") {
      return () => {
        live = false;
      };
    }
    const observer = new ResizeObserver(() => {
      setViewHeight(box.clientHeight);
      measureRows.current();
    });
    observer.observe(box);
    return () => {
      live = false;
      observer.disconnect();
    };
  }, []);

  // A shorter list may have moved the box's scroll position.
  useLayoutEffect(() => {
    const box = scroller.current;
    if (box && box.scrollTop !== scrollTop) setScrollTop(box.scrollTop);
    // Only a change of length moves the position by itself.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [count]);

  const reveal = (index: number) => {
    const box = scroller.current;
    if (!box) return;
    const top = scrollToShow(index, rowHeight, box.scrollTop, box.clientHeight);
    if (top === null) return;
    box.scrollTop = top;
    setScrollTop(top);
  };

  // The open entry comes into view when it changes (and on mount).
  useLayoutEffect(() => {
    const index = activeKey == null ? undefined : indexOf.get(activeKey);
    if (index !== undefined) reveal(index);
    // Only a new active entry scrolls; the user's own scrolling is left alone.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeKey]);

  // A row reached by a navigation key takes the focus once it is drawn.
  useLayoutEffect(() => {
    if (pendingFocus === null) return;
    const row = rowElement(canvas.current, pendingFocus);
    if (!row) return;
    const target = row.querySelector<HTMLElement>("button, a[href], input, [tabindex]") ?? row;
    target.focus({ preventScroll: true });
    setPendingFocus(null);
  }, [pendingFocus, drawn]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const row = event.target instanceof Element ? event.target.closest<HTMLElement>("[data-window-row]") : null;
    if (!row || !canvas.current?.contains(row)) return;
    const page = Math.max(1, Math.floor(viewHeight / rowHeight) - 1);
    const next = stepRow(event.key, Number(row.dataset.windowRow), count, page);
    if (next === null) return;
    event.preventDefault();
    reveal(next);
    setPendingFocus(itemKey(items[next]));
  };
  const onFocus = (event: FocusEvent<HTMLDivElement>) => {
    const row = event.target.closest<HTMLElement>("[data-window-row]");
    if (row?.dataset.key !== undefined) setFocusedKey(row.dataset.key);
  };
  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    const next = event.relatedTarget;
    if (!(next instanceof Node) || !canvas.current?.contains(next)) setFocusedKey(null);
  };

  return (
    <div ref={scroller} onScroll={onScroll} className={cn("min-h-0 overflow-y-auto", className)}>
      {count === 0 ? (
        empty
      ) : (
        <div
          ref={canvas}
          role="list"
          aria-label={label}
          data-row-count={count}
          className="relative"
          style={{ height: count * rowHeight }}
          onKeyDown={onKeyDown}
          onFocus={onFocus}
          onBlur={onBlur}
        >
          {drawn.map((index) => {
            const item = items[index];
            const key = itemKey(item);
            return (
              <div
                key={key}
                role="listitem"
                aria-posinset={index + 1}
                aria-setsize={count}
                data-window-row={index}
                data-key={key}
                className="absolute inset-x-0"
                style={{ top: index * rowHeight }}
              >
                {renderItem(item)}
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}

/** The drawn row of `key`, found without building a selector from it. */
function rowElement(canvas: HTMLElement | null, key: string): HTMLElement | null {
  if (!canvas) return null;
  for (const child of canvas.children) {
    if (child instanceof HTMLElement && child.dataset.key === key) return child;
  }
  return null;
}
