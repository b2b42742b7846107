"use client";

import { useSyncExternalStore } from "react";
import { isCompactWidth } from "./labels";

function subscribe(onChange: () => void): () => void {
  window.addEventListener("resize", onChange);
  return () => window.removeEventListener("resize", onChange);
}

/**
 * True while the window is narrower than the workspace's wide layout; follows
 * resizes. A component mounted on a live page knows the answer in its first
 * render, so entrance animations that depend on it start from the right
 * place; only a pre-rendered page starts wide and corrects itself once live.
 */
export function useCompact(): boolean {
  return useSyncExternalStore(
    subscribe,
    () => isCompactWidth(window.innerWidth),
    () => false,
  );
}
