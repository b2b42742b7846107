// The lore page against the real backend: a diagram that is only opened is
// never written, the toolbar's nodes, the connection rules, labels and
// image addresses that survive a reload, and auto-open that leaves Back
// usable.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { startShellStack, type ShellStack } from "./shell-support";
import { elementOf, insertElement, signedIn, waitFor, watchWrites } from "./story-bible-entries-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

interface StoredDiagram {
  nodes: { id: string; type: string; position: { x: number; y: number }; data: { label?: string; imageUrl?: string } }[];
  edges: { id: string; source: string; target: string }[];
}

function diagramOf(stored: { attributes: Record<string, unknown> }): StoredDiagram | null {
  try {
    return JSON.parse(String(stored.attributes.diagram_data)) as StoredDiagram;
  } catch {
    return null;
  }
}

async function dragConnection(page: Page, from: string, to: string, targetHandle = true): Promise<void> {
  // The pointer only reaches what is on screen.
  await page.locator("[data-lore-diagram]").scrollIntoViewIfNeeded();
  const source = (await page.locator(`.react-flow__node[data-id="${from}"] .react-flow__handle.source`).boundingBox())!;
  const target = targetHandle
    ? (await page.locator(`.react-flow__node[data-id="${to}"] .react-flow__handle.target`).boundingBox())!
    : (await page.locator(`.react-flow__node[data-id="${to}"]`).boundingBox())!;
  await page.mouse.move(source.x + source.width / 2, source.y + source.height / 2);
  await page.mouse.down();
  await page.mouse.move(target.x + target.width / 2, target.y + (targetHandle ? target.height / 2 : 2), { steps: 15 });
  await page.mouse.up();
}

const node = (id: string, type: string, label: string, x: number, y: number) => ({ id, type, position: { x, y }, data: { label } });

describe("lore diagrams", () => {
  it("writes nothing for looking, stores toolbar nodes, one edge per pair, no line into a Source, and labels and image addresses", async () => {
    const s = await signedIn(browser, backend, site.origin, "lore-diagram", "/dashboard", 1440);
    const diagram = { nodes: [node("s", "input", "Sun", 0, 0), node("c", "default", "Heat", 0, 220), node("o", "output", "Drought", 0, 440)], edges: [] };
    const runes = await insertElement(s.account.client, s.projectId, "lore", "Runes", { category: "Magic", diagram_data: JSON.stringify(diagram), order_index: 4 });
    const empty = await insertElement(s.account.client, s.projectId, "lore", "Blank", { category: "Lore" });
    const writes = watchWrites(s.page);

    // Opening, looking at and closing both entries sends nothing.
    await s.page.goto(`${site.origin}/dashboard/lore?id=${runes}`);
    await s.page.locator('.react-flow__node[data-id="o"]').waitFor();
    await s.page.locator('.react-flow__node[data-id="c"]').click();
    await s.page.locator(`[data-entry-row="${empty}"]`).click();
    await s.page.locator(`[data-lore-detail="${empty}"] [data-lore-diagram]`).waitFor();
    await s.page.waitForTimeout(1600);
    assert.equal(writes.count(), 0, "opening, selecting and switching write nothing");

    // "Concept" on the empty diagram.
    await s.page.getByRole("button", { name: "Add Concept Node" }).click();
    const added = diagramOf(await waitFor(() => elementOf(s.account.client, empty), (row) => (diagramOf(row)?.nodes.length ?? 0) === 1, "the new node"))!;
    assert.equal(added.nodes[0].type, "default");
    assert.equal(added.nodes[0].data.label, "New default");
    assert.match(added.nodes[0].id, /^node_\d+$/);
    for (const value of [added.nodes[0].position.x, added.nodes[0].position.y]) assert.ok(value >= 100 && value <= 300, String(value));
    assert.ok(!JSON.stringify(added).match(/measured|selected|dragging/), "no display fields are stored");

    // Connections on the first entry: a duplicate is ignored, nothing enters a Source, nothing leaves an Outcome.
    await s.page.locator(`[data-entry-row="${runes}"]`).click();
    await s.page.locator('.react-flow__node[data-id="c"]').waitFor();
    await dragConnection(s.page, "s", "c");
    await waitFor(() => elementOf(s.account.client, runes), (row) => diagramOf(row)?.edges.length === 1, "the first edge");
    await dragConnection(s.page, "s", "c");
    await dragConnection(s.page, "c", "s", false);
    assert.equal(await s.page.locator('.react-flow__node[data-id="o"] .react-flow__handle.source').count(), 0, "an Outcome has no outgoing point");
    assert.equal(await s.page.locator('.react-flow__node[data-id="s"] .react-flow__handle.target').count(), 0, "a Source has no incoming point");

    // A label typed in place, and an image node's address.
    await s.page.locator('.react-flow__node[data-id="c"] [data-node-label]').dblclick();
    const field = s.page.locator("[data-node-label-input]");
    await field.fill("Mana");
    await field.press("Enter");
    await s.page.getByRole("button", { name: "Add Image Node" }).click();
    s.page.once("dialog", (dialog) => {
      assert.equal(dialog.message(), "Enter image URL:");
      assert.equal(dialog.defaultValue(), "https://");
      void dialog.accept("https://example.com/sigil.png");
    });
    await s.page.getByRole("button", { name: "Click to add image" }).click();
    const stored = diagramOf(
      await waitFor(
        () => elementOf(s.account.client, runes),
        (row) => diagramOf(row)?.nodes.some((n) => n.data.imageUrl === "https://example.com/sigil.png") === true && diagramOf(row)?.nodes.some((n) => n.data.label === "Mana") === true,
        "the label and the image address",
      ),
    )!;
    assert.deepEqual(stored.edges.map((e) => [e.source, e.target]), [["s", "c"]], "one edge, none into the Source");
    const row = await elementOf(s.account.client, runes);
    assert.equal(row.attributes.order_index, 4, "keys the page does not edit are kept");

    await s.page.reload();
    await s.page.locator('.react-flow__node[data-id="c"]').waitFor();
    assert.equal(await s.page.locator('.react-flow__node[data-id="c"] [data-node-label]').textContent(), "Mana");
    assert.equal(await s.page.locator("[data-image-node-picture]").getAttribute("src"), "https://example.com/sigil.png");

    // The lines' dashes hold still while a node is dragged and move again after.
    await s.page.locator("[data-lore-diagram]").scrollIntoViewIfNeeded();
    const dashes = () => s.page.locator(".react-flow__edge.animated path.react-flow__edge-path").first().evaluate((path) => getComputedStyle(path).animationPlayState);
    assert.equal(await dashes(), "running");
    const outcome = (await s.page.locator('.react-flow__node[data-id="o"]').boundingBox())!;
    // Held beside the connection point at the top, which would start a line instead.
    await s.page.mouse.move(outcome.x + 12, outcome.y + outcome.height / 2);
    await s.page.mouse.down();
    await s.page.mouse.move(outcome.x + 72, outcome.y + outcome.height / 2 + 20, { steps: 5 });
    assert.equal(await dashes(), "paused", "dashes during a drag");
    await s.page.mouse.up();
    assert.equal(await dashes(), "running", "dashes after the drag");

    // Opening the first entry by itself replaces the address: Back leaves the page.
    await s.page.goto(`${site.origin}/dashboard/characters`);
    await s.page.goto(`${site.origin}/dashboard/lore`);
    await s.page.waitForURL((url) => url.pathname === "/dashboard/lore" && url.searchParams.get("id") !== null);
    await s.page.goBack();
    await s.page.waitForURL((url) => url.pathname === "/dashboard/characters");
    await s.context.close();
  });
});
