// Which addresses the site's links, header and language switcher produce:
// only pages the export holds, in the chosen language where a twin exists.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { LOCALES } from "../../../i18n/locales";
import { headerHidden, matchLocales, NAV_ITEMS, navHref } from "../../../web/site/header/nav";
import { hasTwin, twinPath } from "../../../web/site/routes";

describe("language twins", () => {
  it("moves a page to its twin, or to the English page when the language has none", () => {
    const cases: [path: string, code: string, expected: string][] = [
      ["/docs/arcs", "fr", "/fr/docs/arcs"],
      ["/fr/docs/arcs", "en", "/docs/arcs"],
      ["/fr/docs/arcs", "de", "/de/docs/arcs"],
      ["/", "ar", "/ar"],
      ["/ja", "en", "/"],
      ["/docs", "es", "/es/docs"],
      ["/privacy", "es", "/es/privacy"],
      ["/es/terms", "fr", "/terms"],
      ["/privacy", "fr", "/privacy"],
      ["/blog", "fr", "/blog"],
      ["/blog/plot-structure-guide-novelists", "es", "/blog/plot-structure-guide-novelists"],
      ["/download", "de", "/download"],
      ["/dashboard/characters", "fr", "/dashboard/characters"],
      ["/#features", "fr", "/fr/#features"],
      ["/fr/#features", "en", "/#features"],
      ["/docs", "xx", "/docs"],
    ];
    for (const [path, code, expected] of cases) assert.equal(twinPath(path, code), expected, `${path} in ${code}`);
  });

  it("knows which pages have twins", () => {
    assert.equal(hasTwin("/", "zu"), true);
    assert.equal(hasTwin("/docs/arcs", "gl"), true);
    assert.equal(hasTwin("/privacy", "es"), true);
    assert.equal(hasTwin("/privacy", "fr"), false);
    assert.equal(hasTwin("/blog", "es"), false);
    assert.equal(hasTwin("/data-usage", "es"), false);
  });
});

describe("site header", () => {
  it("hides itself on the application's own pages only", () => {
    const hidden = ["", "/login", "/dashboard", "/dashboard/settings", "/onboarding", "/public-project", "/invite", "/studio-demo"];
    const shown = ["/", "/fr", "/account/delete", "/docs/arcs", "/blog", "/download", "/privacy"];
    for (const path of hidden) assert.equal(headerHidden(path), true, path);
    for (const path of shown) assert.equal(headerHidden(path), false, path);
    assert.equal(headerHidden(null), true);
  });

  it("localises only the links that have twins, and labels them per language", () => {
    const t = (key: string) => (key === "header.product" ? "Produit" : key);
    const links = (language: string) => NAV_ITEMS.map((item) => [item.label(language, t), navHref(item.href, language)]);
    assert.deepEqual(links("fr"), [
      ["Produit", "/fr/#features"],
      ["Blog", "/blog"],
      ["Docs", "/fr/docs"],
      ["Downloads", "/download"],
    ]);
    assert.deepEqual(links("es")[2], ["Documentación", "/es/docs"]);
    assert.deepEqual(links("en")[0], ["Produit", "/#features"]);
  });

  it("finds languages by code, English name or native name, ignoring case", () => {
    const codes = (search: string) => matchLocales(LOCALES, search).map((locale) => locale.code);
    assert.deepEqual(codes("deu"), ["de"]);
    assert.deepEqual(codes("GERMAN"), ["de"]);
    assert.deepEqual(codes("zz"), []);
    assert.ok(codes("ja").includes("ja"));
    assert.equal(codes("").length, 44);
    assert.deepEqual(codes("日本"), ["ja"]);
  });
});
