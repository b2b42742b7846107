// Relationship trees against the real backend: placing characters, auto
// layout, a labelled connection that survives a reload, duplicate
// connections, the deletion rule of the keyboard and unreadable graphs.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { insertElement, signedInAt, type Signed, waitFor } from "./planning-support";
import { startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

interface StoredGraph {
  nodes: { id: string; position: { x: number; y: number }; data: Record<string, unknown> }[];
  edges: { id: string; source: string; target: string; label?: string; data?: Record<string, unknown> }[];
}

async function signedIn(label: string): Promise<Signed> {
  return signedInAt(browser, backend, site, label, 1440);
}

async function graphOf(s: Signed, id: string): Promise<StoredGraph | null> {
  const { data } = await s.account.client.from("world_elements").select("attributes").eq("id", id).single();
  try {
    return JSON.parse((data as { attributes: { diagram_data: string } }).attributes.diagram_data) as StoredGraph;
  } catch {
    return null;
  }
}

function elementWrites(page: Page): string[] {
  const writes: string[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/rest/v1/world_elements") && request.method() === "PATCH") writes.push(request.postData() ?? "");
  });
  return writes;
}

function node(id: string, label: string, x: number, y: number) {
  return { id, position: { x, y }, data: { label, subtitle: "" } };
}

async function dragConnection(page: Page, from: string, to: string): Promise<void> {
  const source = (await page.locator(`.react-flow__node[data-id="${from}"] .react-flow__handle.source`).boundingBox())!;
  const target = (await page.locator(`.react-flow__node[data-id="${to}"] .react-flow__handle.target`).boundingBox())!;
  await page.mouse.move(source.x + source.width / 2, source.y + source.height / 2);
  await page.mouse.down();
  await page.mouse.move(target.x + target.width / 2, target.y + target.height / 2, { steps: 15 });
  await page.mouse.up();
}

describe("relationship trees", () => {
  it("places characters three to a row with the palette in turn, and opening writes nothing", async () => {
    const s = await signedIn("trees-place");
    for (let i = 1; i <= 7; i++) await insertElement(s, "character", `Hero ${i}`, { role: `Role ${i}` });
    const id = await insertElement(s, "lore_diagram", "Houses", { diagramType: "relationship", diagram_data: '{"nodes":[],"edges":[]}' });
    const writes = elementWrites(s.page);
    await s.page.goto(`${site.origin}/dashboard/relationships?id=${id}`);
    await s.page.locator("[data-graph-canvas]").waitFor();
    await s.page.waitForTimeout(1500);
    assert.equal(writes.length, 0, "opening a tree writes nothing");

    const add = s.page.getByRole("button", { name: "Add Character" });
    for (let i = 0; i < 7; i++) {
      await add.click();
      await s.page.locator("[data-character-menu] [role=menuitem]").first().click();
    }
    assert.equal(await add.isDisabled(), true, "every character is placed");
    const graph = await waitFor(() => graphOf(s, id), (g) => (g?.nodes.length ?? 0) === 7, "seven nodes to be saved");
    const cases: [number, number, number, string][] = [
      [3, 120, 280, "#FCD34D"],
      [6, 120, 460, "#6EE7B7"],
    ];
    for (const [i, x, y, accent] of cases) {
      assert.deepEqual(graph!.nodes[i].position, { x, y });
      assert.equal(graph!.nodes[i].data.accent, accent);
    }
    assert.ok(!JSON.stringify(graph).includes("measured"), "the canvas's sizes are not stored");
    await s.context.close();
  });

  it("auto layout, a labelled Rival connection that survives a reload, duplicates ignored, Backspace removes the connection first", async () => {
    const s = await signedIn("trees-edit");
    const nodes = [node("a", "Ann", 500, 40), node("b", "Bo", 10, 400), node("c", "Cy", 700, 300), node("d", "Di", 0, 0), node("e", "Ed", 300, 600)];
    const id = await insertElement(s, "lore_diagram", "Court", { diagram_data: JSON.stringify({ nodes, edges: [] }) });
    await s.page.goto(`${site.origin}/dashboard/relationships?id=${id}`);
    await s.page.locator('.react-flow__node[data-id="e"]').waitFor();
    await s.page.getByRole("button", { name: "Auto Layout" }).click();
    const laid = await waitFor(() => graphOf(s, id), (g) => g?.nodes[0].position.x === 80, "the layout to be saved");
    assert.deepEqual(laid!.nodes.map((n) => [n.position.x, n.position.y]), [[80, 80], [320, 80], [560, 80], [80, 250], [320, 250]]);

    await dragConnection(s.page, "a", "d");
    await waitFor(async () => s.page.locator("[data-stat=links]").textContent(), (t) => t === "1", "the connection");
    await dragConnection(s.page, "a", "d");
    await s.page.waitForTimeout(300);
    assert.equal(await s.page.locator("[data-stat=links]").textContent(), "1", "a duplicate connection is ignored");

    await s.page.locator(".react-flow__edge").first().click({ force: true });
    const edgeSection = s.page.locator("[data-edge-section]");
    await edgeSection.waitFor();
    await edgeSection.getByLabel("Connection Type").selectOption({ label: "Rival" });
    await edgeSection.getByLabel("Label").fill("sworn rivals");
    await waitFor(() => graphOf(s, id), (g) => g?.edges[0]?.label === "sworn rivals" && g.edges[0].data?.kind === "rival", "the connection to be saved");

    await s.page.reload();
    await s.page.locator(".react-flow__edge").first().waitFor();
    await s.page.locator(".react-flow__edge").first().click({ force: true });
    await s.page.locator("[data-edge-section]").waitFor();
    assert.equal(await s.page.locator("[data-edge-section]").getByLabel("Label").inputValue(), "sworn rivals");
    assert.equal(await s.page.locator("[data-edge-section]").getByLabel("Connection Type").inputValue(), "rival");

    // With the connection and its node both selected, Backspace removes only the connection.
    await s.page.locator('.react-flow__node[data-id="a"]').click({ modifiers: ["Control"] });
    await s.page.keyboard.press("Backspace");
    const after = await waitFor(() => graphOf(s, id), (g) => g?.edges.length === 0, "the connection to be removed");
    assert.equal(after!.nodes.length, 5);
    await s.context.close();
  });

  it("an unreadable graph opens empty and its first change saves a valid one", async () => {
    const s = await signedIn("trees-invalid");
    await insertElement(s, "character", "Lone", {});
    const id = await insertElement(s, "lore_diagram", "Broken", { diagramType: "relationship", diagram_data: "{not json" });
    const writes = elementWrites(s.page);
    await s.page.goto(`${site.origin}/dashboard/relationships?id=${id}`);
    await s.page.locator("[data-graph-canvas]").waitFor();
    assert.equal(await s.page.locator("[data-tree-focus]").textContent(), "0 nodes, 0 links");
    await s.page.waitForTimeout(1200);
    assert.equal(writes.length, 0);
    await s.page.getByRole("button", { name: "Add Character" }).click();
    await s.page.locator("[data-character-menu] [role=menuitem]").first().click();
    const graph = await waitFor(() => graphOf(s, id), (g) => g !== null && g.nodes.length === 1, "a valid graph");
    assert.equal(graph!.nodes[0].data.label, "Lone");
    await s.context.close();
  });
});
