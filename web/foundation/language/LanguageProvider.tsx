"use client";

import { usePathname } from "next/navigation";
import { createContext, Suspense, use, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { ENGLISH_TABLE, loadedTable, loadTable, tableWhenLoaded } from "@/i18n/load";
import { isRtlLocale, isSupportedLocale, localeFromPath } from "@/i18n/locales";
import { startupLanguage } from "./startup";
import { translate, type TranslationParams } from "@/i18n/translate";

export const LANGUAGE_STORAGE_KEY = "tovik_language";

export interface LanguageContextValue {
  language: string;
  setLanguage: (code: string) => void;
  t: (key: string, params?: TranslationParams) => string;
}

const LanguageContext = createContext<LanguageContextValue | null>(null);

function readStoredLanguage(): string | null {
  try {
    return window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    return null;
  }
}

function storeLanguage(code: string): void {
  try {
    window.localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch {
    // Without storage the choice lasts for this page only.
  }
}

export function LanguageProvider({ children }: { children: ReactNode }) {
  const pathname = usePathname() ?? "/";
  // Pre-rendered pages know only their path, so a page under /es/ is
  // rendered in Spanish from the start and every other page in English.
  const [language, setLanguageState] = useState<string>(() => localeFromPath(pathname));
  const [live, setLive] = useState(false);
  // The language whose table the first render may wait for: the one the
  // address names, which the pre-rendered document was rendered in.
  const [addressLanguage] = useState(language);
  const [, setTablesLoaded] = useState(0);

  useEffect(() => {
    const chosen = startupLanguage(window.location.pathname, readStoredLanguage(), navigator.language);
    if (chosen) setLanguageState(chosen);
    // The page stays hidden until the chosen language's texts are here, so
    // the start never shows English first; a table that cannot be loaded
    // leaves the English texts.
    void loadTable(chosen ?? language).then(() => setLive(true));
    // Only on mount: later changes are the route effect's and setLanguage's.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // A locale segment in a new route (including "en") switches the language;
  // routes without one keep the current language.
  useEffect(() => {
    const first = pathname.split("/").filter(Boolean)[0];
    if (isSupportedLocale(first)) setLanguageState(first);
  }, [pathname]);

  useEffect(() => {
    const root = document.documentElement;
    root.lang = language;
    root.dir = isRtlLocale(language) ? "rtl" : "ltr";
  }, [language]);

  const setLanguage = useCallback((code: string) => {
    setLanguageState(code);
    storeLanguage(code);
  }, []);

  // A language chosen later (the switcher, a stored choice) shows English
  // until its table arrives, then re-renders.
  useEffect(() => {
    if (loadedTable(language)) return;
    let current = true;
    void loadTable(language).then((table) => {
      if (table && current) setTablesLoaded((count) => count + 1);
    });
    return () => {
      current = false;
    };
  }, [language]);

  const table = loadedTable(language);

  const value = useMemo<LanguageContextValue>(
    () => ({
      language,
      setLanguage,
      t: (key, params) => translate(table, ENGLISH_TABLE, key, params, language),
    }),
    [language, setLanguage, table],
  );

  // Until the start-up choice is made the content stays invisible, so text in
  // the wrong language never flashes. The wrapper keeps the same element
  // before and after (only its style changes) so the page below is not
  // mounted twice, and `display: contents` keeps it out of the layout.
  return (
    <LanguageContext.Provider value={value}>
      <div data-language-gate="" style={live ? { display: "contents" } : { display: "contents", visibility: "hidden" }}>
        <Suspense fallback={null}>
          <AddressLanguageTexts code={addressLanguage}>{children}</AddressLanguageTexts>
        </Suspense>
      </div>
    </LanguageContext.Provider>
  );
}

/**
 * The language of the address is known when the page is exported: the
 * document is rendered with its texts, and in the browser this boundary waits
 * for the same table before it hydrates, so hydration meets the same text
 * instead of English. It stays in place for the page's life (its own
 * language's texts are already here after the first wait), so nothing below
 * it is mounted twice.
 */
function AddressLanguageTexts({ code, children }: { code: string; children: ReactNode }) {
  const outer = useContext(LanguageContext)!;
  const table = use(tableWhenLoaded(code));
  const value = useMemo<LanguageContextValue>(
    () => (outer.language === code && table ? { ...outer, t: (key, params) => translate(table, ENGLISH_TABLE, key, params, code) } : outer),
    [outer, code, table],
  );
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

export function useLanguage(): LanguageContextValue {
  const value = useContext(LanguageContext);
  if (!value) throw new Error("useLanguage must be used within a LanguageProvider");
  return value;
}
