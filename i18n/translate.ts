export type TranslationParams = Record<string, string | number | boolean | null | undefined>;
export type TranslationMap = Readonly<Record<string, string>>;

/** The plural categories of `Intl.PluralRules`, used as the last segment of a plural variant key. */
export const PLURAL_CATEGORIES = ["zero", "one", "two", "few", "many", "other"] as const;
export type PluralCategory = (typeof PLURAL_CATEGORIES)[number];

/**
 * Looks a key up in the current language, then in English, then gives the key
 * itself, so a missing text is visible but never breaks a page. An empty text
 * counts as missing: translators leave a text empty when they have none yet.
 *
 * For a key whose English text holds {count}, when the params hold a numeric
 * `count` and `locale` names the language, a table may give the text per
 * plural form: "<key>.one", "<key>.few",
 * "<key>.other" and so on, chosen by `Intl.PluralRules` for that count, with
 * "<key>.other" standing in for a form the table leaves out. Without such
 * variants the key's own text is used, as for any other key.
 */
export function translate(
  current: TranslationMap | undefined,
  english: TranslationMap,
  key: string,
  params?: TranslationParams,
  locale?: string,
): string {
  // Only keys whose English text counts something have plural variants.
  const count = ownText(english, key)?.includes("{count}") ? countOf(params) : undefined;
  let text =
    (count !== undefined && locale !== undefined ? pluralVariant(current, key, locale, count) : undefined) ??
    nonEmpty(ownText(current, key)) ??
    (count !== undefined ? pluralVariant(english, key, "en", count) : undefined) ??
    nonEmpty(ownText(english, key)) ??
    key;
  if (!params) return text;
  for (const [name, value] of Object.entries(params)) {
    text = replaceFirst(text, `{${name}}`, String(value));
  }
  return text;
}

/** The plural category `locale` uses for `count`, or undefined for a tag `Intl` refuses. */
export function pluralCategoryOf(locale: string, count: number): PluralCategory | undefined {
  const rules = pluralRules(locale);
  return rules ? (rules.select(count) as PluralCategory) : undefined;
}

/** The plural categories `locale` distinguishes ("other" always among them). */
export function pluralCategoriesOf(locale: string): readonly PluralCategory[] {
  return (pluralRules(locale)?.resolvedOptions().pluralCategories as PluralCategory[] | undefined) ?? ["other"];
}

const rulesByLocale = new Map<string, Intl.PluralRules | null>();

function pluralRules(locale: string): Intl.PluralRules | null {
  let rules = rulesByLocale.get(locale);
  if (rules === undefined) {
    try {
      rules = new Intl.PluralRules(locale);
    } catch {
      // A malformed language tag (an unsupported stored choice) has no rules.
      rules = null;
    }
    rulesByLocale.set(locale, rules);
  }
  return rules;
}

function countOf(params: TranslationParams | undefined): number | undefined {
  const value = params?.count;
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value === "string" && value.trim() !== "") {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : undefined;
  }
  return undefined;
}

function pluralVariant(table: TranslationMap | undefined, key: string, locale: string, count: number): string | undefined {
  if (!table) return undefined;
  const category = pluralCategoryOf(locale, count);
  if (category === undefined) return undefined;
  return nonEmpty(ownText(table, `${key}.${category}`)) ?? nonEmpty(ownText(table, `${key}.other`));
}

/** The map's own text for `key`; never something inherited such as "constructor". */
export function ownText(table: TranslationMap | undefined, key: string): string | undefined {
  if (!table || !Object.hasOwn(table, key)) return undefined;
  const text = table[key];
  return typeof text === "string" ? text : undefined;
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
