import type { TranslationMap } from "./translate";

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
 * Checks one language's table against English: no key that English lacks,
 * the same placeholders, plain text only, and the fixed product texts.
 * English itself is checked for shape, duplicates of a placeholder and the
 * same plain-text rules.
 */
export function validateLocale(locale: string, table: TranslationMap, english: TranslationMap): TranslationProblem[] {
  const problems: TranslationProblem[] = [];
  const report = (key: string, reason: string) => problems.push({ locale, key, reason });
  for (const [key, text] of Object.entries(table)) {
    if (!KEY_SHAPE.test(key)) report(key, "malformed key");
    if (!(key in english)) {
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
    const englishNames = [...new Set(placeholdersOf(english[key]))].join(",");
    if (text !== "" && ownNames !== englishNames) {
      report(key, `placeholders differ from English (${ownNames} vs ${englishNames})`);
    }
    if (key in FIXED_TEXTS && text !== "" && text !== FIXED_TEXTS[key]) report(key, `must be "${FIXED_TEXTS[key]}"`);
  }
  if (locale === "en") {
    for (const key of Object.keys(FIXED_TEXTS)) if (!(key in table)) report(key, "fixed text missing");
    for (const [key, text] of Object.entries(table)) if (text === "") report(key, "empty English text");
  }
  return problems;
}

export function validateTranslations(tables: Readonly<Record<string, TranslationMap>>): TranslationProblem[] {
  const english = tables.en ?? {};
  return Object.entries(tables).flatMap(([locale, table]) => validateLocale(locale, table, english));
}
