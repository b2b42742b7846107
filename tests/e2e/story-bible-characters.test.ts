// The characters page against the real backend: creating and writing a
// character, the save pill, keys the page does not know, the portrait and
// variants through the media picker, the backpack, Escape inside a menu,
// pending edits when switching, and a viewer (of characters and items).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { Locator, Page } from "playwright-core";
import { asViewer, elementOf, fileStack, insertElement, libraryImage, signedIn, waitFor, watchWrites } from "./story-bible-entries-support";

const files = fileStack();

function section(page: Page, title: string) {
  return page.locator("[data-character-detail] section", { has: page.locator("h2", { hasText: new RegExp(`^${title}$`) }) });
}

/** Every state the page's pills show from now on (a script as text: the test's compiler must not touch it). */
const RECORD_PILLS = `(() => {
  const seen = [];
  window.__pillStates = seen;
  new MutationObserver(function () {
    for (const pill of document.querySelectorAll("[data-save-state]")) {
      const state = pill.getAttribute("data-save-state");
      if (seen[seen.length - 1] !== state) seen.push(state);
    }
  }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ["data-save-state"] });
})()`;

async function recordPillStates(page: Page): Promise<() => Promise<string[]>> {
  await page.evaluate(RECORD_PILLS);
  return () => page.evaluate("window.__pillStates") as Promise<string[]>;
}

describe("characters", () => {
  it("creates a character whose name and summary survive a reload, with unknown keys and lore kept", async () => {
    const { backend, site, browser } = files.stack;
    const s = await signedIn(browser, backend, site.origin, "chars-create", "/dashboard/characters");
    await s.page.getByRole("button", { name: "Add New Character" }).click();
    await s.page.waitForURL((url) => url.searchParams.get("id") !== null);
    const id = new URL(s.page.url()).searchParams.get("id")!;
    const detail = s.page.locator(`[data-character-detail="${id}"]`);
    await detail.waitFor();
    const lore = await insertElement(s.account.client, s.projectId, "lore", "Old Magic", {});
    // Keys the page does not know, written by someone else before the edit.
    const row = await elementOf(s.account.client, id);
    await s.account.client.from("world_elements").update({ attributes: { ...row.attributes, order_index: 9, mood: "grim", attached_lore: JSON.stringify(["gone-lore"]) } }).eq("id", id);
    await s.page.reload();
    await detail.waitFor();

    const pills = await recordPillStates(s.page);
    await detail.getByPlaceholder("Unnamed Character").fill("Ana Vey");
    await section(s.page, "Summary").locator(".ProseMirror").click();
    await s.page.keyboard.type("A reluctant heir.");
    await detail.getByRole("button", { name: "Attach Lore..." }).click();
    await s.page.locator(`[data-lore-row="${lore}"]`).click();
    await s.page.locator("[data-lore-picker-backdrop]").click();
    await s.page.waitForTimeout(1500);
    const saved = await waitFor(
      () => elementOf(s.account.client, id),
      (r) => r.name === "Ana Vey" && String(r.attributes.summary).includes("A reluctant heir.") && String(r.attributes.attached_lore).includes(lore),
      "the character to be saved",
    );
    await waitFor(pills, (states) => states.includes("saved"), "the pill to show Saved");
    const states = await pills();
    assert.ok(states.indexOf("saving") >= 0 && states.indexOf("saving") < states.lastIndexOf("saved"), states.join(","));
    assert.equal(saved.attributes.order_index, 9);
    assert.equal(saved.attributes.mood, "grim");
    assert.deepEqual(JSON.parse(saved.attributes.attached_lore as string), ["gone-lore", lore]);
    assert.equal(saved.attributes.variants, "[]");

    await s.page.reload();
    await detail.waitFor();
    assert.equal(await detail.getByPlaceholder("Unnamed Character").inputValue(), "Ana Vey");
    await section(s.page, "Summary").locator(".ProseMirror", { hasText: "A reluctant heir." }).waitFor();
    await s.context.close();
  });

  it("saves the portrait and numbers variants by count; the backpack opens its items", async () => {
    const { backend, site, browser } = files.stack;
    const s = await signedIn(browser, backend, site.origin, "chars-media", "/dashboard/characters");
    const variants = [1, 2, 3].map((n) => ({ id: `v${n}`, label: `Variant ${n}`, imagePath: "" }));
    const id = await insertElement(s.account.client, s.projectId, "character", "Mira", { variants: JSON.stringify([...variants, 5, "junk"]) });
    const item = await insertElement(s.account.client, s.projectId, "item", "Lantern", { owner_id: id });
    await insertElement(s.account.client, s.projectId, "item", "Not hers", { owner_id: "someone-else" });
    const image = await libraryImage(s.account, s.projectId, "portrait");
    await s.page.goto(`${site.origin}/dashboard/characters?id=${id}`);
    const detail = s.page.locator(`[data-character-detail="${id}"]`);
    await detail.waitFor();

    await detail.locator("[data-portrait-tile]").click();
    await s.page.locator(`[data-gallery-entry="${image}"]`).click();
    await waitFor(() => elementOf(s.account.client, id), (r) => r.attributes.image_path === image && r.attributes.image_updated_at !== "", "the portrait");
    await detail.locator("[data-portrait]").waitFor();

    await detail.getByRole("tab", { name: "Variants" }).click();
    assert.equal(await detail.locator("[data-variant]").count(), 3, "odd entries are skipped");
    const addVariant = async () => {
      await detail.getByRole("button", { name: "Add New Variant" }).click();
      await s.page.locator(`[data-gallery-entry="${image}"]`).click();
      await s.page.locator("[data-media-picker]").waitFor({ state: "detached" });
    };
    await addVariant();
    assert.equal(await detail.locator("[data-variant]").last().getByLabel("Variant label").inputValue(), "Variant 4");
    await detail.locator('[data-variant="v2"]').hover();
    await detail.locator('[data-variant="v2"]').getByRole("button", { name: "Remove variant" }).click();
    await addVariant();
    assert.equal(await detail.locator("[data-variant]").last().getByLabel("Variant label").inputValue(), "Variant 4");
    const stored = await waitFor(
      () => elementOf(s.account.client, id),
      (r) => (JSON.parse(String(r.attributes.variants)) as unknown[]).length === 4,
      "the variants",
    );
    const labels = (JSON.parse(String(stored.attributes.variants)) as { label: string }[]).map((v) => v.label);
    assert.deepEqual(labels, ["Variant 1", "Variant 3", "Variant 4", "Variant 4"]);

    await detail.getByRole("tab", { name: "Backpack" }).click();
    assert.equal(await detail.locator("[data-backpack-item]").count(), 1);
    await detail.locator(`[data-backpack-item="${item}"]`).click();
    await s.page.waitForURL((url) => url.pathname.startsWith("/dashboard/items") && url.searchParams.get("id") === item);
    await s.page.locator(`[data-item-detail="${item}"]`).waitFor();
    await s.context.close();
  });

  it("Escape in a mention menu keeps the character open; leaving and Alt+N keep what was typed", async () => {
    const { backend, site, browser } = files.stack;
    const s = await signedIn(browser, backend, site.origin, "chars-keys", "/dashboard/characters");
    const id = await insertElement(s.account.client, s.projectId, "character", "Ilse", {});
    await s.page.goto(`${site.origin}/dashboard/characters?id=${id}`);
    const detail = s.page.locator(`[data-character-detail="${id}"]`);
    await detail.waitFor();

    await section(s.page, "Notes").locator(".ProseMirror").click();
    await s.page.keyboard.type("@");
    await s.page.locator("[data-mention-menu]").waitFor();
    await s.page.keyboard.press("Escape");
    await s.page.locator("[data-mention-menu]").waitFor({ state: "detached" });
    assert.equal(await detail.count(), 1, "the character stays open");

    // Typed just before leaving: saved anyway.
    await detail.getByPlaceholder("Unnamed Character").fill("Ilse Marr");
    await s.page.keyboard.press("Escape");
    await s.page.locator("[data-characters-list]").waitFor();
    await waitFor(() => elementOf(s.account.client, id), (r) => r.name === "Ilse Marr", "the name typed before Escape");

    await s.page.locator(`[data-character-card="${id}"]`).click();
    await detail.waitFor();
    await detail.getByPlaceholder("Unnamed Character").fill("Ilse Marrow");
    await s.page.keyboard.press("Alt+N");
    await s.page.waitForURL((url) => url.searchParams.get("id") !== id);
    await waitFor(() => elementOf(s.account.client, id), (r) => r.name === "Ilse Marrow", "the name typed before Alt+N");
    await s.context.close();
  });

  it("draws only the cards in view of a long cast, and the keyboard still reaches every card", async () => {
    const { backend, site, browser } = files.stack;
    const s = await signedIn(browser, backend, site.origin, "chars-window", "/dashboard/characters");
    const COUNT = 150;
    const rows = Array.from({ length: COUNT }, (_, i) => ({
      project_id: s.projectId,
      type: "character",
      name: `Keeper ${String(i + 1).padStart(3, "0")}`,
      description: "",
      attributes: { summary: "<p>Keeps the gate.</p>" },
    }));
    const inserted = await s.account.client.from("world_elements").insert(rows);
    if (inserted.error) throw inserted.error;
    await s.page.reload();
    // The workspace opens its first character; Escape shows the list.
    await s.page.locator("[data-character-detail]").waitFor();
    await s.page.keyboard.press("Escape");
    const list = s.page.locator("[data-characters-list]");
    await list.waitFor();
    const canvas = list.getByRole("list", { name: "Characters" });
    assert.equal(await canvas.getAttribute("data-row-count"), String(COUNT));
    const drawn = await list.locator("[data-character-card]").count();
    assert.ok(drawn > 0 && drawn < COUNT / 2, `${drawn} cards drawn`);

    /** The place in the list of the focused card, and its id. */
    const focused = () =>
      s.page.evaluate(`(() => {
        const card = document.activeElement.closest("[data-character-card]");
        return card ? [card.closest("[role=listitem]").getAttribute("aria-posinset"), card.getAttribute("data-character-card")] : null;
      })()`) as Promise<[string, string] | null>;
    await list.locator("[data-character-card]").first().focus();
    const steps: [string, string][] = [
      ["End", String(COUNT)],
      ["ArrowUp", String(COUNT - 1)],
      ["Tab", String(COUNT)],
      ["Home", "1"],
      ["ArrowDown", "2"],
      ["PageDown", ""],
    ];
    for (const [key, place] of steps) {
      await s.page.keyboard.press(key);
      const at = await focused();
      assert.ok(at !== null, `a card keeps the focus after ${key}`);
      if (place) assert.equal(at[0], place, key);
      else assert.ok(Number(at[0]) > 3, `${key} moves a screen down`);
    }
    // The card reached by the keyboard opens with Enter.
    await s.page.keyboard.press("End");
    const [, last] = (await focused())!;
    await s.page.keyboard.press("Enter");
    await s.page.locator(`[data-character-detail="${last}"]`).waitFor();
    await s.page.keyboard.press("Escape");

    // Searching draws the matches, however far down the list they were.
    await list.getByPlaceholder("Search characters…").fill(" keeper 150 ");
    await waitFor(() => canvas.getAttribute("data-row-count"), (n) => n === "1", "one match");
    assert.equal(await list.locator("[data-character-card] [data-character-name]").textContent(), "Keeper 150");
    await s.context.close();
  });

  // One viewer of a shared project visits the character and the item pages in one session.
  it("gives a viewer read-only character and item pages and sends nothing", async () => {
    const { backend, site, browser } = files.stack;
    const cases = [
      {
        path: "/dashboard/characters",
        kind: "character",
        name: "Oren",
        attributes: { variants: '[{"id":"a","label":"Young","imagePath":""}]' },
        detail: "data-character-detail",
        add: "Add New Character",
        field: "Unnamed Character",
        more: async (page: Page, detail: Locator) => {
          await detail.getByText("View Only").waitFor();
          await section(page, "Summary").locator('.ProseMirror[contenteditable="false"]').waitFor();
          await page.keyboard.press("Alt+N");
          await detail.getByRole("tab", { name: "Variants" }).click();
          assert.equal(await detail.getByRole("button", { name: "Add New Variant" }).count(), 0);
          assert.equal(await detail.getByLabel("Variant label").getAttribute("readonly"), "");
        },
      },
      {
        path: "/dashboard/items",
        kind: "item",
        name: "Crown",
        attributes: { rarity: "Epic" },
        detail: "data-item-detail",
        add: "Add Item",
        field: "Ex: The Master Sword",
        more: async (_page: Page, detail: Locator) => assert.equal(await detail.getByRole("button", { name: "Delete" }).count(), 0),
      },
    ];
    const ids: string[] = [];
    const v = await asViewer(
      browser,
      backend,
      site.origin,
      "entries-viewer",
      async (owner, projectId) => {
        for (const c of cases) ids.push(await insertElement(owner.client, projectId, c.kind, c.name, c.attributes));
      },
      "/dashboard/characters",
    );
    const writes = watchWrites(v.page);
    for (const [i, c] of cases.entries()) {
      await v.page.goto(`${site.origin}${c.path}?id=${ids[i]}`);
      const detail = v.page.locator(`[${c.detail}="${ids[i]}"]`);
      await detail.waitFor();
      assert.equal(await v.page.getByRole("button", { name: c.add }).count(), 0, c.kind);
      assert.equal(await detail.getByPlaceholder(c.field).isDisabled(), true, c.kind);
      await c.more(v.page, detail);
    }
    await v.page.waitForTimeout(1800);
    assert.equal(writes.count(), 0);
    await v.context.close();
  });
});
