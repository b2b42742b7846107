// The idea board against the real backend: capturing a quick idea with its
// tags, moving a card between status columns, what the two views list, and
// the delete question and its failure.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser } from "playwright-core";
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

async function insertIdea(s: Signed, name: string, description: string, attributes: Record<string, unknown>): Promise<string> {
  return insertElement(s, "idea", name, attributes, description);
}

describe("idea board", () => {
  it("a blank quick idea cannot be saved; a tagged one is stored, listed first and drawn without markup", async () => {
    const s = await signedIn("ideas-capture");
    await insertIdea(s, "Older", "<b>bold?</b> @scene", {});
    await s.page.goto(`${site.origin}/dashboard/ideas`);
    await s.page.locator("[data-idea-card]").first().waitFor();
    assert.equal(await s.page.locator("[data-idea-card] b").count(), 0, "stored text is never markup");
    assert.match((await s.page.locator("[data-idea-body]").first().textContent()) ?? "", /<b>bold\?<\/b> @scene/);

    await s.page.locator("[data-page-header]").getByRole("button", { name: "New Idea" }).click();
    const dialog = s.page.locator("[data-quick-idea]");
    const box = dialog.getByLabel("Type your idea here...");
    const save = dialog.getByRole("button", { name: "Save Idea" });
    await box.fill("   \n  ");
    assert.equal(await save.isDisabled(), true);
    await box.press("Control+Enter");
    assert.equal(await dialog.count(), 1, "Ctrl+Enter saves nothing blank");

    await box.fill("@plot twist for @Mara and @plot");
    assert.deepEqual(await dialog.locator("[data-quick-tags] span").allTextContents(), ["@plot", "@Mara"]);
    await save.click();
    await dialog.waitFor({ state: "detached" });
    const { data } = await waitFor(
      async () => s.account.client.from("world_elements").select("name, description, attributes").eq("type", "idea").eq("description", "@plot twist for @Mara and @plot"),
      (r) => (r.data?.length ?? 0) === 1,
      "the idea to be stored",
    );
    assert.match((data![0] as { name: string }).name, /^Quick Idea - /);
    const first = s.page.locator("[data-idea-card]").first();
    await waitFor(async () => first.locator("[data-idea-body]").textContent(), (t) => t === "@plot twist for @Mara and @plot", "the new idea listed first");
    assert.deepEqual(await first.locator("[data-idea-tag]").allTextContents(), ["@plot", "@Mara", "@plot"]);
    await s.context.close();
  });

  it("dragging a card to Done stores the status and keeps the rest; archived ideas show only in the masonry", async () => {
    const s = await signedIn("ideas-board");
    const id = await insertIdea(s, "Storm", "A storm @scene", { category: "Lore", keep: "me" });
    const archived = await insertIdea(s, "Shelved", "old", { status: "archived" });
    await s.page.goto(`${site.origin}/dashboard/ideas`);
    await s.page.locator(`[data-idea-card="${archived}"]`).waitFor();
    assert.equal(await s.page.locator("[data-idea-card]").count(), 2);

    await s.page.getByRole("button", { name: "Board" }).click();
    await s.page.locator("[data-idea-column=done]").waitFor();
    assert.equal(await s.page.locator(`[data-idea-card="${archived}"]`).count(), 0);
    const card = s.page.locator(`[data-drop-zone=new] [data-idea-card="${id}"]`);
    const from = (await card.boundingBox())!;
    const to = (await s.page.locator("[data-drop-zone=done]").boundingBox())!;
    await s.page.mouse.move(from.x + from.width / 2, from.y + 20);
    await s.page.mouse.down();
    await s.page.mouse.move(from.x + from.width / 2 + 10, from.y + 25, { steps: 5 });
    await s.page.mouse.move(to.x + to.width / 2, to.y + 40, { steps: 20 });
    await s.page.waitForTimeout(300);
    await s.page.mouse.up();
    const stored = await waitFor(
      async () => (await s.account.client.from("world_elements").select("attributes").eq("id", id).single()).data as { attributes: Record<string, unknown> },
      (row) => row.attributes.status === "done",
      "the move to be stored",
    );
    assert.deepEqual(stored.attributes, { category: "Lore", keep: "me", status: "done" });
    await s.page.locator(`[data-drop-zone=done] [data-idea-card="${id}"]`).waitFor();
    await s.context.close();
  });

  it("deleting asks first; cancelling keeps the idea and a failed delete says so", async () => {
    const s = await signedIn("ideas-delete");
    const id = await insertIdea(s, "Keep me", "text", {});
    await s.page.goto(`${site.origin}/dashboard/ideas`);
    const card = s.page.locator(`[data-idea-card="${id}"]`);
    await card.hover();
    await card.getByRole("button", { name: "Delete idea" }).click();
    await s.page.getByText("Are you sure you want to delete this idea?").waitFor();
    await s.page.getByRole("button", { name: "Cancel" }).click();
    await s.page.waitForTimeout(300);
    assert.equal((await s.account.client.from("world_elements").select("id").eq("id", id)).data?.length, 1);
    assert.ok(!s.page.url().includes(`id=${id}`), "the trash button does not open the card");

    await s.page.route("**/rest/v1/world_elements**", (route) =>
      route.request().method() === "DELETE" ? route.fulfill({ status: 500, contentType: "application/json", body: "{}" }) : route.fallback(),
    );
    await card.hover();
    await card.getByRole("button", { name: "Delete idea" }).click();
    await s.page.getByRole("button", { name: "Delete", exact: true }).click();
    await s.page.locator("[data-ideas-error]").waitFor();
    assert.equal(await s.page.locator("[data-ideas-error]").textContent(), "Unable to delete idea.");
    await card.waitFor();
    await s.context.close();
  });
});
