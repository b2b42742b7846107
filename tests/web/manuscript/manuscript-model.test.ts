// Counts, drafts, text comparison and the one-at-a-time chapter save queue.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { ChapterSaver, countCharacters, countWords, draftKey, parseDraft, sameChapterText, type ChapterSave } from "../../../web/editor/manuscript-model";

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
});

function deferred() {
  let resolve!: () => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("chapter save queue", () => {
  it("runs one save at a time and saves only the latest text queued behind it", async () => {
    const calls: ChapterSave[] = [];
    const gates: ReturnType<typeof deferred>[] = [];
    const saver = new ChapterSaver((entry) => {
      calls.push(entry);
      const gate = deferred();
      gates.push(gate);
      return gate.promise;
    });
    saver.request({ id: "a", text: "1", title: "" });
    saver.request({ id: "a", text: "2", title: "" });
    saver.request({ id: "b", text: "x", title: "" });
    saver.request({ id: "a", text: "3", title: "" });
    await tick();
    assert.deepEqual(calls.map((c) => c.text), ["1"]);
    gates[0].resolve();
    await tick();
    await tick();
    assert.deepEqual(calls.map((c) => `${c.id}${c.text}`), ["a1", "a3"]);
    gates[1].resolve();
    await tick();
    await tick();
    assert.deepEqual(calls.map((c) => `${c.id}${c.text}`), ["a1", "a3", "bx"]);
    gates[2].resolve();
  });

  it("retries a failed save until it succeeds, keeping a newer text if one arrived", async () => {
    const calls: string[] = [];
    let failures = 2;
    const failed: string[] = [];
    const saver = new ChapterSaver(
      async (entry) => {
        calls.push(entry.text);
        if (failures-- > 0) throw new Error("offline");
      },
      { onFailure: (_entry, error) => failed.push((error as Error).message) },
      5,
    );
    saver.request({ id: "a", text: "1", title: "" });
    await tick();
    saver.request({ id: "a", text: "2", title: "" });
    await new Promise((resolve) => setTimeout(resolve, 60));
    assert.deepEqual(calls, ["1", "2", "2"]);
    assert.deepEqual(failed, ["offline", "offline"]);
    assert.equal(saver.busy, false);
    assert.equal(saver.pending("a"), undefined);
  });
});
