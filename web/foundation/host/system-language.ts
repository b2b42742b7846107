import { isSupportedLocale } from "@/i18n/locales";

export interface SystemPreferences {
  dark_mode?: boolean;
  language?: string;
  locale?: string;
}

/** The system language as a supported locale code, or null. */
export function systemLanguageCandidate(answer: SystemPreferences | null | undefined): string | null {
  const candidate = answer?.language || (answer?.locale ?? "").split("-")[0];
  return isSupportedLocale(candidate) ? candidate : null;
}
