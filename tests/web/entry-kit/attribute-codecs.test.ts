import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { mergeAttributes, readIdList, readJsonList, readObjectList, readTextAttributes, splitCommaList } from "../../../web/entry-kit/attribute-codecs";

describe("list attributes", () => {
  it("reads JSON text of an array, an array, and nothing else", () => {
    const cases: [unknown, unknown[]][] = [
      ['["a","b"]', ["a", "b"]],
      [["x"], ["x"]],
      ["[]", []],
      ["", []],
      ["   ", []],
      [undefined, []],
      [null, []],
      ["{not json", []],
      ['{"a":1}', []],
      ['"[1]"', []],
      [42, []],
    ];
    for (const [input, expected] of cases) assert.deepEqual(readJsonList(input), expected, JSON.stringify(input));
  });

  it("keeps only ids, or only objects, of a mixed list", () => {
    const mixed = '["a", 3, null, {"id":"v"}, "b", [1], "c"]';
    assert.deepEqual(readIdList(mixed), ["a", "b", "c"]);
    assert.deepEqual(readObjectList(mixed), [{ id: "v" }]);
  });

  it("splits comma lists, trimming and dropping empty parts", () => {
    assert.deepEqual(splitCommaList(" a, b ,,c , "), ["a", "b", "c"]);
    assert.deepEqual(splitCommaList(undefined), []);
  });
});

describe("text attributes", () => {
  it("reads missing and non-text values as empty", () => {
    assert.deepEqual(readTextAttributes({ a: "x", b: 3, d: null }, ["a", "b", "c", "d"] as const), { a: "x", b: "", c: "", d: "" });
    assert.deepEqual(readTextAttributes(null, ["a"] as const), { a: "" });
  });

  it("writes values over the stored attributes and keeps every other key", () => {
    const stored = { weight: "2 kg", order_index: 3, rarity: "Rare" };
    assert.deepEqual(mergeAttributes(stored, { rarity: "", skipped: undefined }), { weight: "2 kg", order_index: 3, rarity: "" });
    assert.deepEqual(stored, { weight: "2 kg", order_index: 3, rarity: "Rare" });
    assert.deepEqual(mergeAttributes("garbage", { a: "1" }), { a: "1" });
  });
});
