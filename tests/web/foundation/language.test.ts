import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { startupLanguage } from "../../../web/foundation/language/startup";

describe("language once the page is live", () => {
  const cases: [name: string, path: string, stored: string | null, browser: string | undefined, expected: string | null][] = [
    ["a language in the address wins over the stored one", "/fr/docs", "de", "es-ES", "fr"],
    ["the stored language wins over the browser", "/dashboard", "de", "es-ES", "de"],
    ["an unsupported stored value is ignored", "/dashboard", "xx", "es-ES", "es"],
    ["the browser's language without its region", "/dashboard", null, "pt-BR", "pt"],
    ["the browser's language is read case-blind", "/dashboard", null, "PT-br", "pt"],
    ["an English browser gives English", "/dashboard", null, "en-US", "en"],
    ["an unsupported browser language changes nothing", "/dashboard", null, "xx-YY", null],
    ["no browser language changes nothing", "/dashboard", null, undefined, null],
    ["an explicit /en path does not outrank the stored choice", "/en/docs", "de", undefined, "de"],
  ];
  for (const [name, path, stored, browser, expected] of cases) {
    it(name, () => assert.equal(startupLanguage(path, stored, browser), expected));
  }
});
