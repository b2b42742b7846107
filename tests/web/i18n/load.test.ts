// Loading translation tables on demand: one chunk per language, loaded once,
// and English when a language has no table.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";
import { ENGLISH_TABLE, loadedTable, loadTable } from "../../../i18n/load";
import { LOCALES } from "../../../i18n/locales";

describe("translation tables on demand", () => {
  it("loads each language's own table once, and English is there from the start", async () => {
    assert.equal(loadedTable("en"), ENGLISH_TABLE);
    assert.equal(loadedTable("fr"), undefined);
    const first = loadTable("fr");
    assert.equal(loadTable("fr"), first, "one load shared by concurrent callers");
    assert.deepEqual(await first, TRANSLATIONS.fr);
    assert.equal(loadedTable("fr"), await first);
    for (const locale of LOCALES) assert.deepEqual(await loadTable(locale.code), TRANSLATIONS[locale.code], locale.code);
  });

  it("gives no table for a code that is not a language", async () => {
    for (const code of ["xx", "", "constructor", "__proto__"]) {
      assert.equal(await loadTable(code), undefined, code);
      assert.equal(loadedTable(code), undefined, code);
    }
  });
});
