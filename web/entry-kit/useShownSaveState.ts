"use client";

import { useEffect, useRef, useState } from "react";
import type { SaveState } from "@/web/workspace";

/** How long "saving" stays on a pill at least, so that a quick save is seen. */
export const MIN_SAVING_MS = 600;

/**
 * The state a save pill shows: the given state, except that "saving" is
 * held for at least `minMs` once it appeared, so a save that answers within
 * a few milliseconds still shows "saving" before "saved".
 */
export function useShownSaveState(state: SaveState, minMs = MIN_SAVING_MS): SaveState {
  const since = useRef<number | null>(null);
  const [, rerender] = useState(0);
  const now = Date.now();
  if (state === "saving") {
    if (since.current === null) since.current = now;
  } else if (since.current !== null && now - since.current >= minMs) {
    since.current = null;
  }
  const remaining = since.current === null ? 0 : since.current + minMs - now;
  const shown: SaveState = state !== "saving" && remaining > 0 ? "saving" : state;
  useEffect(() => {
    if (shown !== "saving" || state === "saving") return;
    const timer = setTimeout(() => rerender((n) => n + 1), Math.max(0, remaining));
    return () => clearTimeout(timer);
  }, [shown, state, remaining]);
  return shown;
}
