import { parseThemeChoice, resolveTheme, type ResolvedTheme, type ThemeChoice } from "./theme-choice";

const DARK_QUERY = "(prefers-color-scheme: dark)";

export function systemPrefersDark(): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function"
    ? window.matchMedia(DARK_QUERY).matches
    : false;
}

export function watchSystemScheme(onChange: () => void): () => void {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return () => {};
  const query = window.matchMedia(DARK_QUERY);
  query.addEventListener("change", onChange);
  return () => query.removeEventListener("change", onChange);
}

/**
 * Puts a choice on the root element: exactly one of the mode classes, the
 * choice itself in `data-theme` and the matching colour scheme. Unknown
 * values arrive here as "system".
 */
export function applyThemeChoice(value: unknown): ResolvedTheme {
  const choice: ThemeChoice = parseThemeChoice(value);
  const resolved = resolveTheme(choice, systemPrefersDark());
  const root = document.documentElement;
  root.classList.remove("light", "dark");
  root.classList.add(resolved);
  root.setAttribute("data-theme", choice);
  root.style.colorScheme = resolved;
  return resolved;
}

/**
 * Runs a theme change with every CSS transition switched off, so hundreds of
 * token-bound colours do not animate one by one; the rule is removed once the
 * browser has applied the new styles.
 */
export function withoutTransitions(change: () => void): void {
  const style = document.createElement("style");
  style.appendChild(
    document.createTextNode("*,*::before,*::after{transition:none!important}"),
  );
  document.head.appendChild(style);
  change();
  // Reading a computed style forces the restyle before the rule goes away.
  void window.getComputedStyle(document.body).opacity;
  window.setTimeout(() => style.remove(), 1);
}

export function readStoredChoice(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStoredChoice(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Private modes may refuse storage; the choice then lasts for this page only.
  }
}
