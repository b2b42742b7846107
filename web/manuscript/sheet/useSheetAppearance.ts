"use client";

import { useCallback, useEffect, useState } from "react";
import { useThemeStore } from "@/web/foundation/theme/ThemeProvider";
import { APPEARANCE_KEYS, DEFAULT_APPEARANCE, readAppearance, shownCanvasTheme, type Appearance, type CanvasTheme } from "./appearance";

function browserStorage(): Storage | null {
  try {
    return typeof window !== "undefined" ? window.localStorage : null;
  } catch {
    return null;
  }
}

/**
 * The sheet's appearance: read from browser storage once when the page
 * opens; every choice applies at once and is stored under its own key.
 */
export function useSheetAppearance() {
  const [appearance, setAppearance] = useState<Appearance>(DEFAULT_APPEARANCE);
  useEffect(() => setAppearance(readAppearance(browserStorage())), []);
  const dark = useThemeStore().resolvedTheme === "dark";

  const choose = useCallback(<K extends keyof Appearance>(key: K, value: Appearance[K]) => {
    setAppearance((current) => ({ ...current, [key]: value }));
    try {
      browserStorage()?.setItem(APPEARANCE_KEYS[key], String(value));
    } catch {
      // The choice holds for this visit.
    }
  }, []);

  /** A preset other than custom brings its size with it. */
  const choosePreset = useCallback(
    (preset: string, size?: { width?: number; height?: number }) => {
      choose("preset", preset);
      if (size?.width !== undefined && size.height !== undefined) {
        choose("width", size.width);
        choose("height", size.height);
      }
    },
    [choose],
  );

  const canvas: CanvasTheme = shownCanvasTheme(appearance.theme, dark);
  return { appearance, canvas, choose, choosePreset };
}

export type SheetAppearance = ReturnType<typeof useSheetAppearance>;
