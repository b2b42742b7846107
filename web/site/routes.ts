import { DEFAULT_LOCALE, LOCALES, isSupportedLocale, type LocaleCode } from "@/i18n/locales";

/**
 * Which pages of the public site exist in which language. English pages have
 * no prefix; the export holds language twins only for the landing page and
 * the documentation (every language) and for the privacy policy and the terms
 * (Spanish). Links and the language switcher go through `twinPath`, so they
 * never lead to a twin the export does not hold.
 */
export const TWIN_LOCALES: readonly LocaleCode[] = LOCALES.map((locale) => locale.code).filter((code) => code !== DEFAULT_LOCALE);

/** Legal pages with a Spanish twin. */
export const SPANISH_LEGAL_PATHS: readonly string[] = ["/privacy", "/terms"];

/** The path without a leading language segment ("/fr/docs" → "/docs"), and that language. */
export function splitLocale(path: string): { code: LocaleCode; base: string } {
  const segments = path.split("/").filter((segment) => segment !== "");
  const first = segments[0];
  if (isSupportedLocale(first)) {
    segments.shift();
    return { code: first, base: `/${segments.join("/")}` };
  }
  return { code: DEFAULT_LOCALE, base: `/${segments.join("/")}` };
}

/** True when the export holds the page at `base` (an unprefixed path) in the language `code`. */
export function hasTwin(base: string, code: string): boolean {
  if (code === DEFAULT_LOCALE) return true;
  if (!(TWIN_LOCALES as readonly string[]).includes(code)) return false;
  if (base === "/" || base === "/docs" || base.startsWith("/docs/")) return true;
  return code === "es" && SPANISH_LEGAL_PATHS.includes(base);
}

/**
 * The address of the same page in the language `code` when the site has that
 * twin, else the page's English address. A fragment ("/#features") is kept.
 */
export function twinPath(path: string, code: string): string {
  const hashAt = path.indexOf("#");
  const hash = hashAt >= 0 ? path.slice(hashAt) : "";
  const { base } = splitLocale(hashAt >= 0 ? path.slice(0, hashAt) : path);
  if (code === DEFAULT_LOCALE || !hasTwin(base, code)) return `${base}${hash}`;
  return `/${code}${base === "/" ? (hash ? "/" : "") : base}${hash}`;
}
