"use client";

import CssBaseline from "@mui/material/CssBaseline";
import { AppRouterCacheProvider } from "@mui/material-nextjs/v16-appRouter";
import { ThemeProvider as LibraryThemeProvider } from "@mui/material/styles";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { buildComponentTheme } from "./component-theme";
import { systemPrefersDark } from "./dom";
import { useThemeStore } from "./ThemeProvider";
import type { ResolvedTheme } from "./theme-choice";

function currentMode(storeResolved: string | undefined, storeTheme: string): ResolvedTheme {
  if (storeResolved === "dark" || storeResolved === "light") return storeResolved;
  const root = document.documentElement;
  if (root.classList.contains("dark")) return "dark";
  if (root.classList.contains("light") || storeTheme !== "system") return "light";
  return systemPrefersDark() ? "dark" : "light";
}

/** Gives the ready-made components the palette of the mode the page shows. */
export function ComponentThemeBridge({ children }: { children: ReactNode }) {
  const store = useThemeStore();
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);

  // "light" until mounted keeps the pre-rendered markup identical to the
  // first client render.
  const mode: ResolvedTheme = mounted ? currentMode(store.resolvedTheme, store.theme) : "light";
  const theme = useMemo(() => buildComponentTheme(mode), [mode]);

  // The cache provider moves the library's styles into the document head when
  // pages are pre-rendered (inline style elements would not match on the
  // client), and puts them in their own cascade layer so utility classes can
  // still override a component's styles.
  return (
    <AppRouterCacheProvider options={{ enableCssLayer: true }}>
      <LibraryThemeProvider theme={theme}>
        <CssBaseline enableColorScheme />
        {children}
      </LibraryThemeProvider>
    </AppRouterCacheProvider>
  );
}
