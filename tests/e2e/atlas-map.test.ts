// The atlas against the real backend, in one signed-in page: placing pins
// (position to three decimals, numbering), the scale bar at several zooms,
// panning with the space bar held, linking pins to locations, a location
// listed only for its own pins (their `note` kept on save, its co-edited
// description never written), and deleting a location only after asking.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { startShellStack, type ShellStack } from "./shell-support";
import { elementOf, insertElement, png, signedIn, type Signed, waitFor } from "./story-bible-entries-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let s: Signed;
const ids: Record<string, string> = {};

type Pin = { id: string; x: number; y: number; name: string; notes: string; locationId?: string; note?: string };
const pinsOf = async (id: string): Promise<Pin[]> => JSON.parse(String((await elementOf(s.account.client, id)).attributes.waypoints ?? "[]")) as Pin[];

before(async () => {
  stack = await startShellStack();
  ({ backend, site } = stack);
  s = await signedIn(stack.browser, backend, site.origin, "atlas-map", "/dashboard", 1440);
  const objectPath = `${s.account.id}/files/${Date.now()}-world.png`;
  const picture = png(400, 200, [30, 60, 90]);
  assert.equal((await s.account.client.storage.from("user-uploads").upload(objectPath, picture, { contentType: "image/png" })).error, null);
  const c = s.account.client;
  ids.harbor = await insertElement(c, s.projectId, "location", "Harbor", { region: "Coast" }, "<p>Salt and rope</p>");
  ids.oldTown = await insertElement(
    c,
    s.projectId,
    "location",
    "Old Town",
    { region: "Hills", waypoints: JSON.stringify([{ id: "lp1", x: 10.5, y: 20, note: "well" }]), keep: "me" },
    "<p>Shared text</p>",
  );
  ids.map = await insertElement(c, s.projectId, "map", "Wastes", { region: "North", map_url: objectPath, waypoints: "[]" });
});

after(() => stack?.stop());

describe("atlas", () => {
  it("places pins at three decimals, numbers them, scales with the zoom and pans with the space bar held", async () => {
    const { page } = s;
    await page.goto(`${site.origin}/dashboard/maps?id=${ids.map}`);
    const image = page.locator("[data-atlas-image]");
    await image.waitFor();
    await page.waitForFunction(() => (document.querySelector("[data-atlas-image]") as HTMLImageElement | null)?.complete === true);
    const box = (await image.boundingBox())!;
    // The browser hands the page whole pixels, so the stored point is the
    // click's pixel in per cent, kept to three decimals (the exact rounding of
    // 12.34567 % is the map view's unit test).
    await image.dispatchEvent("click", { clientX: box.x + box.width * 0.1234567, clientY: box.y + box.height / 2, button: 0 });
    const first = await waitFor(() => pinsOf(ids.map), (pins) => pins.length === 1, "the first pin to be stored");
    assert.equal(first[0].name, "Untitled Point 1");
    for (const [value, expected, size] of [[first[0].x, 12.34567, box.width], [first[0].y, 50, box.height]] as const) {
      assert.ok(Math.abs(value - expected) <= 100 / size, `${value} lies within a pixel of ${expected}`);
      assert.equal(Math.round(value * 1000) / 1000, value, `${value} has at most three decimals`);
    }

    const scale = page.locator("[data-atlas-scale]");
    const press = async (label: string, times: number) => {
      for (let i = 0; i < times; i++) await page.getByRole("button", { name: label, exact: true }).click();
    };
    const zooms: [string, number, string, string][] = [
      ["Zoom In", 4, "200%", "5.0 km"],
      ["Zoom Out", 6, "50%", "20.0 km"],
      ["Zoom Out", 1, "50%", "20.0 km"],
      ["Zoom In", 10, "300%", "3.3 km"],
    ];
    for (const [label, times, zoom, text] of zooms) {
      await press(label, times);
      assert.equal(await page.locator("[data-atlas-zoom]").textContent(), zoom, `${label} ×${times}`);
      assert.equal(await scale.textContent(), text);
    }
    await page.locator("[data-atlas-zoom]").click();
    assert.equal(await scale.textContent(), "10.0 km", "the zoom label resets zoom and pan");

    // Space held: a drag over the picture pans and places nothing.
    const layer = page.locator("[data-atlas-layer]");
    const before = await layer.getAttribute("style");
    const view = (await image.boundingBox())!;
    await page.mouse.move(view.x + view.width / 2, view.y + view.height / 2);
    await page.keyboard.down("Space");
    await page.mouse.down();
    await page.mouse.move(view.x + view.width / 2 + 60, view.y + view.height / 2 + 30, { steps: 5 });
    await page.mouse.up();
    const panned = await layer.getAttribute("style");
    await page.keyboard.up("Space");
    assert.notEqual(panned, before);
    assert.match(panned ?? "", /translate\(60px, 30px\)/);
    await page.waitForTimeout(1200);
    assert.equal((await pinsOf(ids.map)).length, 1, "no pin after a pan drag");
    assert.equal(await page.locator("[data-atlas-pin]").count(), 1);
  });

  it("linking renames only untitled pins; View in Encyclopedia opens the location page", async () => {
    const { page } = s;
    await page.locator("[data-atlas-zoom]").click();
    const image = page.locator("[data-atlas-image]");
    for (const [x, y] of [
      [0.3, 0.3],
      [0.5, 0.5],
      [0.7, 0.7],
    ]) {
      const box = (await image.boundingBox())!;
      await page.mouse.click(box.x + box.width * x, box.y + box.height * y);
    }
    const name = page.locator("[data-atlas-pin-editor] input").first();
    assert.equal(await name.inputValue(), "Untitled Point 4");
    await page.getByLabel("Link to Cast Location").selectOption({ label: "Harbor" });
    assert.equal(await name.inputValue(), "Harbor");
    await page.locator("[data-atlas-linked]").getByText("Coast").waitFor();

    await page.getByRole("button", { name: "Back to list" }).click();
    const firstRow = page.locator("[data-atlas-pin-row]").first();
    await firstRow.click();
    await name.fill("Gate");
    await page.getByLabel("Link to Cast Location").selectOption({ label: "Harbor" });
    assert.equal(await name.inputValue(), "Gate");
    const pins = await waitFor(() => pinsOf(ids.map), (p) => p.length === 4 && p[0].locationId === ids.harbor && p[3].locationId === ids.harbor, "the links to be stored");
    assert.deepEqual(pins.map((p) => p.name), ["Gate", "Untitled Point 2", "Untitled Point 3", "Harbor"]);
    assert.equal(pins[3].notes, "<p>Salt and rope</p>", "empty notes take the location's description");
    assert.equal(pins[0].notes, "<p>Salt and rope</p>");

    await page.getByRole("button", { name: "View in Encyclopedia" }).click();
    await page.waitForURL((url) => url.pathname === "/dashboard/locations" && url.searchParams.get("id") === ids.harbor);
  });

  it("a location with only its own pins keeps their note and its description; deleting it asks first", async () => {
    const { page } = s;
    await page.goto(`${site.origin}/dashboard/maps?id=${ids.oldTown}`);
    await page.locator("[data-atlas-no-image]").getByText("This map has no image yet.").waitFor();
    assert.deepEqual(await page.locator("[data-atlas-pin-row]").allTextContents(), ["Waypoint11,20"]);
    await page.getByPlaceholder("Realm or Area").fill("High Hills");
    await page.locator("[data-atlas-pin-row]").first().click();
    await page.locator("[data-atlas-pin-editor] input").first().fill("Well");
    const stored = await waitFor(
      () => elementOf(s.account.client, ids.oldTown),
      (e) => e.attributes.region === "High Hills" && String(e.attributes.waypoints).includes("Well"),
      "the region and the renamed pin to be stored",
    );
    assert.equal(stored.description, "<p>Shared text</p>", "the co-edited description is not written from the atlas");
    assert.equal(stored.attributes.keep, "me");
    const pins = JSON.parse(String(stored.attributes.waypoints)) as Pin[];
    assert.deepEqual({ id: pins[0].id, name: pins[0].name, note: pins[0].note, x: pins[0].x }, { id: "lp1", name: "Well", note: "well", x: 10.5 });

    await page.getByRole("button", { name: "Delete Entry" }).click();
    await page.locator("[data-confirm-question]").getByText('Delete "Old Town"?').waitFor();
    await page.getByRole("button", { name: "Cancel" }).click();
    await page.waitForTimeout(500);
    assert.equal((await s.account.client.from("world_elements").select("id").eq("id", ids.oldTown)).data?.length, 1, "cancelling keeps the location");
    await page.getByRole("button", { name: "Delete Entry" }).click();
    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await waitFor(async () => (await s.account.client.from("world_elements").select("id").eq("id", ids.oldTown)).data?.length, (n) => n === 0, "the location to be deleted");
  });
});
