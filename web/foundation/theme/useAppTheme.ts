"use client";

import { useCallback, useEffect, useState } from "react";
import { applyThemeChoice, watchSystemScheme } from "./dom";
import { useThemeStore } from "./ThemeProvider";
import type { ResolvedTheme, ThemeChoice } from "./theme-choice";

/**
 * For pages that let the user pick the theme (onboarding): the pick shows at
 * once, before the store has round-tripped it through storage.
 */
export function useAppTheme(): {
  setTheme: (choice: ThemeChoice) => void;
  resolvedTheme: ThemeChoice | ResolvedTheme | undefined;
} {
  const store = useThemeStore();
  const [picked, setPicked] = useState<ThemeChoice | null>(null);

  const setTheme = useCallback(
    (choice: ThemeChoice) => {
      setPicked(choice);
      applyThemeChoice(choice);
      store.setTheme(choice);
    },
    [store],
  );

  useEffect(() => {
    if (picked !== "system") return;
    return watchSystemScheme(() => applyThemeChoice("system"));
  }, [picked]);

  useEffect(() => {
    if (picked !== null || store.resolvedTheme === undefined) return;
    const root = document.documentElement;
    root.classList.remove("light", "dark");
    root.classList.add(store.resolvedTheme);
    root.setAttribute("data-theme", store.resolvedTheme);
  }, [picked, store.resolvedTheme]);

  return { setTheme, resolvedTheme: picked ?? store.resolvedTheme };
}
