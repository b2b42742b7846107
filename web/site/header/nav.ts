import { twinPath } from "../routes";

/** Paths on which the header stays away: the application's own pages. */
const APP_PATH_PARTS = ["/login", "/dashboard", "/onboarding", "/public-project", "/invite", "studio"];

export function headerHidden(pathname: string | null | undefined): boolean {
  if (!pathname) return true;
  return APP_PATH_PARTS.some((part) => pathname.includes(part));
}

export interface NavItem {
  /** The text, given the language and the lookup. */
  label: (language: string, t: (key: string) => string) => string;
  href: string;
}

/** The navigation, in order. Only addresses with a language twin change with the language. */
export const NAV_ITEMS: readonly NavItem[] = [
  { label: (_language, t) => t("header.product"), href: "/#features" },
  { label: () => "Blog", href: "/blog" },
  { label: (language) => (language === "es" ? "Documentación" : "Docs"), href: "/docs" },
  { label: () => "Downloads", href: "/download" },
];

export function navHref(href: string, language: string): string {
  return twinPath(href, language);
}

/** Locales whose code, English name or native name contains the search text, ignoring case. */
export function matchLocales<T extends { code: string; name: string; nativeName: string }>(locales: readonly T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  if (needle === "") return [...locales];
  return locales.filter((locale) => [locale.code, locale.name, locale.nativeName].some((text) => text.toLowerCase().includes(needle)));
}
