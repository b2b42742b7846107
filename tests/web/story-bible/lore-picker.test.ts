import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { attachedEntries, detach, loreEntries, matchingEntries, toggleAttached } from "../../../web/story-bible/lore-picker/lore-picker-model";

const elements = [
  { id: "l1", name: "Old Magic", type: "lore" },
  { id: "c1", name: "Hero", type: "character" },
  { id: "l2", name: "Magic Rules", type: "lore" },
  { id: "l3", name: "", type: "lore" },
];

describe("lore attach picker", () => {
  it("offers lore only and shows chips for attached entries that exist, in workspace order", () => {
    const lore = loreEntries(elements);
    assert.deepEqual(lore.map((e) => e.id), ["l1", "l2", "l3"]);
    assert.deepEqual(attachedEntries(lore, ["l2", "gone", "l1"]).map((e) => e.id), ["l1", "l2"]);
  });

  it("matches the search text as typed, blanks included", () => {
    const lore = loreEntries(elements);
    const cases: [string, string[]][] = [
      ["   ", ["l1", "l2", "l3"]],
      ["MAGIC", ["l1", "l2"]],
      [" magic", ["l1"]],
      ["zzz", []],
    ];
    for (const [search, ids] of cases) assert.deepEqual(matchingEntries(lore, search).map((e) => e.id), ids, JSON.stringify(search));
  });

  it("attaches at the end, detaches on the second choice and keeps ids of deleted entries", () => {
    const attached = ["gone", "l1"];
    assert.deepEqual(toggleAttached(attached, "l2"), ["gone", "l1", "l2"]);
    assert.deepEqual(toggleAttached(toggleAttached(attached, "l2"), "l2"), ["gone", "l1"]);
    assert.deepEqual(detach(attached, "l1"), ["gone"]);
  });
});
