import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { translate, type TranslationParams } from "../../../i18n/translate";

const english = {
  "common.save": "Save",
  "common.cancel": "Cancel",
  "view.count.words": "{count} words",
  "exp.summary.chaptersCount": "{count} of {total} chapters",
  "fixture.twice": "{count} then {count}",
  "fixture.empty": "",
};
const spanish = {
  "common.save": "Guardar",
  "common.cancel": "",
  "exp.summary.chaptersCount": "{count} de {total} capítulos",
};

const cases: { name: string; current: Record<string, string> | undefined; key: string; params?: TranslationParams; expected: string }[] = [
  { name: "current language first", current: spanish, key: "common.save", expected: "Guardar" },
  { name: "an empty text falls back to English", current: spanish, key: "common.cancel", expected: "Cancel" },
  { name: "a missing key falls back to English", current: spanish, key: "view.count.words", params: { count: 4 }, expected: "4 words" },
  { name: "missing everywhere gives the key", current: spanish, key: "nope.missing", expected: "nope.missing" },
  { name: "empty in English too gives the key", current: spanish, key: "fixture.empty", expected: "fixture.empty" },
  { name: "no table for the language", current: undefined, key: "common.save", expected: "Save" },
  { name: "two placeholders", current: spanish, key: "exp.summary.chaptersCount", params: { count: 3, total: 12 }, expected: "3 de 12 capítulos" },
  { name: "English with two placeholders", current: undefined, key: "exp.summary.chaptersCount", params: { total: 12, count: 3 }, expected: "3 of 12 chapters" },
  { name: "only the first occurrence is filled", current: undefined, key: "fixture.twice", params: { count: 3 }, expected: "3 then {count}" },
  { name: "replacement patterns stay literal", current: undefined, key: "view.count.words", params: { count: "$&" }, expected: "$& words" },
  { name: "dollar-digit stays literal", current: undefined, key: "view.count.words", params: { count: "$1$'" }, expected: "$1$' words" },
  { name: "unknown params are ignored", current: undefined, key: "common.save", params: { count: 2 }, expected: "Save" },
  { name: "a missing param leaves the placeholder", current: undefined, key: "view.count.words", params: {}, expected: "{count} words" },
  { name: "zero is a value", current: undefined, key: "view.count.words", params: { count: 0 }, expected: "0 words" },
];

describe("t", () => {
  for (const c of cases) {
    it(c.name, () => assert.equal(translate(c.current, english, c.key, c.params), c.expected));
  }
});
