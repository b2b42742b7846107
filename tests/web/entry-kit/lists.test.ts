import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { joinCommaList, splitCommaList as readCommaList } from "../../../web/entry-kit/attribute-codecs";
import { addToCommaList, readJsonObjects as readJsonList, removeFromCommaList } from "../../../web/entry-kit/lists";
import { askToConfirm, deleteQuestion } from "../../../web/entry-kit/confirm";

describe("comma lists", () => {
  it("reads parts trimmed, without empty ones; anything but text is empty", () => {
    const cases: [unknown, string[]][] = [
      ["", []],
      ["a", ["a"]],
      [" a ,b,, ,c ", ["a", "b", "c"]],
      [",,,", []],
      [null, []],
      [["a", "b"], []],
      [42, []],
    ];
    for (const [input, expected] of cases) assert.deepEqual(readCommaList(input), expected, JSON.stringify(input));
  });

  it("adds once, trimmed, and ignores empty text", () => {
    const cases: [string, string, string][] = [
      ["", "word", "word"],
      ["a, b", " c ", "a, b, c"],
      ["a, b", "b", "a, b"],
      ["a,b", "   ", "a, b"],
      // The stored text is normalised whenever it is rewritten.
      [" a ,, b", "a", "a, b"],
    ];
    for (const [list, item, expected] of cases) assert.equal(addToCommaList(list, item), expected, `${list} + ${item}`);
  });

  it("removes by position and joins with a comma and a space", () => {
    assert.equal(removeFromCommaList("a, b, c", 2), "a, b");
    assert.equal(removeFromCommaList("a, b, c", 0), "b, c");
    assert.equal(removeFromCommaList("a", 0), "");
    assert.equal(removeFromCommaList("a, b", 5), "a, b");
    assert.equal(joinCommaList(["x", "y"]), "x, y");
  });
});

describe("JSON lists", () => {
  const titles = (value: unknown) => readJsonList(value, (item) => String(item.title ?? ""));
  it("reads only arrays; everything else is empty", () => {
    const empty: unknown[] = ["", "not json", "null", "{}", '{"title":"x"}', "42", '"[]"', null, undefined, 7, { title: "x" }];
    for (const value of empty) assert.deepEqual(titles(value), [], JSON.stringify(value));
  });

  it("drops entries that are not objects and keeps the order of the rest", () => {
    assert.deepEqual(titles('[1, "x", null, [], {"title":"A"}, true, {"title":"B"}]'), ["A", "B"]);
    assert.deepEqual(titles([{ title: "C" }, "d"]), ["C"]);
  });

  it("hands each object with its place to the reader", () => {
    assert.deepEqual(readJsonList('[{"a":1},2,{"a":3}]', (item, index) => `${item.a}@${index}`), ["1@0", "3@1"]);
  });
});

describe("confirming", () => {
  it("proceeds only on a yes; a failing dialog is a no", async () => {
    assert.equal(await askToConfirm("q", () => true), true);
    assert.equal(await askToConfirm("q", () => false), false);
    assert.equal(await askToConfirm("q", async () => true), true);
    assert.equal(
      await askToConfirm("q", () => {
        throw new Error("no dialog");
      }),
      false,
    );
    let asked = "";
    await askToConfirm(deleteQuestion("Dragons"), (question) => ((asked = question), false));
    assert.equal(asked, 'Delete "Dragons"?');
  });
});
