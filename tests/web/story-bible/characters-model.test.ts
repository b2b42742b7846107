import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  backpackOf,
  characterAttributes,
  filterCharacters,
  nextVariantLabel,
  readCharacterDraft,
  sameCharacterDraft,
  stripTags,
} from "../../../web/story-bible/characters/character-model";
import { plainText } from "../../../web/entry-kit/attribute-codecs";

const hero = (attributes: Record<string, unknown>) => ({ name: "Ana", description: "<p>Bio</p>", attributes });

describe("character drafts", () => {
  it("reads list attributes leniently and never crashes on odd entries", () => {
    const cases: [unknown, number][] = [
      ['[{"id":"a","label":"Variant 1","imagePath":"p"}, 3, null, "x", [1], {"label":7}]', 2],
      ["[]", 0],
      [undefined, 0],
      ["{broken", 0],
      ['{"id":"a"}', 0],
    ];
    for (const [variants, count] of cases) {
      const draft = readCharacterDraft(hero({ variants, attached_lore: "not json" }));
      assert.equal(draft.variants.length, count, String(variants));
      assert.deepEqual(draft.attached_lore, []);
      for (const v of draft.variants) assert.equal(typeof v.label, "string");
    }
  });

  it("saves the lists as JSON text of arrays and keeps unknown keys and deleted lore ids", () => {
    const stored = { attached_lore: '["l1","gone"]', order_index: 4, role: 12, custom: { a: 1 } };
    const draft = readCharacterDraft(hero(stored));
    assert.equal(draft.attributes.role, "Supporting");
    const edited = { ...draft, attributes: { ...draft.attributes, summary: "<p>Hi</p>" } };
    const saved = characterAttributes({ ...stored, order_index: 5 }, edited);
    assert.equal(saved.attached_lore, '["l1","gone"]');
    assert.equal(saved.variants, "[]");
    assert.equal(saved.order_index, 5);
    assert.deepEqual(saved.custom, { a: 1 });
    assert.equal(saved.summary, "<p>Hi</p>");
    // Read back and saved again: still the text of the same array, never text of text.
    const again = characterAttributes(saved, readCharacterDraft(hero(saved)));
    assert.equal(again.attached_lore, '["l1","gone"]');
  });

  it("counts a change only in what the page edits, whatever the stored key order", () => {
    const a = readCharacterDraft(hero({ role: "Lead", zeta: 1, variants: '[{"id":"v","label":"L","imagePath":""}]' }));
    const b = readCharacterDraft(hero({ zeta: 2, variants: '[{"imagePath":"","label":"L","id":"v"}]', role: "Lead" }));
    assert.equal(sameCharacterDraft(a, b), true);
    assert.equal(sameCharacterDraft(a, { ...a, name: "Bo" }), false);
  });

  it("numbers new variants by count", () => {
    const three = [1, 2, 3].map((n) => ({ id: `v${n}`, label: `Variant ${n}`, imagePath: "" }));
    assert.equal(nextVariantLabel(three), "Variant 4");
    const afterRemove = [three[0], three[2]];
    assert.equal(nextVariantLabel([...afterRemove, { id: "v4", label: "Variant 4", imagePath: "" }]), "Variant 4");
  });
});

describe("character lists", () => {
  it("lists the items a character owns", () => {
    const elements = [
      { id: "i1", type: "item", attributes: { owner_id: "c1" } },
      { id: "i2", type: "item", attributes: { owner_id: "c2" } },
      { id: "i3", type: "item", attributes: { owner_id: "" } },
      { id: "l1", type: "lore", attributes: { owner_id: "c1" } },
    ];
    assert.deepEqual(backpackOf(elements, "c1").map((e) => e.id), ["i1"]);
  });

  it("filters by trimmed, case-blind name or description, and flattens html", () => {
    const chars = [
      { name: "Ana Maria", description: "" },
      { name: "Bo", description: "<p>friend of ANA</p>" },
      { name: "Cy", description: "" },
    ];
    assert.deepEqual(filterCharacters(chars, "  aNa ").map((c) => c.name), ["Ana Maria", "Bo"]);
    assert.equal(stripTags("<p>a</p><p>b</p>"), "ab");
    assert.equal(plainText("<p>a</p>\n<p>  b</p>"), "a b");
  });
});
