import { isSupportedLocale, localeFromPath } from "@/i18n/locales";

/**
 * The language chosen once the page is live: a language in the address wins
 * (a shared "/fr/..." link must open in French), then the stored choice, then
 * the browser's language; otherwise nothing changes.
 */
export function startupLanguage(pathname: string, stored: string | null, browserLanguage: string | undefined): string | null {
  const fromPath = localeFromPath(pathname);
  if (fromPath !== "en") return fromPath;
  if (isSupportedLocale(stored)) return stored;
  const browser = (browserLanguage ?? "").toLowerCase().split("-")[0];
  if (isSupportedLocale(browser)) return browser;
  return null;
}
