"use client";

import { LOCALES } from "@/i18n/locales";
import { useLanguage } from "./LanguageProvider";

/** The compact language picker of the sign-in and settings pages. */
export function LanguageSelect() {
  const { language, setLanguage } = useLanguage();
  return (
    <label className="inline-flex items-center">
      <span className="sr-only">Language</span>
      <select
        value={language}
        onChange={(event) => setLanguage(event.target.value)}
        className="rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 py-1.5 text-sm text-[var(--text-primary)]"
      >
        {LOCALES.map((locale) => (
          <option key={locale.code} value={locale.code}>
            {`${locale.code.toUpperCase()} · ${locale.nativeName}`}
          </option>
        ))}
      </select>
    </label>
  );
}
