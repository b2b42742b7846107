"use client";

import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import {
  applyThemeChoice,
  readStoredChoice,
  systemPrefersDark,
  watchSystemScheme,
  withoutTransitions,
  writeStoredChoice,
} from "./dom";
import { parseThemeChoice, resolveTheme, THEME_STORAGE_KEY, type ResolvedTheme, type ThemeChoice } from "./theme-choice";

export interface ThemeStore {
  /** The stored choice; "system" until the page is live. */
  theme: ThemeChoice;
  /** The mode the page shows; unknown until the stored choice has been read. */
  resolvedTheme: ResolvedTheme | undefined;
  setTheme: (choice: ThemeChoice) => void;
  forcedTheme?: ThemeChoice;
}

const ThemeContext = createContext<ThemeStore | null>(null);

export interface ThemeProviderProps {
  children: ReactNode;
  /** A theme that wins over the stored choice, for pages that must look one way. */
  forcedTheme?: ThemeChoice;
  storageKey?: string;
  defaultTheme?: ThemeChoice;
}

export function ThemeProvider({
  children,
  forcedTheme,
  storageKey = THEME_STORAGE_KEY,
  defaultTheme = "system",
}: ThemeProviderProps) {
  // The pre-rendered document knows no stored choice, so the first render
  // assumes the default; the effect below reads the real one once live.
  const [theme, setThemeState] = useState<ThemeChoice>(defaultTheme);
  const [systemDark, setSystemDark] = useState(false);
  // Nothing is applied before the stored choice has been read: applying the
  // pre-render default first would flip a dark page to light for a frame.
  const [loaded, setLoaded] = useState(false);

  useEffect(() => {
    setThemeState(parseThemeChoice(readStoredChoice(storageKey) ?? defaultTheme));
    setSystemDark(systemPrefersDark());
    setLoaded(true);
    return watchSystemScheme(() => setSystemDark(systemPrefersDark()));
  }, [storageKey, defaultTheme]);

  // Another window of the same origin may change the choice; a removed value
  // falls back to the default.
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key !== storageKey) return;
      setThemeState(parseThemeChoice(event.newValue ?? defaultTheme));
    };
    window.addEventListener("storage", onStorage);
    return () => window.removeEventListener("storage", onStorage);
  }, [storageKey, defaultTheme]);

  const effective = forcedTheme ?? theme;

  // Applying on every change of the choice or of the system preference keeps
  // a "system" choice in step with the operating system without a reload.
  useEffect(() => {
    if (!loaded) return;
    withoutTransitions(() => applyThemeChoice(effective));
  }, [loaded, effective, systemDark]);

  const setTheme = useCallback(
    (choice: ThemeChoice) => {
      const next = parseThemeChoice(choice);
      writeStoredChoice(storageKey, next);
      setThemeState(next);
    },
    [storageKey],
  );

  const value = useMemo<ThemeStore>(
    () => ({
      theme,
      resolvedTheme: loaded ? resolveTheme(effective, systemDark) : undefined,
      setTheme,
      forcedTheme,
    }),
    [loaded, theme, effective, systemDark, setTheme, forcedTheme],
  );

  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useThemeStore(): ThemeStore {
  const store = useContext(ThemeContext);
  if (!store) throw new Error("useThemeStore must be used within a ThemeProvider");
  return store;
}
