export type ThemeChoice = "light" | "dark" | "system";
export type ResolvedTheme = "light" | "dark";

export const THEME_STORAGE_KEY = "theme";
export const THEME_CHOICES: readonly ThemeChoice[] = ["light", "dark", "system"];

/** Anything stored that is not one of the three choices counts as "system". */
export function parseThemeChoice(value: unknown): ThemeChoice {
  return THEME_CHOICES.includes(value as ThemeChoice) ? (value as ThemeChoice) : "system";
}

export function resolveTheme(choice: ThemeChoice, systemPrefersDark: boolean): ResolvedTheme {
  if (choice === "system") return systemPrefersDark ? "dark" : "light";
  return choice;
}

/**
 * The head script that runs before the body is parsed, so the first paint
 * already has the right tokens. It is kept as plain ES5 text because it runs
 * before any bundle. Unknown stored values are treated as "system": putting a
 * stored string straight into the class list would let any value (say
 * "sepia") become the document's mode class.
 */
export const THEME_HEAD_SCRIPT = `(function(){try{var c=localStorage.getItem(${JSON.stringify(
  THEME_STORAGE_KEY,
)});if(c!=="light"&&c!=="dark"&&c!=="system")c="system";var e=document.documentElement;e.classList.remove("light","dark");if(c==="system"){if(window.matchMedia("(prefers-color-scheme: dark)").matches)e.classList.add("dark")}else{e.classList.add(c)}e.setAttribute("data-theme",c)}catch(_){}})();`;

/**
 * The theme store's early script at the start of the body: it completes what
 * the head script leaves open (a resolved "light" class for "system" on a
 * light system, and the CSS colour scheme), so native controls and scrollbars
 * match the mode from the first paint.
 */
export const THEME_BODY_SCRIPT = `(function(){try{var c=localStorage.getItem(${JSON.stringify(
  THEME_STORAGE_KEY,
)});if(c!=="light"&&c!=="dark"&&c!=="system")c="system";var r=c==="system"?(window.matchMedia("(prefers-color-scheme: dark)").matches?"dark":"light"):c;var e=document.documentElement;e.classList.remove("light","dark");e.classList.add(r);e.style.colorScheme=r}catch(_){}})();`;
