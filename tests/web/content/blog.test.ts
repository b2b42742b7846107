import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { Heading, Link, Paragraph, Table } from "mdast";
import { blogPosts, getBlogPost, getBlogPostContent } from "../../../content/blog";
import { markerFaults, parseMarkdown, plainText, walk } from "./markdown";

type Row = [slug: string, category: string, tags: string[], heroImage: string, englishTitle: string];

// The posts in list order with their fixed metadata; the comparison post's last three tags name other applications.
const POSTS: Row[] = [
  ["best-writing-software-comparison-2024", "Comparisons", ["Writing Software", "Writing Tools", "Author Guide"],
    "/blog/writing-software-comparison-2026.jpg", "Best Writing Software 2026: Complete Comparison Guide for Authors"],
  ["character-development-tips", "Tips", ["Character Development", "Writing Tips", "Fiction Writing", "Storytelling", "Character Arc"],
    "/blog/character-development-tips.jpg", "10 Character Development Tips for Compelling Fiction"],
  ["how-to-start-story-hook-readers", "How To", ["Story Opening", "Writing Hooks", "First Lines", "Creative Writing", "Narrative Technique"],
    "/blog/story-opening-hooks.jpg", "How to Start a Story: 14 Proven Hooks That Captivate Readers"],
  ["how-to-write-realistic-dialogue", "How To", ["Dialogue Writing", "Character Voice", "Writing Techniques", "Creative Writing", "Character Development"],
    "/blog/dialogue-writing-techniques.jpg", "How to Write Realistic Dialogue: 12 Techniques for Natural-Sounding Conversations"],
  ["novel-editing-revision-techniques-guide", "How To", ["Novel Editing", "Revision Techniques", "Manuscript Editing", "Writing Process", "Self-Editing"],
    "/blog/novel-editing-revision-guide.jpg", "Master Novel Editing: Complete Guide to Revision Techniques for Authors"],
  ["plot-structure-guide-novelists", "How To", ["Plot Structure", "Novel Writing", "Storytelling", "Three Act Structure", "Hero's Journey"],
    "/blog/plot-structure-guide.jpg", "Master Plot Structure: Complete Guide for Novelists"],
  ["worldbuilding-guide-fantasy-authors", "Tips", ["Worldbuilding", "Fantasy Writing", "Magic Systems", "World Creation", "Fantasy Authors"],
    "/blog/worldbuilding-guide.jpg", "Ultimate Worldbuilding Guide for Fantasy Authors"],
  ["writing-romance-elements-relationship-development", "Tips", ["Romance Writing", "Relationship Development", "Character Chemistry", "Romantic Tension", "Character Development"],
    "/blog/romance-writing-guide.jpg", "Writing Romance Elements: Complete Guide to Relationship Development"],
];

const LENGTHS = { en: [7800, 19700], es: [8500, 21700] } as const;
const LANGUAGES = ["en", "es"] as const;

// Everything a post may contain besides the comparison post's one table and the closing link.
const ALLOWED = new Set([
  "root", "heading", "paragraph", "text", "list", "listItem", "strong", "emphasis", "blockquote", "thematicBreak", "link",
]);
const TABLE_NODES = new Set(["table", "tableRow", "tableCell"]);

describe("blog records", () => {
  it("lists the 8 posts in order with their metadata", () => {
    assert.equal(blogPosts.length, POSTS.length);
    blogPosts.forEach((post, index) => {
      const [slug, category, tags, heroImage, title] = POSTS[index];
      assert.equal(post.slug, slug);
      assert.equal(post.category, category, slug);
      assert.equal(post.heroImage, heroImage, slug);
      assert.equal(post.title.en, title, slug);
      assert.equal(post.publishDate, "2026-03-26", slug);
      assert.equal(post.draft, false, slug);
      assert.deepEqual(post.tags.slice(0, tags.length), tags, slug);
      assert.deepEqual(Object.keys(post), ["slug", "title", "description", "publishDate", "category", "tags", "draft", "heroImage", "content"]);
    });
    const comparison = blogPosts[0].tags;
    assert.equal(comparison.length, 6, "three general tags and three naming other applications");
    assert.equal(new Set(comparison).size, 6);
    for (const post of blogPosts.slice(1)) assert.equal(post.tags.length, 5, post.slug);
  });

  it("has a Spanish title and a one- or two-sentence description in both languages", () => {
    for (const post of blogPosts) {
      assert.ok(post.title.es.length > 0 && post.title.es !== post.title.en, post.slug);
      for (const language of LANGUAGES) {
        const sentences = post.description[language].split(/[.!?](?:\s|$)/).filter((part) => part.trim()).length;
        assert.ok(sentences >= 1 && sentences <= 2, `${post.slug} (${language}): ${sentences} sentences`);
      }
    }
  });

  it("lets the list's search and tag filters single out the posts they should", () => {
    const english = (text: string) =>
      blogPosts.filter((post) => `${post.title.en} ${post.description.en}`.toLowerCase().includes(text)).map((post) => post.slug);
    assert.deepEqual(english("dialogue"), ["how-to-write-realistic-dialogue"]);
    assert.deepEqual(english("plot"), ["how-to-write-realistic-dialogue", "plot-structure-guide-novelists"]);
  });
});

describe("getBlogPost and getBlogPostContent", () => {
  it("finds a post only by its exact slug", () => {
    const cases: [string, string | null][] = [
      ["character-development-tips", "character-development-tips"],
      ["Character-Development-Tips", null],
      ["CHARACTER-DEVELOPMENT-TIPS", null],
      ["character-development-tips/", null],
      ["/character-development-tips", null],
      ["", null],
      ["toString", null],
    ];
    for (const [slug, expected] of cases) assert.equal(getBlogPost(slug)?.slug ?? null, expected, JSON.stringify(slug));
  });

  it("gives the body in English by default, in Spanish on request, and the empty text otherwise", () => {
    const post = blogPosts[3];
    const cases: [args: [string, string?], expected: string][] = [
      [[post.slug], post.content.en],
      [[post.slug, "en"], post.content.en],
      [[post.slug, "es"], post.content.es],
      [[post.slug, "fr"], ""],
      [[post.slug, "EN"], ""],
      [[post.slug, "toString"], ""],
      [["no-such-post", "en"], ""],
      [[`${post.slug}/`, "es"], ""],
    ];
    for (const [args, expected] of cases) assert.equal(getBlogPostContent(...args), expected, JSON.stringify(args));
  });
});

describe("blog bodies", () => {
  for (const post of blogPosts) {
    for (const language of LANGUAGES) {
      const body = post.content[language];
      const label = `${post.slug} (${language})`;

      it(`${label}: opens with a line break and the title as its only level-one heading`, () => {
        assert.ok(body.startsWith("\n# "), "begins with a line break and a level-one heading");
        const root = parseMarkdown(body);
        const first = root.children[0] as Heading;
        assert.equal(first.type, "heading");
        assert.equal(first.depth, 1);
        assert.equal(plainText(first), post.title[language]);
        const levelOne = walk(root, body).filter(({ node }) => node.type === "heading" && node.depth === 1);
        assert.equal(levelOne.length, 1);
        assert.ok(body.includes("Tovik"), "names the product");
      });

      it(`${label}: uses only the blog's Markdown`, () => {
        const root = parseMarkdown(body);
        const visits = walk(root, body);
        const comparison = post.slug === "best-writing-software-comparison-2024";
        const foreign = visits
          .filter(({ node }) => !ALLOWED.has(node.type) && !(comparison && TABLE_NODES.has(node.type)))
          .map(({ node, source }) => `${node.type}: ${source.slice(0, 60)}`);
        assert.deepEqual(foreign, []);
        assert.deepEqual(markerFaults(visits), []);
        for (const { node, parent, source } of visits) {
          if (node.type === "heading") assert.ok(node.depth <= 4, `heading level ${node.depth}: ${source}`);
          if (node.type === "list" && parent?.type === "listItem") {
            assert.equal(node.ordered, false, `only bullet lists are nested: ${source.slice(0, 40)}`);
            assert.equal(node.position?.start.column, 4, `nested under a numbered item by three spaces: ${source.slice(0, 40)}`);
          }
          if (node.type === "emphasis" || node.type === "strong") {
            assert.ok(!source.includes("\n"), `inline marks stay on one line: ${source.slice(0, 60)}`);
          }
        }
        if (comparison) {
          const tables = visits.filter(({ node }) => node.type === "table").map(({ node }) => node as Table);
          assert.equal(tables.length, 1, "one comparison table");
          const [table] = tables;
          assert.equal(table.children.length, 12, "a header row and eleven rows");
          const width = table.children[0].children.length;
          assert.equal(width, 5, "a feature column, Tovik and three kinds of writing tool");
          assert.ok(plainText(table.children[0]).includes("Tovik"));
          for (const row of table.children.slice(1)) {
            assert.equal(row.children.length, width);
            for (const cell of row.children.slice(1)) {
              assert.match(plainText(cell).trim(), /^(✓{1,4}|✗)$/, `rating cell: ${plainText(row)}`);
            }
          }
        }
      });

      it(`${label}: ends with a rule and one emphasised invitation whose only link goes to /login`, () => {
        const root = parseMarkdown(body);
        const last = root.children.at(-1) as Paragraph;
        const beforeLast = root.children.at(-2);
        assert.equal(beforeLast?.type, "thematicBreak");
        assert.equal(last.type, "paragraph");
        assert.equal(last.children.length, 1, "one emphasised paragraph");
        assert.equal(last.children[0].type, "emphasis");
        const links = walk(root, body).filter(({ node }) => node.type === "link").map(({ node }) => node as Link);
        assert.deepEqual(links.map((link) => link.url), ["/login"], "the body's only link");
        const closingLinks = walk(last, body).filter(({ node }) => node.type === "link");
        assert.equal(closingLinks.length, 1, "the link sits in the closing paragraph");
        assert.ok(plainText(last).includes("Tovik"));
      });

      it(`${label}: has the length of a long post`, () => {
        const [min, max] = LENGTHS[language];
        assert.ok(body.length >= min && body.length <= max, `${body.length} characters, expected ${min} to ${max}`);
      });
    }
  }
});
