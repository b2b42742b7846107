import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorldElement } from "../../../web/foundation/data";
import {
  categoryCounts,
  categoryOf,
  entryUpdates,
  filterEntries,
  groupByLetter,
  groupKey,
  linkSeeAlso,
  linkedEntries,
  newEntryAttributes,
  readEntryAttributes,
  readEntryDraft,
  sameEntryDraft,
  seeAlsoCandidates,
  unlinkSeeAlso,
} from "../../../web/story-bible/encyclopedia/encyclopedia-model";

// Orders depend on the locale; these tests pin it.
const LOCALE = "en";

let counter = 0;
function entry(name: string, attributes: Record<string, unknown> = {}, id = `e${++counter}`): WorldElement {
  return { id, project_id: "p", type: "encyclopedia", name, description: "", attributes } as WorldElement;
}

describe("letter groups", () => {
  it("puts accented letters, digits, signs and empty names under #, lower case under its capital", () => {
    const cases: [string, string][] = [
      ["Éowyn", "#"],
      ["élan", "#"],
      ["Ølstad", "#"],
      ["42nd Legion", "#"],
      ["", "#"],
      ["  Spaced", "#"],
      ["¿Qué?", "#"],
      ["ßeta", "#"],
      ["apple", "A"],
      ["Zephyr", "Z"],
      ["q", "Q"],
    ];
    for (const [name, key] of cases) assert.equal(groupKey(name), key, JSON.stringify(name));
  });

  it("orders groups and the entries inside each with the locale's comparison", () => {
    const names = ["beta", "Éclair", "alpha", "Alpha Prime", "7 Seas", "", "Bravo", "able"];
    const groups = groupByLetter(names.map((name) => entry(name)), LOCALE);
    assert.deepEqual(
      groups.map((group) => [group.key, group.entries.map((e) => e.name)]),
      [
        ["#", ["", "7 Seas", "Éclair"]],
        ["A", ["able", "alpha", "Alpha Prime"]],
        ["B", ["beta", "Bravo"]],
      ],
    );
  });
});

describe("reading an entry", () => {
  it("gives missing, empty and non-text attributes their defaults and keeps unknown categories stored", () => {
    assert.deepEqual(readEntryAttributes(undefined), { category: "concept", aliases: "", tags: "", summary: "", pinned: "", see_also: "" });
    assert.deepEqual(readEntryAttributes({ category: "", tags: 5, pinned: "1", summary: "S" }), {
      category: "concept",
      aliases: "",
      tags: "",
      summary: "S",
      pinned: "1",
      see_also: "",
    });
    const odd = readEntryAttributes({ category: "Lore" });
    assert.equal(odd.category, "Lore");
    assert.equal(categoryOf(odd.category).label, "Concept");
    assert.equal(categoryOf(odd.category).color, "#a78bfa");
  });

  it("writes the six attributes over the stored ones and counts only real changes", () => {
    const stored = entry("Harbor", { category: "place", order_index: 3, extra: "kept" });
    const draft = readEntryDraft(stored);
    assert.ok(sameEntryDraft(draft, readEntryDraft(stored)), "opening changes nothing");
    const edited = { ...draft, attributes: { ...draft.attributes, tags: "sea" } };
    assert.ok(!sameEntryDraft(draft, edited));
    assert.deepEqual(entryUpdates(stored, edited).attributes, {
      category: "place",
      order_index: 3,
      extra: "kept",
      aliases: "",
      tags: "sea",
      summary: "",
      pinned: "",
      see_also: "",
    });
    assert.deepEqual(newEntryAttributes(), { category: "concept", aliases: "", tags: "" });
  });
});

describe("filtering and counting", () => {
  const entries = [
    entry("Port Royal", { category: "place", summary: "A harbor town" }),
    entry("Harbor Master", { category: "person" }),
    entry("Old Harbor", { category: "place" }),
    entry("Dunes", { category: "place", tags: "desert" }),
    entry("Mystery", { category: "Lore", aliases: "the harbor thing" }),
  ];

  it("lists only the category's entries that match the search in name, aliases, tags or summary", () => {
    const names = (filter: Parameters<typeof filterEntries>[1], search: string) => filterEntries(entries, filter, search).map((e) => e.name);
    assert.deepEqual(names("place", "harbor"), ["Port Royal", "Old Harbor"]);
    assert.deepEqual(names("place", "  DESERT "), ["Dunes"]);
    assert.deepEqual(names("all", "harbor"), ["Port Royal", "Harbor Master", "Old Harbor", "Mystery"]);
    assert.deepEqual(names("concept", ""), [], "an unknown stored category is not Concept for the filter");
    assert.deepEqual(names("person", "dunes"), []);
  });

  it("counts every entry under all and each category only by its exact value", () => {
    const counts = categoryCounts(entries);
    assert.equal(counts.all, 5);
    assert.equal(counts.place, 3);
    assert.equal(counts.person, 1);
    assert.equal(counts.concept, 0);
  });
});

describe("see also", () => {
  const a = entry("A", {}, "a");
  const b = entry("B", {}, "b");
  const c = entry("C", {}, "c");
  const all = [a, b, c];

  it("shows only targets that exist; the stored ids stay until the list is rewritten", () => {
    assert.deepEqual(linkedEntries("b, gone, c", all).map((e) => e.id), ["b", "c"]);
    assert.equal(linkSeeAlso("b, gone", all, "c"), "b, c");
    assert.equal(linkSeeAlso("b", all, "b"), "b");
    assert.equal(unlinkSeeAlso("gone, b, c", all, "b"), "c");
  });

  it("offers at most eight candidates, never the entry itself or one already linked", () => {
    const many = Array.from({ length: 12 }, (_, i) => entry(`Topic ${i}`, {}, `t${i}`));
    const offered = seeAlsoCandidates(many, "t0", ["t1"], " topic ");
    assert.deepEqual(offered.map((e) => e.id), ["t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"]);
    assert.deepEqual(seeAlsoCandidates(all, "a", [], "c").map((e) => e.id), ["c"]);
  });
});
