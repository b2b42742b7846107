// The blog list's rules on the real posts: tags, search, tag filter, pages of
// six, card chips and calendar dates.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { blogPosts } from "../../../content/blog";
import { blogTags, cardTags, filterPosts, formatBlogDate, pageOf, tagLabel } from "../../../web/site/blog/model";
import { blogTexts } from "../../../web/site/blog/texts";

const slugs = (posts: readonly { slug: string }[]) => posts.map((post) => post.slug);

describe("blog list", () => {
  it("filters by search and tag, in the text of the interface language", () => {
    const cases: [search: string, tag: string, language: string, expected: string[]][] = [
      ["DIALOGUE", "", "en", ["how-to-write-realistic-dialogue"]],
      ["", "plot", "en", ["how-to-write-realistic-dialogue", "plot-structure-guide-novelists"]],
      ["", "Worldbuilding", "en", ["best-writing-software-comparison-2024", "worldbuilding-guide-fantasy-authors"]],
      ["diálogos", "", "es", ["how-to-write-realistic-dialogue"]],
      ["diálogos", "", "de", []],
      ["no such words", "", "en", []],
    ];
    for (const [search, tag, language, expected] of cases) {
      assert.deepEqual(slugs(filterPosts(blogPosts, search, tag, language)).sort(), expected.sort(), `${search}/${tag}/${language}`);
    }
  });

  it("pages six posts at a time and counts them for the count line", () => {
    const texts = blogTexts("en");
    const first = pageOf(blogPosts, 1);
    const second = pageOf(blogPosts, 2);
    assert.equal(first.pageCount, 2);
    assert.equal(texts.showing(first.first, first.last, blogPosts.length), "Showing 1-6 of 8 articles");
    assert.deepEqual(slugs(second.posts), slugs(blogPosts.slice(6, 8)));
    assert.equal(texts.showing(second.first, second.last, blogPosts.length), "Showing 7-8 of 8 articles");
    const one = filterPosts(blogPosts, "DIALOGUE", "", "en");
    const only = pageOf(one, 1);
    assert.equal(texts.showing(only.first, only.last, one.length), "Showing 1-1 of 1 articles");
    assert.deepEqual(pageOf([], 1), { pageCount: 0, posts: [], first: 0, last: 0 });
  });

  it("lists post tags and mentioned topic words in character-code order", () => {
    const tags = blogTags(blogPosts);
    assert.deepEqual(tags, [...tags].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)));
    assert.ok(tags.indexOf("Writing Tips") < tags.indexOf("dialogue"), "capitalised tags first");
    for (const word of ["dialogue", "plot", "writing"]) assert.ok(tags.includes(word), word);
    assert.ok(!tags.includes("description") || blogPosts.some((p) => `${p.title.en} ${p.description.en}`.toLowerCase().includes("description")));
    assert.equal(new Set(tags).size, tags.length);
    const dialogue = blogPosts.find((post) => post.slug === "how-to-write-realistic-dialogue")!;
    const chips = cardTags(dialogue, tags, "en");
    assert.ok(chips.length <= 2 && chips.every((tag) => `${dialogue.title.en} ${dialogue.description.en}`.toLowerCase().includes(tag.toLowerCase())));
    assert.equal(tagLabel("plot"), "Plot");
  });

  it("writes publication dates as calendar dates, whatever the reader's time zone", () => {
    const saved = process.env.TZ;
    try {
      for (const zone of ["America/Los_Angeles", "Pacific/Kiritimati", "UTC"]) {
        process.env.TZ = zone;
        assert.equal(formatBlogDate("2026-03-26", "en"), "March 26, 2026", zone);
        assert.equal(formatBlogDate("2026-01-01", "es"), "1 de enero de 2026", zone);
      }
    } finally {
      process.env.TZ = saved;
    }
    assert.equal(formatBlogDate("not a date", "en"), "not a date");
  });
});
