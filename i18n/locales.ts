// The interface languages, in the order the language menus list them.
// English comes first: it is the default language and the fallback of every lookup.
export const LOCALES = [
  { code: "en", name: "English", nativeName: "English", ogLocale: "en_US" },
  { code: "es", name: "Spanish", nativeName: "Español", ogLocale: "es_ES" },
  { code: "fr", name: "French", nativeName: "Français", ogLocale: "fr_FR" },
  { code: "de", name: "German", nativeName: "Deutsch", ogLocale: "de_DE" },
  { code: "it", name: "Italian", nativeName: "Italiano", ogLocale: "it_IT" },
  { code: "pt", name: "Portuguese", nativeName: "Português", ogLocale: "pt_PT" },
  { code: "nl", name: "Dutch", nativeName: "Nederlands", ogLocale: "nl_NL" },
  { code: "sv", name: "Swedish", nativeName: "Svenska", ogLocale: "sv_SE" },
  { code: "no", name: "Norwegian", nativeName: "Norsk", ogLocale: "nb_NO" },
  { code: "da", name: "Danish", nativeName: "Dansk", ogLocale: "da_DK" },
  { code: "fi", name: "Finnish", nativeName: "Suomi", ogLocale: "fi_FI" },
  { code: "pl", name: "Polish", nativeName: "Polski", ogLocale: "pl_PL" },
  { code: "cs", name: "Czech", nativeName: "Čeština", ogLocale: "cs_CZ" },
  { code: "sk", name: "Slovak", nativeName: "Slovenčina", ogLocale: "sk_SK" },
  { code: "hu", name: "Hungarian", nativeName: "Magyar", ogLocale: "hu_HU" },
  { code: "ro", name: "Romanian", nativeName: "Română", ogLocale: "ro_RO" },
  { code: "bg", name: "Bulgarian", nativeName: "Български", ogLocale: "bg_BG" },
  { code: "el", name: "Greek", nativeName: "Ελληνικά", ogLocale: "el_GR" },
  { code: "tr", name: "Turkish", nativeName: "Türkçe", ogLocale: "tr_TR" },
  { code: "uk", name: "Ukrainian", nativeName: "Українська", ogLocale: "uk_UA" },
  { code: "ru", name: "Russian", nativeName: "Русский", ogLocale: "ru_RU" },
  { code: "ar", name: "Arabic", nativeName: "العربية", ogLocale: "ar_AR" },
  { code: "he", name: "Hebrew", nativeName: "עברית", ogLocale: "he_IL" },
  { code: "hi", name: "Hindi", nativeName: "हिन्दी", ogLocale: "hi_IN" },
  { code: "bn", name: "Bengali", nativeName: "বাংলা", ogLocale: "bn_BD" },
  { code: "ur", name: "Urdu", nativeName: "اردو", ogLocale: "ur_PK" },
  { code: "fa", name: "Persian", nativeName: "فارسی", ogLocale: "fa_IR" },
  { code: "zh", name: "Chinese", nativeName: "中文", ogLocale: "zh_CN" },
  { code: "ja", name: "Japanese", nativeName: "日本語", ogLocale: "ja_JP" },
  { code: "ko", name: "Korean", nativeName: "한국어", ogLocale: "ko_KR" },
  { code: "id", name: "Indonesian", nativeName: "Bahasa Indonesia", ogLocale: "id_ID" },
  { code: "ms", name: "Malay", nativeName: "Bahasa Melayu", ogLocale: "ms_MY" },
  { code: "th", name: "Thai", nativeName: "ไทย", ogLocale: "th_TH" },
  { code: "vi", name: "Vietnamese", nativeName: "Tiếng Việt", ogLocale: "vi_VN" },
  { code: "fil", name: "Filipino", nativeName: "Filipino", ogLocale: "fil_PH" },
  { code: "sw", name: "Swahili", nativeName: "Kiswahili", ogLocale: "sw_KE" },
  { code: "am", name: "Amharic", nativeName: "አማርኛ", ogLocale: "am_ET" },
  { code: "yo", name: "Yoruba", nativeName: "Yorùbá", ogLocale: "yo_NG" },
  { code: "ha", name: "Hausa", nativeName: "Hausa", ogLocale: "ha_NG" },
  { code: "zu", name: "Zulu", nativeName: "IsiZulu", ogLocale: "zu_ZA" },
  { code: "af", name: "Afrikaans", nativeName: "Afrikaans", ogLocale: "af_ZA" },
  { code: "ca", name: "Catalan", nativeName: "Català", ogLocale: "ca_ES" },
  { code: "eu", name: "Basque", nativeName: "Euskara", ogLocale: "eu_ES" },
  { code: "gl", name: "Galician", nativeName: "Galego", ogLocale: "gl_ES" },
] as const;

export type LocaleCode = (typeof LOCALES)[number]["code"];

export interface LocaleInfo {
  code: LocaleCode;
  name: string;
  nativeName: string;
  ogLocale: string;
}

export const DEFAULT_LOCALE: LocaleCode = "en";

// Scripts written right to left; the document's `dir` follows this list.
export const RTL_LOCALES: readonly LocaleCode[] = ["ar", "fa", "he", "ur"];

const CODES: ReadonlySet<string> = new Set(LOCALES.map((locale) => locale.code));

export function isSupportedLocale(code: string | null | undefined): code is LocaleCode {
  return typeof code === "string" && code !== "" && CODES.has(code);
}

export function getLocaleInfo(code: string | null | undefined): LocaleInfo {
  return LOCALES.find((locale) => locale.code === code) ?? LOCALES[0];
}

export function isRtlLocale(code: string): boolean {
  return (RTL_LOCALES as readonly string[]).includes(code);
}

function segmentsOf(pathname: string | null | undefined): string[] {
  return (pathname ?? "").split("/").filter((segment) => segment !== "");
}

/** The language a public-site path is written in: its first segment when that is a locale code, else English. */
export function localeFromPath(pathname: string | null | undefined): LocaleCode {
  const first = segmentsOf(pathname)[0];
  return isSupportedLocale(first) ? first : DEFAULT_LOCALE;
}

/**
 * The same page in another language. English pages carry no prefix, so the
 * English form of "/es" is "/" and of "/es/docs/intro" is "/docs/intro".
 */
export function localizePath(path: string, code: string): string {
  const segments = segmentsOf(path);
  if (isSupportedLocale(segments[0])) segments.shift();
  const rest = segments.length > 0 ? `/${segments.join("/")}` : "";
  if (code === DEFAULT_LOCALE) return rest === "" ? "/" : rest;
  return `/${code}${rest}`;
}
