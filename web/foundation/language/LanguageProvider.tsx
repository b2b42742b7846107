"use client";

import { usePathname } from "next/navigation";
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { TRANSLATIONS } from "@/i18n";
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

  useEffect(() => {
    const chosen = startupLanguage(window.location.pathname, readStoredLanguage(), navigator.language);
    if (chosen) setLanguageState(chosen);
    setLive(true);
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

  const value = useMemo<LanguageContextValue>(() => {
    const current = (TRANSLATIONS as Record<string, typeof TRANSLATIONS.en>)[language];
    return {
      language,
      setLanguage,
      t: (key, params) => translate(current, TRANSLATIONS.en, key, params, language),
    };
  }, [language, setLanguage]);

  // Until the start-up choice is made the content stays invisible, so text in
  // the wrong language never flashes. The wrapper keeps the same element
  // before and after (only its style changes) so the page below is not
  // mounted twice, and `display: contents` keeps it out of the layout.
  return (
    <LanguageContext.Provider value={value}>
      <div data-language-gate="" style={live ? { display: "contents" } : { display: "contents", visibility: "hidden" }}>
        {children}
      </div>
    </LanguageContext.Provider>
  );
}

export function useLanguage(): LanguageContextValue {
  const value = useContext(LanguageContext);
  if (!value) throw new Error("useLanguage must be used within a LanguageProvider");
  return value;
}
