// The public site's texts that the product's rules fix word for word: the
// translation keys its pages show in English, and the blog's and the
// download page's own texts.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { en } from "../../../i18n/table/en";
import { blogTexts } from "../../../web/site/blog/texts";
import { DOWNLOADS } from "../../../web/site/pages/DownloadPage";

const FIXED_ENGLISH: Record<string, string> = {
  "header.product": "Product",
  "header.login": "Log in",
  "header.getStarted": "Get Started",
  "common.back": "Back",
  "landing.hero.rotating1": "novelists",
  "landing.hero.rotating2": "comic artists",
  "landing.hero.rotating3": "worldbuilders",
  "landing.hero.rotating4": "game masters",
  "landing.hero.titleStart": "The creative studio",
  "landing.hero.titleFor": "for",
  "landing.hero.cta": "Open the Studio",
  "landing.hero.cta.secondary": "See it in action",
  "landing.stats.s1.value": "Free",
  "landing.stats.s1.label": "Forever",
  "landing.stats.s2.value": "12+",
  "landing.stats.s2.label": "Creative tools",
  "landing.stats.s3.value": "40+",
  "landing.stats.s3.label": "Languages",
  "landing.stats.s4.value": "∞",
  "landing.stats.s4.label": "Words & projects",
  "landing.workspace.title": "One studio. Every tool.",
  "landing.workspace.tab.manuscript": "Manuscript",
  "landing.workspace.tab.manuscript.desc": "A focused, distraction-free editor with @mentions, chapters, and live word counts.",
  "landing.workspace.tab.characters": "Characters",
  "landing.workspace.tab.characters.desc": "Deep profiles with portraits, traits, motivations, and relationship webs.",
  "landing.workspace.tab.world": "World",
  "landing.workspace.tab.world.desc": "Maps, lore, factions, items, and timelines — all linked to your story.",
  "landing.workspace.tab.calendar": "Calendar",
  "landing.workspace.tab.calendar.desc": "Plan your timeline and events visually.",
  "landing.workspace.tab.bento": "Everything Else",
  "landing.workspace.tab.bento.desc": "Tovik includes every tool you need, neatly integrated.",
  "landing.collaborate.kicker": "Collaboration",
  "landing.collaborate.activity1": "Editor is viewing chapter 3",
  "landing.collaborate.activity2": "Artist updated panel layout",
  "landing.collaborate.activity3": "Co-writer added a new character",
  "landing.pricing.title": "Free. Forever.",
  "landing.pricing.cta": "Open the Studio",
  "landing.pricing.feature1": "Unlimited projects & words",
  "landing.pricing.feature2": "All creative modes & tools",
  "landing.pricing.feature3": "Cloud sync across devices",
  "landing.pricing.feature4": "Multi-format export",
  "landing.pricing.feature5": "Open source",
  "landing.platforms.title": "Available Everywhere",
  "landing.footer.product": "Product",
  "landing.footer.features": "Features",
  "landing.footer.docs": "Docs",
  "landing.footer.blog": "Blog",
  "landing.footer.legal": "Legal",
};

describe("public site texts", () => {
  it("the translation keys the site shows keep their English texts", () => {
    const drift = Object.entries(FIXED_ENGLISH)
      .filter(([key, text]) => (en as Record<string, string>)[key] !== text)
      .map(([key, text]) => `${key}: expected ${JSON.stringify(text)}, found ${JSON.stringify((en as Record<string, string>)[key])}`);
    assert.deepEqual(drift, []);
  });

  it("the blog speaks Spanish for es and English for every other language", () => {
    const table: [keyof ReturnType<typeof blogTexts>, string, string][] = [
      ["title", "Tovik Blog", "Blog de Tovik"],
      ["subtitle", "Guides, tutorials, and insights for writers and worldbuilders.", "Guías, tutoriales e insights para escritores y creadores de mundos."],
      ["search", "Search articles...", "Buscar artículos..."],
      ["allTags", "All tags", "Todas las etiquetas"],
      ["clear", "Clear", "Limpiar"],
      ["noneCount", "No articles found.", "No se encontraron artículos."],
      ["readMore", "Read more", "Leer más"],
      ["emptyTitle", "No articles found", "No se encontraron artículos"],
      ["emptyHint", "Try adjusting your search or filters to find what you're looking for.", "Intenta ajustar tu búsqueda o filtros para encontrar lo que buscas."],
      ["clearFilters", "Clear filters", "Limpiar filtros"],
      ["back", "Back to Blog", "Volver al Blog"],
    ];
    for (const [name, english, spanish] of table) {
      assert.equal(blogTexts("en")[name], english, name);
      assert.equal(blogTexts("de")[name], english, `${name} in de`);
      assert.equal(blogTexts("es")[name], spanish, `${name} in es`);
    }
    assert.equal(blogTexts("en").showing(7, 8, 8), "Showing 7-8 of 8 articles");
    assert.equal(blogTexts("es").showing(7, 8, 8), "Mostrando 7-8 de 8 artículos");
  });

  it("the download entries name their files, labels and sizes", () => {
    assert.deepEqual(
      DOWNLOADS.map((entry) => [entry.system, entry.subtitle, entry.file, entry.label, entry.size]),
      [
        ["macOS", "Apple Silicon & Intel", "Tovik_0.1.3_macos.dmg", "v0.1.3", "12.6 MB"],
        ["Windows", "Windows 10/11 (64-bit)", "Tovik_0.1.3_x64-setup.exe", "v0.1.3", "67.3 MB"],
        ["Android", "Android 9.0+ (APK)", "Tovik_0.1.0.apk", "v0.1.3", "74.2 MB"],
      ],
    );
  });
});
