// The locations page against the real backend: pins placed in per cent of
// the map frame and drawn in place at any zoom, notes of the page's own and
// of atlas entries, removing the map, linking atlas points, the pin sheet
// of narrow windows, a delete that is declined, and saves that send only
// what changed.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Locator } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { startShellStack, type ShellStack } from "./shell-support";
import { elementOf, insertElement, libraryImage, signedIn, waitFor } from "./story-bible-entries-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

type Pin = Record<string, unknown> & { id: string; x: number; y: number };

function pinsOf(row: { attributes: Record<string, unknown> }): Pin[] {
  try {
    const list = JSON.parse(String(row.attributes.waypoints));
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

/** Moves a slider the way a user's drag does: its value set, then an input event. */
async function slide(slider: Locator, value: number): Promise<void> {
  await slider.evaluate((element, next) => {
    const input = element as HTMLInputElement;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input, String(next));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, value);
}

describe("locations", () => {
  it("pins, notes, zoom, removing the map, atlas linking, the narrow sheet, a declined delete and changed-only saves", async () => {
    const s = await signedIn(browser, backend, site.origin, "locations-map", "/dashboard", 1280);
    const mapPath = await libraryImage(s.account, s.projectId, "coast");
    const atlasEntry = { id: "atl", x: 20, y: 30, name: "Gate", notes: "<p>old</p>", icon_type: "castle", locationId: "" };
    const harbor = await insertElement(s.account.client, s.projectId, "location", "Harbor", {
      category: "Place",
      region: "North",
      map_image_url: mapPath,
      waypoints: JSON.stringify([atlasEntry]),
      order_index: 3,
    });
    const northMap = await insertElement(s.account.client, s.projectId, "map", "Northern Map", {
      map_url: "",
      waypoints: JSON.stringify([{ id: "p1", x: 40.4, y: 60.6, name: "Untitled Point 1", notes: "" }]),
    });
    const patches: string[] = [];
    s.page.on("request", (request) => {
      if (request.url().includes("/rest/v1/world_elements") && request.method() === "PATCH") patches.push(request.postData() ?? "");
    });
    await s.page.goto(`${site.origin}/dashboard/locations?id=${harbor}`);
    const detail = s.page.locator(`[data-location-detail="${harbor}"]`);
    const frame = detail.locator("[data-map-frame]");
    await detail.locator("[data-map-image]").waitFor();
    await s.page.waitForTimeout(1700);
    assert.equal(patches.length, 0, "opening writes nothing");

    // A click in the middle of the frame (the view given 800 px: a frame of 800 × 450).
    await detail.locator("[data-map-view]").evaluate((view) => {
      (view as HTMLElement).style.width = "800px";
    });
    await frame.scrollIntoViewIfNeeded();
    const box = (await frame.boundingBox())!;
    await s.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const placed = await waitFor(() => elementOf(s.account.client, harbor), (row) => pinsOf(row).length === 2, "the new pin");
    const pin = pinsOf(placed)[1];
    // The browser reports the pointer on whole pixels while the frame may sit
    // on a fraction of one, so the middle is 50 to within one pixel (the
    // arithmetic itself is pinned by the model's unit test).
    assert.ok(Math.abs(pin.x - 50) < 0.2 && Math.abs(pin.y - 50) < 0.25, `${pin.x}, ${pin.y}`);
    assert.equal(pin.note, "New Waypoint");
    assert.deepEqual(pinsOf(placed)[0], atlasEntry, "the atlas entry is written back as it was");
    const note = detail.locator('[data-pin-editor="card"] [data-pin-note]');
    await note.fill("Old well");
    await waitFor(() => elementOf(s.account.client, harbor), (row) => pinsOf(row)[1]?.note === "Old well", "the pin's note");

    // At zoom 2 the same pin stands in the middle of the twice-as-wide frame.
    await slide(detail.getByRole("slider", { name: "Zoom Map" }), 2);
    await waitFor(async () => (await frame.boundingBox())!.width, (width) => Math.abs(width - 2 * box.width) < 1, "the frame to widen");
    const wide = (await frame.boundingBox())!;
    const drawn = (await detail.locator(`[data-map-pin="${pin.id}"]`).boundingBox())!;
    assert.ok(Math.abs(drawn.x + drawn.width / 2 - (wide.x + wide.width / 2)) < 1, "drawn at the middle across");
    assert.ok(Math.abs(drawn.y + drawn.height / 2 - (wide.y + wide.height / 2)) < 1, "drawn at the middle down");
    assert.equal(await detail.locator("[data-zoom-label]").textContent(), "Zoom Map (2.0x)");
    await slide(detail.getByRole("slider", { name: "Zoom Map" }), 1);

    // The atlas entry's note is added beside its own fields.
    await detail.locator('[data-map-pin="atl"]').click();
    await note.fill("Guarded");
    await waitFor(() => elementOf(s.account.client, harbor), (row) => pinsOf(row)[0]?.note === "Guarded", "the atlas entry's note");
    assert.deepEqual(pinsOf(await elementOf(s.account.client, harbor))[0], { ...atlasEntry, note: "Guarded" });

    // Narrow windows edit a pin in a bottom sheet.
    await s.page.setViewportSize({ width: 700, height: 900 });
    await detail.locator('[data-pin-editor="sheet"] [data-pin-note]').waitFor();
    await s.page.getByRole("button", { name: "Cancel" }).click();
    assert.equal(await s.page.locator("[data-pin-editor]").count(), 0);
    await s.page.setViewportSize({ width: 1280, height: 900 });

    // "Remove Map" keeps the pins.
    await detail.getByRole("button", { name: "Remove Map" }).click();
    const removed = await waitFor(() => elementOf(s.account.client, harbor), (row) => row.attributes.map_image_url === "", "the map to be removed");
    assert.equal(pinsOf(removed).length, 2);
    assert.equal(removed.attributes.order_index, 3);

    // Linking and unlinking an atlas point.
    await detail.getByLabel("Link Location to an existing Map Point:").selectOption({ label: "Northern Map - Untitled Point 1 (40%, 61%)" });
    const linked = await waitFor(() => elementOf(s.account.client, northMap), (row) => pinsOf(row)[0]?.locationId === harbor, "the point to be linked");
    assert.equal(pinsOf(linked)[0].name, "Harbor");
    assert.equal(pinsOf(linked)[0].notes, "", "fields the page does not edit are kept");
    await detail.locator('[data-linked-point="p1"]').getByText("Map: Northern Map (40%, 61%)").waitFor();
    await detail.getByRole("button", { name: "Unlink" }).click();
    await waitFor(() => elementOf(s.account.client, northMap), (row) => pinsOf(row)[0]?.locationId === "", "the point to be unlinked");

    // A description edit sends only the description (beside the shared
    // document's own state writes of the co-edited description).
    patches.length = 0;
    await detail.locator(".ProseMirror").click();
    await s.page.keyboard.type("Salt air.");
    await waitFor(() => elementOf(s.account.client, harbor), (row) => row.description.includes("Salt air."), "the description");
    const bodies = patches.map((body) => Object.keys(JSON.parse(body)).sort().join(",")).filter((keys) => keys !== "document_state");
    assert.deepEqual([...new Set(bodies)], ["description,updated_at"]);

    // Declining "Delete this entry?" deletes nothing.
    const deletes: string[] = [];
    s.page.on("request", (request) => {
      if (request.url().includes("/rest/v1/world_elements") && request.method() === "DELETE") deletes.push(request.url());
    });
    s.page.once("dialog", (dialog) => {
      assert.equal(dialog.message(), "Delete this entry?");
      void dialog.dismiss();
    });
    await detail.getByRole("button", { name: "Delete" }).click();
    await s.page.waitForTimeout(500);
    assert.equal(deletes.length, 0);
    assert.equal((await elementOf(s.account.client, harbor)).name, "Harbor");
    await s.context.close();
  });
});
