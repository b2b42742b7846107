import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";
import { LOCALES } from "../../../i18n/locales";
import { translate } from "../../../i18n/translate";
import { validateLocale, validateTranslations } from "../../../i18n/validate";

// The English key set per namespace; a change here is a change to what pages may ask for.
const ENGLISH_KEYS_PER_NAMESPACE: Record<string, number> = {
  landing: 184, view: 161, char: 126, exp: 106, dashboard: 78, world: 76, onboarding: 61, timeline: 52,
  rel: 47, calendar: 42, files: 40, projects: 33, data: 31, settings: 30, maps: 29, ms: 27, lore: 21,
  arcs: 20, media: 18, dash: 16, workspace: 15, items: 15, sidebar: 14, manuscript: 14, ideas: 14,
  collaborators: 13, common: 13, characters: 8, login: 7, mention: 6, header: 5, app: 3, mode: 2,
};

describe("translation table", () => {
  it("has a table for each of the 44 languages and no other", () => {
    assert.deepEqual(Object.keys(TRANSLATIONS).sort(), LOCALES.map((l) => l.code).sort());
  });

  it("English holds the complete key set, namespace by namespace", () => {
    const counts: Record<string, number> = {};
    for (const key of Object.keys(TRANSLATIONS.en)) {
      const namespace = key.split(".")[0];
      counts[namespace] = (counts[namespace] ?? 0) + 1;
    }
    assert.deepEqual(counts, ENGLISH_KEYS_PER_NAMESPACE);
    assert.equal(Object.keys(TRANSLATIONS.en).length, 1327);
  });

  it("passes the validator in every language", () => {
    assert.deepEqual(validateTranslations(TRANSLATIONS), []);
  });

  it("every English key yields a text in every language, never the key", () => {
    for (const { code } of LOCALES) {
      for (const key of Object.keys(TRANSLATIONS.en)) {
        const text = translate(TRANSLATIONS[code], TRANSLATIONS.en, key);
        assert.notEqual(text, key, `${code}: ${key}`);
      }
    }
  });

  it("the product name is Tovik in every language", () => {
    for (const { code } of LOCALES) {
      for (const key of ["app.name", "sidebar.project.fallback_title"]) {
        assert.equal(translate(TRANSLATIONS[code], TRANSLATIONS.en, key), "Tovik", `${code}: ${key}`);
      }
    }
  });

  it("English texts stay short single lines", () => {
    for (const [key, text] of Object.entries(TRANSLATIONS.en)) {
      assert.ok(text.length <= 182, `${key} is ${text.length} characters`);
    }
  });
});

describe("validator", () => {
  const english = {
    "app.name": "Tovik",
    "sidebar.project.fallback_title": "Tovik",
    "view.count.words": "{count} words",
    "exp.summary.chaptersCount": "{count} of {total} chapters",
    "common.save": "Save",
  };

  const accepted: [name: string, table: Record<string, string>][] = [
    ["a translation", { "common.save": "Guardar" }],
    ["the English text repeated", { "common.save": "Save" }],
    ["placeholders in another order", { "exp.summary.chaptersCount": "{total} 章中 {count} 章" }],
    ["an empty text", { "view.count.words": "" }],
    ["a missing key", {}],
  ];
  for (const [name, table] of accepted) {
    it(`accepts ${name}`, () => assert.deepEqual(validateLocale("es", table, english), []));
  }

  const refused: [reason: string, table: Record<string, string>][] = [
    ["key missing from English", { "common.saveAll": "Guardar todo" }],
    ["placeholders differ", { "view.count.words": "{n} palabras" }],
    ["placeholders differ", { "exp.summary.chaptersCount": "{count} capítulos" }],
    ["placeholders differ", { "common.save": "Guardar {count}" }],
    ["placeholder used twice", { "view.count.words": "{count} palabras ({count})" }],
    ["markup", { "common.save": "<b>Guardar</b>" }],
    ["markup", { "common.save": "Guardar&nbsp;ya" }],
    ["tool marker", { "common.save": "Guardar __PRODUCT_NAME__" }],
    ["tool marker", { "common.save": "Guardar {{app}}" }],
    ["line break", { "common.save": "Guar\ndar" }],
    ["must be", { "app.name": "Tóvik" }],
    ["must be", { "sidebar.project.fallback_title": "Mi proyecto" }],
  ];
  for (const [reason, table] of refused) {
    it(`refuses ${JSON.stringify(table)}: ${reason}`, () => {
      const problems = validateLocale("es", table, english);
      assert.ok(
        problems.some((problem) => new RegExp(reason).test(problem.reason)),
        JSON.stringify(problems),
      );
    });
  }

  it("refuses an empty English text and a missing product name", () => {
    const reasons = validateLocale("en", { "common.save": "" }, { "common.save": "" }).map((p) => p.reason);
    assert.deepEqual(reasons.sort(), ["empty English text", "fixed text missing", "fixed text missing"]);
  });
});
