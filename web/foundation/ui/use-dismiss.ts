"use client";

import { useEffect, type RefObject } from "react";

export interface DismissPointer {
  /** "mousedown" closes as the press starts; "click" lets the press finish first. */
  event: "mousedown" | "click";
  /** Presses inside this element do not count; without one, every press does. */
  inside?: RefObject<HTMLElement | null>;
}

/**
 * Calls `onDismiss` when Escape is pressed and, given `pointer`, when the
 * pointer presses elsewhere, for as long as `active` holds: the closing rule
 * of popovers, menus and dialogs.
 */
export function useDismiss(active: boolean, onDismiss: () => void, pointer?: DismissPointer): void {
  const event = pointer?.event;
  const inside = pointer?.inside;
  useEffect(() => {
    if (!active) return;
    const onKey = (key: KeyboardEvent) => {
      if (key.key === "Escape") onDismiss();
    };
    const onPointer = (press: MouseEvent) => {
      if (inside?.current && inside.current.contains(press.target as Node)) return;
      onDismiss();
    };
    document.addEventListener("keydown", onKey);
    if (event) document.addEventListener(event, onPointer);
    return () => {
      document.removeEventListener("keydown", onKey);
      if (event) document.removeEventListener(event, onPointer);
    };
  }, [active, onDismiss, event, inside]);
}
