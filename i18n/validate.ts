import { ownText, PLURAL_CATEGORIES, pluralCategoriesOf, type PluralCategory, type TranslationMap } from "./translate";

export interface TranslationProblem {
  locale: string;
  key: string;
  reason: string;
}

const PLACEHOLDER = /\{([A-Za-z]+)\}/g;
// Markup would be shown as literal text (texts are never rendered as HTML).
const MARKUP = /<\/?[A-Za-z][^>]*>|&[a-z]+;|&#\d+;/;
// Left-overs of translation tools and machine translation: protected-term
// tokens, unreplaced template syntax, bracketed notes.
const TOOL_MARKERS = /__[A-Z0-9_]+__|\{\{|\}\}|\[\[|\]\]|%s|%d|\$\{|\bTODO\b|\bFIXME\b|<x\b|\bXLIFF\b/;
const KEY_SHAPE = /^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+){1,4}$/;

// The product's name never changes between languages.
export const FIXED_TEXTS: Readonly<Record<string, string>> = {
  "app.name": "Tovik",
  "sidebar.project.fallback_title": "Tovik",
};

export function placeholdersOf(text: string): string[] {
  return [...text.matchAll(PLACEHOLDER)].map((match) => match[1]).sort();
}

/**
 * A key "<base>.<category>" that a language adds to give the text of an
 * English key holding {count} per plural form; undefined for any other key.
 */
export function pluralVariantOf(
  key: string,
  english: TranslationMap,
): { base: string; category: PluralCategory } | undefined {
  if (Object.hasOwn(english, key)) return undefined;
  const dot = key.lastIndexOf(".");
  const base = key.slice(0, dot);
  const category = key.slice(dot + 1) as PluralCategory;
  if (dot < 0 || !PLURAL_CATEGORIES.includes(category)) return undefined;
  if (!ownText(english, base)?.includes("{count}")) return undefined;
  return { base, category };
}

// A plural variant is the form already chosen, so it drops {plural}.
function expectedPlaceholders(englishText: string, variant: boolean): string {
  const names = new Set(placeholdersOf(englishText));
  if (variant) names.delete("plural");
  return [...names].join(",");
}

/**
 * Checks one language's table against English: no key that English lacks
 * (plural variants of a counting key aside), the same placeholders, plain
 * text only, and the fixed product texts. English itself is checked for
 * shape, duplicates of a placeholder and the same plain-text rules. A key
 * the language lacks is not a fault here (see `missingKeys`).
 */
export function validateLocale(locale: string, table: TranslationMap, english: TranslationMap): TranslationProblem[] {
  const problems: TranslationProblem[] = [];
  const report = (key: string, reason: string) => problems.push({ locale, key, reason });
  const categories = pluralCategoriesOf(locale);
  const variantBases = new Set<string>();
  for (const [key, text] of Object.entries(table)) {
    const variant = pluralVariantOf(key, english);
    if (!KEY_SHAPE.test(variant ? variant.base : key)) report(key, "malformed key");
    if (variant) {
      variantBases.add(variant.base);
      if (!categories.includes(variant.category)) {
        report(key, `plural form "${variant.category}" is not used in ${locale} (${categories.join(", ")})`);
      }
    } else if (!Object.hasOwn(english, key)) {
      report(key, "key missing from English");
      continue;
    }
    if (typeof text !== "string") {
      report(key, "not a text");
      continue;
    }
    if (/[\r\n]/.test(text)) report(key, "line break");
    if (MARKUP.test(text)) report(key, "markup");
    if (TOOL_MARKERS.test(text)) report(key, "tool marker");
    const own = placeholdersOf(text);
    if (new Set(own).size !== own.length) report(key, "placeholder used twice");
    const ownNames = [...new Set(own)].join(",");
    const englishNames = expectedPlaceholders(english[variant ? variant.base : key], variant !== undefined);
    if (text !== "" && ownNames !== englishNames) {
      report(key, `placeholders differ from English (${ownNames} vs ${englishNames})`);
    }
    if (key in FIXED_TEXTS && text !== "" && text !== FIXED_TEXTS[key]) report(key, `must be "${FIXED_TEXTS[key]}"`);
  }
  // A form without its own variant shows the "other" one, so that one must be there.
  for (const base of variantBases) {
    if (!table[`${base}.other`]) report(`${base}.other`, "plural variants without the other form");
  }
  if (locale === "en") {
    for (const key of Object.keys(FIXED_TEXTS)) if (!(key in table)) report(key, "fixed text missing");
    for (const [key, text] of Object.entries(table)) if (text === "") report(key, "empty English text");
  }
  return problems;
}

/** English keys for which the language has no text of its own (absent or empty, and no plural variants). */
export function missingKeys(table: TranslationMap, english: TranslationMap): string[] {
  return Object.keys(english).filter((key) => !table[key] && !(english[key].includes("{count}") && table[`${key}.other`]));
}

/** English keys whose text the language repeats unchanged (the fixed product texts aside). */
export function keysSameAsEnglish(table: TranslationMap, english: TranslationMap): string[] {
  return Object.keys(english).filter((key) => !(key in FIXED_TEXTS) && table[key] === english[key]);
}

/**
 * Every problem of every table, a key missing from a language included: the
 * goal is that each language has its own text for every key.
 */
export function validateTranslations(tables: Readonly<Record<string, TranslationMap>>): TranslationProblem[] {
  const english = tables.en ?? {};
  return Object.entries(tables).flatMap(([locale, table]) => [
    ...validateLocale(locale, table, english),
    ...(locale === "en" ? [] : missingKeys(table, english).map((key) => ({ locale, key, reason: "missing" }))),
  ]);
}
