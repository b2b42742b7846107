// The items page against the real backend: creating and editing an item,
// keys the page does not edit, the owner and lore links, the widths at which
// an item opens by itself and addresses of other kinds.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { elementOf, fileStack, insertElement, signedIn, waitFor, watchWrites } from "./story-bible-entries-support";

// A viewer of items is among the cases of the characters file's viewer table.
const files = fileStack();

describe("items", () => {
  it("creates an item, shows Common, keeps untouched keys, one save at a time, and links owner and lore", async () => {
    const { backend, site, browser } = files.stack;
    const s = await signedIn(browser, backend, site.origin, "items-edit", "/dashboard/items");
    const hero = await insertElement(s.account.client, s.projectId, "character", "Hero", {});
    const lore = await insertElement(s.account.client, s.projectId, "lore", "Old Magic", {});
    const sword = await insertElement(s.account.client, s.projectId, "item", "Sword", {
      weight: "3 kg",
      materials: "steel",
      effects: "burn",
      order_index: 7,
      attached_lore: '["deleted-lore"]',
    });
    await s.page.goto(`${site.origin}/dashboard/items?id=${sword}`);
    const detail = s.page.locator(`[data-item-detail="${sword}"]`);
    await detail.waitFor();
    assert.match(await s.page.locator(`[data-item-row="${sword}"] [data-item-rarity]`).textContent() ?? "", /^Common$/);
    assert.equal(await detail.getByLabel("Rarity").inputValue(), "Common");

    // Steady typing: saves never overlap and the field is never reset by a save's echo.
    const writes = watchWrites(s.page);
    const name = detail.getByPlaceholder("Ex: The Master Sword");
    await name.fill("");
    const typed = "Sword of the Northern Kings";
    for (const letter of typed) {
      await name.press(letter === " " ? "Space" : letter);
      await s.page.waitForTimeout(120);
    }
    assert.equal(await name.inputValue(), typed);
    await detail.getByLabel("Owner").selectOption(hero);
    await detail.getByRole("button", { name: "Attach Lore..." }).click();
    await s.page.locator(`[data-lore-row="${lore}"]`).click();
    await s.page.locator("[data-lore-picker-backdrop]").click();
    const saved = await waitFor(
      () => elementOf(s.account.client, sword),
      (row) => row.name === typed && row.attributes.owner_id === hero && String(row.attributes.attached_lore).includes(lore),
      "the edits to land",
    );
    assert.ok(writes.count() >= 1);
    assert.equal(writes.mostInFlight(), 1, "one save in flight at a time");
    assert.deepEqual(JSON.parse(saved.attributes.attached_lore as string), ["deleted-lore", lore]);
    assert.equal(saved.attributes.weight, "3 kg");
    assert.equal(saved.attributes.materials, "steel");
    assert.equal(saved.attributes.effects, "burn");
    assert.equal(saved.attributes.order_index, 7);
    assert.equal(saved.attributes.rarity, "");

    // "Unassigned" clears the owner.
    await detail.getByLabel("Owner").selectOption("");
    await waitFor(() => elementOf(s.account.client, sword), (row) => row.attributes.owner_id === "", "owner cleared");

    // A new item opens at once.
    await s.page.getByRole("button", { name: "Add Item" }).last().click();
    await s.page.waitForURL((url) => url.searchParams.get("id") !== null && url.searchParams.get("id") !== sword);
    const created = new URL(s.page.url()).searchParams.get("id")!;
    await s.page.locator(`[data-item-detail="${created}"]`).waitFor();
    await s.context.close();
  });

  it("opens the first item by itself above 768 px, shows the list at 700 px, and never edits another kind", async () => {
    const { backend, site, browser } = files.stack;
    const wide = await signedIn(browser, backend, site.origin, "items-wide", "/dashboard/items", 800);
    const first = await insertElement(wide.account.client, wide.projectId, "item", "Lamp", {});
    const character = await insertElement(wide.account.client, wide.projectId, "character", "Not an item", {});
    await wide.page.goto(`${site.origin}/dashboard/items`);
    await wide.page.locator(`[data-item-detail="${first}"]`).waitFor();
    assert.equal(await wide.page.locator("[data-items-list]").isVisible(), false);
    await wide.page.getByRole("button", { name: "Back", exact: true }).click();
    await wide.page.locator(`[data-item-detail="${first}"]`).waitFor();
    assert.equal(new URL(wide.page.url()).searchParams.get("id"), null);

    const writes = watchWrites(wide.page);
    await wide.page.goto(`${site.origin}/dashboard/items?id=${character}`);
    await wide.page.locator(`[data-item-detail="${first}"]`).waitFor();
    assert.equal(await wide.page.locator(`[data-item-detail="${character}"]`).count(), 0);
    await wide.page.waitForTimeout(1200);
    assert.equal(writes.count(), 0);
    assert.equal((await elementOf(wide.account.client, character)).name, "Not an item");
    await wide.context.close();

    const narrow = await signedIn(browser, backend, site.origin, "items-narrow", "/dashboard/items", 700);
    const lamp = await insertElement(narrow.account.client, narrow.projectId, "item", "Lamp", {});
    await narrow.page.goto(`${site.origin}/dashboard/items?id=${lamp}`);
    await narrow.page.locator(`[data-item-detail="${lamp}"]`).waitFor();
    await narrow.page.getByRole("button", { name: "Back", exact: true }).click();
    await narrow.page.locator(`[data-item-row="${lamp}"]`).waitFor();
    assert.equal(await narrow.page.locator("[data-item-detail]").count(), 0);
    await narrow.context.close();
  });
});
