export type TranslationParams = Record<string, string | number | boolean | null | undefined>;
export type TranslationMap = Readonly<Record<string, string>>;

/**
 * Looks a key up in the current language, then in English, then gives the key
 * itself, so a missing text is visible but never breaks a page. An empty text
 * counts as missing: translators leave a text empty when they have none yet.
 */
export function translate(
  current: TranslationMap | undefined,
  english: TranslationMap,
  key: string,
  params?: TranslationParams,
): string {
  let text = nonEmpty(current?.[key]) ?? nonEmpty(english[key]) ?? key;
  if (!params) return text;
  for (const [name, value] of Object.entries(params)) {
    text = replaceFirst(text, `{${name}}`, String(value));
  }
  return text;
}

function nonEmpty(text: string | undefined): string | undefined {
  return text === undefined || text === "" ? undefined : text;
}

// Only the first occurrence is filled, and by slicing rather than
// String.replace: a value such as "$&" or "$1" typed by the user must appear
// as typed instead of being read as a replacement pattern.
function replaceFirst(text: string, placeholder: string, value: string): string {
  const at = text.indexOf(placeholder);
  if (at < 0) return text;
  return text.slice(0, at) + value + text.slice(at + placeholder.length);
}
