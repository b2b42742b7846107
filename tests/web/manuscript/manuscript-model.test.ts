// Counts, drafts and the comparison that decides whether a chapter holds unsaved work.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { chapterDiffers, countCharacters, countWords, draftKey, parseDraft, sameChapterText } from "../../../web/manuscript/manuscript-model";

describe("live counts", () => {
  const cases = [
    { name: "one word paragraph", html: "<p>Hi</p>", words: 1, chars: 4 },
    { name: "empty", html: "", words: 0, chars: 0 },
    { name: "empty paragraph", html: "<p></p>", words: 0, chars: 2 },
    { name: "words across tags", html: "<p>one <strong>two</strong></p><p>three</p>", words: 3, chars: 18 },
    { name: "a tag joins nothing: it stands for a space", html: "<p>one</p>two", words: 2, chars: 8 },
    { name: "a < without a closing > is text", html: "a < b", words: 3, chars: 5 },
    { name: "a stray < swallows text up to the next >", html: "<p>a < b</p>", words: 1, chars: 4 },
    { name: "only < signs", html: "<<<", words: 1, chars: 3 },
    { name: "a tag ends at the first >", html: "<p title=\"a>b\">x</p>", words: 1, chars: 6 },
    { name: "Unicode spaces separate words", html: "a\u00a0b\u2003c\u3000d\ufeffe", words: 5, chars: 9 },
    { name: "a zero-width space does not", html: "a\u200bb", words: 1, chars: 3 },
    { name: "line ends and tabs", html: "a\r\n\tb\u2028c", words: 3, chars: 7 },
  ];
  for (const { name, html, words, chars } of cases) {
    it(name, () => {
      assert.equal(countWords(html), words);
      assert.equal(countCharacters(html), chars);
    });
  }
});

describe("drafts", () => {
  it("key", () => assert.equal(draftKey("abc"), "tovik-backup-ms-abc"));
  const cases: { name: string; raw: string | null; expected: ReturnType<typeof parseDraft> }[] = [
    { name: "missing", raw: null, expected: null },
    { name: "invalid JSON", raw: "{draft", expected: null },
    { name: "array", raw: "[1]", expected: null },
    { name: "text and title", raw: '{"draft":"<p>a</p>","title":"T"}', expected: { draft: "<p>a</p>", title: "T" } },
    { name: "wrong types ignored", raw: '{"draft":5,"title":"T"}', expected: { draft: undefined, title: "T" } },
  ];
  for (const { name, raw, expected } of cases) it(name, () => assert.deepEqual(parseDraft(raw), expected));
});

describe("text comparison", () => {
  it("a refreshed signed address of a storage image is not a change", () => {
    assert.ok(sameChapterText('<img src="https://a?t=1" data-storage-path="u/a.png">', '<img src="https://a?t=2" data-storage-path="u/a.png">'));
  });
  it("a changed outside image is a change", () => {
    assert.ok(!sameChapterText('<img src="https://a/1.png">', '<img src="https://a/2.png">'));
  });
  it("changed text is a change", () => assert.ok(!sameChapterText("<p>a</p>", "<p>b</p>")));

  // A new chapter is stored as "" while the editor writes an empty document
  // as "<p></p>"; comparing them raw made every untouched chapter "unsaved",
  // so leaving it saved "<p></p>" and a reload asked before leaving.
  const unsaved: { name: string; current: { text: string; title: string }; saved: { text: string; title: string }; differs: boolean }[] = [
    { name: "an untouched new chapter in the editor", current: { text: "<p></p>", title: "Chapter 2" }, saved: { text: "", title: "Chapter 2" }, differs: false },
    { name: "the other way round", current: { text: "", title: "T" }, saved: { text: "<p></p>", title: "T" }, differs: false },
    { name: "a typed space is text", current: { text: "<p> </p>", title: "T" }, saved: { text: "", title: "T" }, differs: true },
    { name: "one typed letter", current: { text: "<p>a</p>", title: "T" }, saved: { text: "", title: "T" }, differs: true },
    { name: "only the title changed", current: { text: "<p></p>", title: "New" }, saved: { text: "", title: "Old" }, differs: true },
    { name: "two empty paragraphs are an edit", current: { text: "<p></p><p></p>", title: "T" }, saved: { text: "", title: "T" }, differs: true },
  ];
  for (const { name, current, saved, differs } of unsaved) it(`unsaved work: ${name}`, () => assert.equal(chapterDiffers(current, saved), differs));
});
