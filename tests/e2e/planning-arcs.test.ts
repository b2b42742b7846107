// Story arcs against the real backend: creating an arc from an archetype,
// the detail's quiet save, progress on the cards, the older outline key and
// the delete question.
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

async function signedIn(label: string): Promise<Signed> {
  return signedInAt(browser, backend, site, label, 1440);
}

async function insertArc(s: Signed, name: string, attributes: Record<string, unknown>): Promise<string> {
  return insertElement(s, "arc", name, attributes);
}

async function rowOf(s: Signed, id: string): Promise<{ name: string; attributes: Record<string, unknown> }> {
  const { data } = await s.account.client.from("world_elements").select("name, attributes").eq("id", id).single();
  return data as { name: string; attributes: Record<string, unknown> };
}

/** Times of the element writes the page sends. */
function writeTimes(page: Page): number[] {
  const times: number[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/rest/v1/world_elements") && request.method() === "PATCH") times.push(Date.now());
  });
  return times;
}

const beat = (id: string, status: string) => ({ id, title: id, description: "", status });

describe("story arcs", () => {
  it("Main plot creates New main plot with seven planned beats; a rename saves once, 700 ms after the last key", async () => {
    const s = await signedIn("arcs-create");
    await s.page.goto(`${site.origin}/dashboard/arcs`);
    await s.page.getByRole("button", { name: "New arc" }).click();
    await s.page.getByRole("menuitem", { name: /Main plot/ }).click();
    await s.page.locator("[data-arc-detail]").waitFor();
    const name = s.page.getByLabel("Arc name");
    await waitFor(async () => name.inputValue(), (v) => v === "New main plot", "the new arc to open");
    const { data } = await s.account.client.from("world_elements").select("id, attributes").eq("type", "arc");
    const [row] = data as { id: string; attributes: Record<string, unknown> }[];
    assert.equal(row.attributes.color, "#fbbf24");
    assert.equal(row.attributes.arcType, "plot");
    const beats = JSON.parse(row.attributes.beats as string) as { status: string }[];
    assert.equal(beats.length, 7);
    assert.ok(beats.every((b) => b.status === "planned"));
    assert.equal(await s.page.locator("[data-beat]").count(), 7);

    const writes = writeTimes(s.page);
    await s.page.waitForTimeout(1200);
    assert.equal(writes.length, 0, "an open arc with no change saves nothing");
    await name.click();
    await name.press("End");
    await s.page.evaluate(() => window.addEventListener("keydown", () => ((window as unknown as { lastKey: number }).lastKey = Date.now()), true));
    await name.pressSequentially(" saga", { delay: 120 });
    const lastKey = await s.page.evaluate(() => (window as unknown as { lastKey: number }).lastKey);
    await waitFor(async () => (await rowOf(s, row.id)).name, (n) => n === "New main plot saga", "the rename to be saved");
    await s.page.waitForTimeout(1200);
    assert.equal(writes.length, 1, "one save for the whole word");
    assert.ok(writes[0] - lastKey >= 690, `saved ${writes[0] - lastKey} ms after the last key`);
    const saved = await rowOf(s, row.id);
    assert.equal(saved.attributes.beats, row.attributes.beats, "the outline is read once and written back unchanged");
    await s.context.close();
  });

  it("cards show progress in whole per cent, and the older milestones key reads as written and is kept", async () => {
    const s = await signedIn("arcs-progress");
    const drafted = await insertArc(s, "One drafted", { arcType: "plot", beats: JSON.stringify([beat("a", "drafted"), beat("b", "planned"), beat("c", "planned"), beat("d", "planned")]) });
    const mixed = await insertArc(s, "Mixed", { arcType: "quest", beats: JSON.stringify([beat("a", "written"), beat("b", "drafted"), beat("c", "planned"), beat("d", "planned")]) });
    const milestones = JSON.stringify([{ id: "m1", title: "Old step", completed: true }, { id: "m2", title: "Next" }]);
    const legacy = await insertArc(s, "Legacy", { milestones });
    await s.page.goto(`${site.origin}/dashboard/arcs`);
    await s.page.locator(`[data-arc-card="${mixed}"]`).waitFor();
    assert.equal(await s.page.locator(`[data-arc-card="${drafted}"] [data-arc-progress]`).textContent(), "13%");
    assert.equal(await s.page.locator(`[data-arc-card="${mixed}"] [data-arc-progress]`).textContent(), "38%");

    await s.page.goto(`${site.origin}/dashboard/arcs?id=${legacy}`);
    await s.page.locator("[data-arc-detail]").waitFor();
    assert.deepEqual(await s.page.locator("[data-beat-label]").allTextContents(), ["Written", "Planned"]);
    assert.equal(await s.page.locator("[data-arc-counts]").textContent(), "1 W · 0 D · 1 P");
    await s.page.getByLabel("Beat 2 title").fill("Next step");
    const stored = await waitFor(() => rowOf(s, legacy), (r) => typeof r.attributes.beats === "string", "the save with beats");
    assert.equal(stored.attributes.milestones, milestones);
    assert.deepEqual(
      (JSON.parse(stored.attributes.beats as string) as { id: string; status: string; title: string }[]).map((b) => [b.id, b.status, b.title]),
      [["m1", "written", "Old step"], ["m2", "planned", "Next step"]],
    );
    await s.context.close();
  });

  it("an arc whose first save fails still opens; text typed while a save runs is saved after it", async () => {
    const s = await signedIn("arcs-failing");
    let patches = 0;
    await s.page.route("**/rest/v1/world_elements**", async (route) => {
      if (route.request().method() !== "PATCH") return route.fallback();
      patches += 1;
      if (patches === 1) return route.fulfill({ status: 500, contentType: "application/json", body: JSON.stringify({ message: "first save refused" }) });
      await new Promise((resolve) => setTimeout(resolve, 1500));
      return route.fallback();
    });
    await s.page.goto(`${site.origin}/dashboard/arcs`);
    await s.page.getByRole("button", { name: "New arc" }).click();
    await s.page.getByRole("menuitem", { name: /Quest/ }).click();
    await s.page.locator("[data-arc-detail]").waitFor();
    assert.equal(await s.page.locator("[data-arc-detail] [role=alert]").textContent(), "first save refused");

    const name = s.page.getByLabel("Arc name");
    await name.fill("Road");
    await waitFor(async () => patches, (n) => n === 2, "the slow save to start");
    await name.pressSequentially(" home");
    const { data } = await s.account.client.from("world_elements").select("id").eq("type", "arc").single();
    const id = (data as { id: string }).id;
    await waitFor(async () => (await rowOf(s, id)).name, (n) => n === "Road home", "the text typed during the save");
    assert.equal(await name.inputValue(), "Road home");
    await s.context.close();
  });

  it("delete asks with the arc's name; cancelling keeps it, confirming removes it", async () => {
    const s = await signedIn("arcs-delete");
    const id = await insertArc(s, "Doomed", { arcType: "theme" });
    await s.page.goto(`${site.origin}/dashboard/arcs?id=${id}`);
    await s.page.locator("[data-arc-detail]").waitFor();
    await s.page.getByRole("button", { name: "Delete arc" }).click();
    assert.equal(await s.page.locator("[data-confirm-question]").textContent(), 'Delete "Doomed"?');
    await s.page.getByRole("button", { name: "Cancel" }).click();
    await s.page.waitForTimeout(300);
    assert.equal((await s.account.client.from("world_elements").select("id").eq("id", id)).data?.length, 1);
    await s.page.getByRole("button", { name: "Delete arc" }).click();
    await s.page.getByRole("button", { name: "Delete", exact: true }).click();
    await waitFor(async () => (await s.account.client.from("world_elements").select("id").eq("id", id)).data?.length ?? 0, (n) => n === 0, "the delete");
    await s.page.getByText("No arcs yet").waitFor();
    await s.context.close();
  });
});
