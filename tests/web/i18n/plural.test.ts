import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { translate, type TranslationParams } from "../../../i18n/translate";
import { keysSameAsEnglish, missingKeys, validateLocale, validateTranslations } from "../../../i18n/validate";

const english = {
  "app.name": "Tovik",
  "sidebar.project.fallback_title": "Tovik",
  "dashboard.overview.chapters_count": "{count} chapter{plural}",
  "view.count.words": "{count} words",
  "files.filter": "Filter",
  "files.filter.other": "Other",
  "common.save": "Save",
};
const polish = {
  "dashboard.overview.chapters_count.one": "{count} rozdział",
  "dashboard.overview.chapters_count.few": "{count} rozdziały",
  "dashboard.overview.chapters_count.other": "{count} rozdziałów",
  "view.count.words": "{count} słów",
};
const spanish = {
  "dashboard.overview.chapters_count": "{count} capítulo{plural}",
  "view.count.words.one": "{count} palabra",
  "view.count.words.other": "{count} palabras",
};
const german = { "dashboard.overview.chapters_count.other": "{count} Kapitel" };

describe("t with plural variants", () => {
  const cases: [name: string, table: Record<string, string> | undefined, locale: string | undefined, key: string, params: TranslationParams | undefined, expected: string][] = [
    ["one", polish, "pl", "dashboard.overview.chapters_count", { count: 1, plural: "" }, "1 rozdział"],
    ["few", polish, "pl", "dashboard.overview.chapters_count", { count: 3, plural: "s" }, "3 rozdziały"],
    ["many falls to other", polish, "pl", "dashboard.overview.chapters_count", { count: 5, plural: "s" }, "5 rozdziałów"],
    ["a count given as text", polish, "pl", "dashboard.overview.chapters_count", { count: "22", plural: "s" }, "22 rozdziały"],
    ["other alone serves every count", german, "de", "dashboard.overview.chapters_count", { count: 1, plural: "" }, "1 Kapitel"],
    ["a base text with {plural} still works", spanish, "es", "dashboard.overview.chapters_count", { count: 2, plural: "s" }, "2 capítulos"],
    ["variants of another counting key", spanish, "es", "view.count.words", { count: 1 }, "1 palabra"],
    ["variants of another counting key, other", spanish, "es", "view.count.words", { count: 0 }, "0 palabras"],
    ["no count: the base text", spanish, "es", "view.count.words", undefined, "{count} words"],
    ["a count that is no number: the base text", polish, "pl", "dashboard.overview.chapters_count", { count: "many", plural: "s" }, "many chapters"],
    ["no language given: the base text", polish, undefined, "view.count.words", { count: 1 }, "1 słów"],
    ["a malformed language tag: the base text", polish, "!!", "view.count.words", { count: 1 }, "1 słów"],
    ["English stays as it is", undefined, "en", "dashboard.overview.chapters_count", { count: 1, plural: "" }, "1 chapter"],
    ["English with the plural suffix", undefined, "xx", "dashboard.overview.chapters_count", { count: 4, plural: "s" }, "4 chapters"],
    ["a key without {count} never takes a variant", undefined, "en", "files.filter", { count: 2 }, "Filter"],
    ["an inherited name is no key", polish, "pl", "constructor", { count: 1 }, "constructor"],
    ["an inherited name is no key, without params", polish, "pl", "toString", undefined, "toString"],
  ];
  for (const [name, table, locale, key, params, expected] of cases) {
    it(name, () => assert.equal(translate(table, english, key, params, locale), expected));
  }
});

describe("validator and plural variants", () => {
  it("accepts variants of the language's own forms, without {plural}", () => {
    assert.deepEqual(validateLocale("pl", polish, english), []);
    assert.deepEqual(validateLocale("es", spanish, english), []);
    assert.deepEqual(validateLocale("de", german, english), []);
  });

  const refused: [reason: string, locale: string, table: Record<string, string>][] = [
    ["not used in de", "de", { "view.count.words.few": "{count} Wörter", "view.count.words.other": "{count} Wörter" }],
    ["without the other form", "es", { "view.count.words.one": "{count} palabra" }],
    ["placeholders differ", "es", { "view.count.words.other": "palabras" }],
    ["placeholders differ", "es", { "dashboard.overview.chapters_count.other": "{count} capítulo{plural}" }],
    ["key missing from English", "es", { "common.save.other": "Guardar" }],
    ["key missing from English", "es", { "nope.count.other": "{count}" }],
    ["key missing from English", "es", { "view.count.words.plural": "{count} palabras" }],
    ["key missing from English", "es", { "constructor.other": "{count}" }],
    ["key missing from English", "es", { "toString.one": "{count}" }],
  ];
  for (const [reason, locale, table] of refused) {
    it(`refuses ${JSON.stringify(table)}: ${reason}`, () => {
      const problems = validateLocale(locale, table, english);
      assert.ok(problems.some((problem) => problem.reason.includes(reason)), JSON.stringify(problems));
    });
  }

  it("counts a key as present through its variants, and an empty text as missing", () => {
    const table = { ...german, "view.count.words": "", "common.save": "Speichern", "files.filter": "Filter" };
    assert.deepEqual(missingKeys(table, english), ["app.name", "sidebar.project.fallback_title", "view.count.words", "files.filter.other"]);
    assert.deepEqual(keysSameAsEnglish(table, english), ["files.filter"]);
  });

  it("reports every missing key of a language, never of English", () => {
    const problems = validateTranslations({ en: english, de: { ...english, "common.save": "" } });
    assert.deepEqual(problems, [{ locale: "de", key: "common.save", reason: "missing" }]);
  });
});
