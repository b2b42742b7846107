import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { getLocaleInfo, isRtlLocale, isSupportedLocale, LOCALES, localeFromPath, localizePath } from "../../../i18n/locales";

describe("localizePath", () => {
  const cases: [path: string, code: string, expected: string][] = [
    ["/es/docs/intro", "en", "/docs/intro"],
    ["/", "fr", "/fr"],
    ["/es", "en", "/"],
    ["/", "en", "/"],
    ["", "en", "/"],
    ["/docs/intro", "de", "/de/docs/intro"],
    ["/es/docs", "fr", "/fr/docs"],
    ["/en/docs", "es", "/es/docs"],
    ["/fil/docs", "en", "/docs"],
    ["/xx/docs", "en", "/xx/docs"],
    ["//docs//intro/", "es", "/es/docs/intro"],
    ["/es/", "ar", "/ar"],
    ["/download", "en", "/download"],
  ];
  for (const [path, code, expected] of cases) {
    it(`${JSON.stringify(path)} → ${code} = ${expected}`, () => assert.equal(localizePath(path, code), expected));
  }
});

describe("localeFromPath", () => {
  const cases: [path: string | null | undefined, expected: string][] = [
    ["/fr/docs", "fr"],
    ["/xx/docs", "en"],
    ["/", "en"],
    ["", "en"],
    [null, "en"],
    [undefined, "en"],
    ["/fil", "fil"],
    ["/FR/docs", "en"],
    ["/docs/fr", "en"],
    ["//es//docs", "es"],
  ];
  for (const [path, expected] of cases) {
    it(`${JSON.stringify(path)} → ${expected}`, () => assert.equal(localeFromPath(path), expected));
  }
});

describe("locale list", () => {
  it("has 44 distinct codes, English first", () => {
    assert.equal(LOCALES.length, 44);
    assert.equal(new Set(LOCALES.map((l) => l.code)).size, 44);
    assert.equal(LOCALES[0].code, "en");
  });

  const supported: [code: string | null | undefined, expected: boolean][] = [
    ["en", true], ["fil", true], ["no", true], ["", false], [null, false], [undefined, false], ["EN", false], ["pt-BR", false], ["nb", false],
  ];
  for (const [code, expected] of supported) {
    it(`isSupportedLocale(${JSON.stringify(code)}) = ${expected}`, () => assert.equal(isSupportedLocale(code), expected));
  }

  it("getLocaleInfo falls back to English", () => {
    assert.equal(getLocaleInfo("ja").nativeName, "日本語");
    assert.equal(getLocaleInfo("no").ogLocale, "nb_NO");
    assert.equal(getLocaleInfo("xx").code, "en");
  });

  it("right to left exactly for ar, fa, he, ur", () => {
    assert.deepEqual(LOCALES.filter((l) => isRtlLocale(l.code)).map((l) => l.code).sort(), ["ar", "fa", "he", "ur"]);
  });
});
