import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { coverSource, filterItems, itemUpdates, rarityLabel, readItemDraft, sameItemDraft } from "../../../web/story-bible/items/item-model";

const stored = {
  name: "Sword",
  description: "<p>Sharp</p>",
  attributes: { category: "Weapon", weight: "3 kg", materials: "steel", effects: "burn", order_index: 2, value: 5 },
};

describe("item drafts", () => {
  it("reads every attribute as text and a missing rarity as Common", () => {
    const draft = readItemDraft(stored);
    assert.equal(draft.attributes.value, "");
    assert.equal(draft.attributes.rarity, "");
    assert.equal(rarityLabel(draft.attributes.rarity), "Common");
    assert.equal(rarityLabel("Epic"), "Epic");
  });

  it("saves the nine attributes over the stored ones, keeping the rest and the untouched texts", () => {
    const draft = readItemDraft(stored);
    const edited = { ...draft, name: "Blade", attributes: { ...draft.attributes, owner_id: "c1" } };
    assert.equal(sameItemDraft(draft, readItemDraft(stored)), true);
    assert.equal(sameItemDraft(draft, edited), false);
    const { attributes } = itemUpdates(stored.attributes, edited);
    assert.equal(attributes.weight, "3 kg");
    assert.equal(attributes.materials, "steel");
    assert.equal(attributes.effects, "burn");
    assert.equal(attributes.order_index, 2);
    assert.equal(attributes.owner_id, "c1");
    assert.equal(attributes.rarity, "");
    for (const key of ["category", "rarity", "value", "owner_id", "item_image_url", "attached_lore", "weight", "materials", "effects"]) {
      assert.equal(typeof attributes[key], "string", key);
    }
  });

  it("filters by trimmed, case-blind name or description", () => {
    const items = [
      { name: "Master Sword", description: "" },
      { name: "Shield", description: "<p>Of the MASTER</p>" },
      { name: "Rope", description: "" },
    ];
    assert.deepEqual(filterItems(items, "  master ").map((i) => i.name), ["Master Sword", "Shield"]);
    assert.equal(filterItems(items, "   ").length, 3);
  });

  it("shows absolute and data addresses unchanged and signs storage paths", () => {
    assert.deepEqual(coverSource(""), { kind: "none" });
    assert.deepEqual(coverSource("https://x/y.png"), { kind: "direct", url: "https://x/y.png" });
    assert.deepEqual(coverSource("data:image/png;base64,AA"), { kind: "direct", url: "data:image/png;base64,AA" });
    assert.deepEqual(coverSource("u/p/file.png"), { kind: "storage", path: "u/p/file.png" });
  });
});
