import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { Heading } from "mdast";
import { docsArticles, getDocsArticle } from "../../../content/docs";
import { column, markerFaults, parseMarkdown, plainText, walk } from "./markdown";

// Navigation order, slugs and titles: the documentation layout lists exactly these.
const ARTICLES: [slug: string, en: string, es: string][] = [
  ["introduction", "Introduction", "Introducción"],
  ["dashboard", "Workspace Dashboard", "Panel de Control"],
  ["manuscript-editor", "Manuscript Editor", "Editor de Manuscritos"],
  ["ideas", "Idea Board", "Tablero de Ideas"],
  ["characters", "Characters Database", "Base de Datos de Personajes"],
  ["locations", "Locations Planner", "Planificador de Ubicaciones"],
  ["items", "Items & Relics", "Objetos y Reliquias"],
  ["lore-database", "Lore Database", "Base de Datos de Lore"],
  ["arcs", "Narrative Arcs", "Arcos Narrativos"],
  ["timelines", "Chronological Timelines", "Líneas de Tiempo"],
  ["calendar", "Custom Calendars", "Calendarios Personalizados"],
  ["relationships", "Relationship Graphs", "Gráficos de Relación"],
  ["interactive-map", "Interactive Maps", "Mapas Interactivos"],
  ["encyclopedia", "Integrated Encyclopedia", "Enciclopedia Integrada"],
  ["research", "Research Library", "Biblioteca de Investigación"],
  ["color-schemes", "Comic Color Schemes", "Esquemas de Color"],
  ["drawing-organizer", "Drawing Organizer", "Organizador de Dibujos"],
  ["strip-templates", "Strip Panel Templates", "Plantillas de Tiras"],
  ["projects", "Multi-Project Hub", "Centro Multiproyecto"],
  ["files", "Asset Library", "Biblioteca de Archivos"],
  ["collaborators", "Real-Time Collaborators", "Colaboradores"],
  ["export", "Multi-Format Export", "Exportación Multi-Formato"],
  ["settings", "Workspace Settings", "Ajustes de Workspace"],
  ["syncing", "Cloud Syncing", "Sincronización en la Nube"],
];

// The article's own heading differs from its navigation title only on the introduction.
const INTRO_HEADINGS = { en: "Welcome to Tovik", es: "Te damos la bienvenida a Tovik" };

// Short articles: English about 400 to 1,100 characters, Spanish about a fifth longer.
const LENGTHS = { en: [400, 1100], es: [440, 1400] } as const;

// Everything an article may contain; links, images, tables, quotes, rules, code blocks and HTML are absent.
const ALLOWED = new Set(["root", "heading", "paragraph", "text", "list", "listItem", "strong", "emphasis", "inlineCode"]);

const LANGUAGES = ["en", "es"] as const;

describe("documentation records", () => {
  it("lists the 24 articles in navigation order with their slugs and titles", () => {
    assert.deepEqual(
      docsArticles.map((article) => [article.slug, article.title.en, article.title.es]),
      ARTICLES,
    );
  });

  it("finds an article only by its exact slug", () => {
    const cases: [string, string | null][] = [
      ["arcs", "arcs"],
      ["lore-database", "lore-database"],
      ["Arcs", null],
      ["arcs/", null],
      [" arcs", null],
      ["", null],
      ["constructor", null],
    ];
    for (const [slug, expected] of cases) assert.equal(getDocsArticle(slug)?.slug ?? null, expected, slug);
  });
});

describe("documentation bodies", () => {
  for (const article of docsArticles) {
    for (const language of LANGUAGES) {
      const body = article.content[language];
      const label = `${article.slug} (${language})`;

      it(`${label}: opens with a line break and its heading, then a paragraph and one or two sections`, () => {
        assert.ok(body.startsWith("\n# "), "begins with a line break and a level-one heading");
        const root = parseMarkdown(body);
        const [first, second] = root.children;
        assert.equal(first?.type, "heading");
        assert.equal((first as Heading).depth, 1);
        const expected = article.slug === "introduction" ? INTRO_HEADINGS[language] : article.title[language];
        assert.equal(plainText(first as Heading), expected);
        assert.equal(second?.type, "paragraph", "an opening paragraph follows the heading");
        const headings = root.children.filter((node): node is Heading => node.type === "heading");
        assert.equal(headings.filter((h) => h.depth === 1).length, 1, "one level-one heading");
        const sections = headings.filter((h) => h.depth === 2).length;
        assert.ok(sections >= 1 && sections <= 2, `one or two second-level sections, found ${sections}`);
      });

      it(`${label}: uses only the documentation's Markdown`, () => {
        const visits = walk(parseMarkdown(body), body);
        const foreign = visits.filter(({ node }) => !ALLOWED.has(node.type)).map(({ node, source }) => `${node.type}: ${source}`);
        assert.deepEqual(foreign, []);
        assert.deepEqual(markerFaults(visits), []);
        for (const { node, source } of visits) {
          if (node.type === "inlineCode") {
            assert.equal(article.slug, "manuscript-editor", "inline code only in the editor article");
            assert.equal(node.value, "@", "inline code only for the at sign");
          }
          if (node.type === "heading" && node.depth === 3) {
            assert.equal(article.slug, "manuscript-editor", "third-level headings only in the editor article");
            assert.match(source, /^### \d\. /, "third-level headings are numbered sub-sections");
          }
          if (node.type === "list") assert.equal(column(node), 1, `lists are not nested: ${source.slice(0, 40)}`);
          if (node.type === "emphasis" || node.type === "strong") {
            assert.ok(!source.includes("\n"), `inline marks stay on one line: ${source}`);
          }
        }
      });

      it(`${label}: is a short article`, () => {
        const [min, max] = LENGTHS[language];
        assert.ok(body.length >= min && body.length <= max, `${body.length} characters, expected ${min} to ${max}`);
      });
    }
  }

  it("numbers the three sub-sections of the editor article and the four steps of the map article", () => {
    for (const language of LANGUAGES) {
      const editor = getDocsArticle("manuscript-editor")!.content[language];
      const numbered = editor.split("\n").filter((line) => line.startsWith("### ")).map((line) => line.slice(4, 6));
      assert.deepEqual(numbered, ["1.", "2.", "3."], language);
      assert.ok(editor.includes("`@`"), `${language}: the at sign as inline code`);

      const map = parseMarkdown(getDocsArticle("interactive-map")!.content[language]);
      const steps = map.children.filter((node) => node.type === "list" && node.ordered);
      assert.equal(steps.length, 1, `${language}: one numbered list`);
      assert.equal(steps[0].type === "list" ? steps[0].children.length : 0, 4, `${language}: four steps`);
    }
  });

  it("starts most bullet items with a bold label", () => {
    for (const language of LANGUAGES) {
      let items = 0;
      let labelled = 0;
      for (const article of docsArticles) {
        const body = article.content[language];
        for (const { node } of walk(parseMarkdown(body), body)) {
          if (node.type !== "list" || node.ordered) continue;
          for (const item of node.children) {
            items += 1;
            const paragraph = item.children[0];
            if (paragraph?.type === "paragraph" && paragraph.children[0]?.type === "strong") labelled += 1;
          }
        }
      }
      assert.ok(items > 0 && labelled / items > 0.6, `${language}: ${labelled} of ${items} bullet items start in bold`);
    }
  });
});
