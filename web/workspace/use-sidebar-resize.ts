"use client";

import { useCallback, useEffect, useRef, type MouseEvent as ReactMouseEvent } from "react";
import { clampSidebarWidth, SIDEBAR_WIDTH_KEY, writeStored } from "./layout-state";

/**
 * Dragging the sidebar's resize handle. While a drag runs the body shows the
 * column-resize cursor and text selection is off; every way a drag can end
 * (button released, pointer cancelled, window losing focus, the layout going
 * away) restores both, so the page is never left unable to select text.
 */
export function useSidebarResize(width: number, setWidth: (width: number) => void) {
  const widthRef = useRef(width);
  widthRef.current = width;
  const endRef = useRef<((store: boolean) => void) | null>(null);

  const handleResizeMouseDown = useCallback(
    (event: ReactMouseEvent) => {
      event.preventDefault();
      endRef.current?.(false);
      const startX = event.clientX;
      const startWidth = widthRef.current;
      let current = startWidth;
      const body = document.body;
      const previousCursor = body.style.cursor;
      const previousSelect = body.style.userSelect;
      body.style.cursor = "col-resize";
      body.style.userSelect = "none";

      const onMove = (move: MouseEvent) => {
        current = clampSidebarWidth(startWidth + (move.clientX - startX));
        setWidth(current);
      };
      const end = (store: boolean) => {
        endRef.current = null;
        body.style.cursor = previousCursor;
        body.style.userSelect = previousSelect;
        window.removeEventListener("mousemove", onMove);
        window.removeEventListener("mouseup", onUp);
        window.removeEventListener("pointercancel", onCancel);
        window.removeEventListener("blur", onCancel);
        if (store) writeStored(SIDEBAR_WIDTH_KEY, String(current));
      };
      const onUp = () => end(true);
      // A cancelled drag keeps the width it reached and stores it, so what
      // shows and what the next visit reads agree.
      const onCancel = () => end(true);
      endRef.current = end;
      window.addEventListener("mousemove", onMove);
      window.addEventListener("mouseup", onUp);
      window.addEventListener("pointercancel", onCancel);
      window.addEventListener("blur", onCancel);
    },
    [setWidth],
  );

  useEffect(() => () => endRef.current?.(false), []);

  return handleResizeMouseDown;
}
