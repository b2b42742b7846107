// The workspace sidebar against the real backend: modules and counts, the
// project switcher, the entry menu and sign-out.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page } from "playwright-core";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, visibleSidebar, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

async function countOf(page: Page, module: string): Promise<string | null> {
  const pill = visibleSidebar(page).locator(`[data-module-row="${module}"] [data-count]`).first();
  return (await pill.count()) ? await pill.textContent() : null;
}

describe("modules and counts", () => {
  it("shows all twenty modules in section order with counts that follow record changes", async () => {
    const account = await createAccount(backend, "sidebar-modules");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const sidebar = visibleSidebar(page);
    const order = await sidebar.locator("[data-module-row]").evaluateAll((rows) => rows.map((row) => row.getAttribute("data-module-row")));
    assert.deepEqual(order, [
      "dashboard", "manuscript", "ideas",
      "characters", "locations", "items", "lore",
      "arcs", "timelines", "calendar", "relationships", "maps",
      "encyclopedia", "research",
      "projects", "files", "collaborators", "export", "data", "settings",
    ]);
    // The bootstrap made one project with one chapter.
    assert.equal(await countOf(page, "manuscript"), "1");
    assert.equal(await countOf(page, "projects"), "1");
    assert.equal(await countOf(page, "characters"), null);

    await sidebar.getByRole("button", { name: "New Characters" }).click();
    await page.waitForURL((url) => url.pathname === "/dashboard/characters" && url.searchParams.has("id"));
    await page.waitForFunction(() => document.querySelector('[data-workspace-sidebar] [data-module-row="characters"] [data-count]')?.textContent === "1");
    assert.equal(await countOf(page, "dashboard"), "2");

    // Relationships' "+" makes a lore diagram marked as a relationship tree.
    await sidebar.getByRole("button", { name: "New Relationships" }).click();
    await page.waitForURL((url) => url.pathname === "/dashboard/relationships" && url.searchParams.has("id"));
    const id = new URL(page.url()).searchParams.get("id")!;
    await page.waitForFunction(() => document.querySelector('[data-workspace-sidebar] [data-module-row="relationships"] [data-count]')?.textContent === "1");
    for (let i = 0; i < 50; i++) {
      const { data } = await account.client.from("world_elements").select("type, attributes").eq("id", id).single();
      if ((data?.attributes as Record<string, unknown> | undefined)?.diagramType === "relationship") {
        assert.equal(data!.type, "lore_diagram");
        break;
      }
      assert.ok(i < 49, "the relationship attributes were stored");
      await page.waitForTimeout(100);
    }
    await context.close();
  });
});

describe("entry menu", () => {
  it("delete asks; cancelling keeps the entry, confirming removes it", async () => {
    const account = await createAccount(backend, "sidebar-delete");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const sidebar = visibleSidebar(page);
    await sidebar.getByRole("button", { name: "Expand Manuscript" }).click();
    const entry = sidebar.locator("[data-module-row=manuscript] [data-entry]").first();
    assert.equal(await entry.textContent(), "Chapter 1");

    const questions: string[] = [];
    page.once("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.dismiss();
    });
    await entry.click({ button: "right" });
    await page.getByRole("menuitem", { name: "Delete" }).click();
    await page.waitForTimeout(300);
    assert.deepEqual(questions, ['Delete "Chapter 1"?']);
    assert.equal(await sidebar.locator("[data-module-row=manuscript] [data-entry]").count(), 1);

    page.once("dialog", (dialog) => void dialog.accept());
    await entry.click({ button: "right" });
    await page.getByRole("menuitem", { name: "Delete" }).click();
    await sidebar.locator("[data-module-row=manuscript] [data-entry]").waitFor({ state: "detached" });
    assert.equal(await countOf(page, "manuscript"), null);
    await context.close();
  });
});

describe("project switcher", () => {
  it("says 1 project; Enter in the new-project field creates a trimmed project and switches to it", async () => {
    const account = await createAccount(backend, "sidebar-projects");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const sidebar = visibleSidebar(page);
    assert.equal(await sidebar.locator("[data-project-count]").textContent(), "1 project");
    await sidebar.locator("[data-project-switcher]").click();
    const field = sidebar.getByPlaceholder("New project name…");
    await field.fill("   Night Train  ");
    await field.press("Enter");
    await page.waitForFunction(() => document.querySelector("[data-workspace-sidebar] [data-project-count]")?.textContent === "2 projects");
    await sidebar.locator("[data-project-switcher]").getByText("Night Train", { exact: true }).waitFor();
    const { data } = await account.client.from("projects").select("title").eq("user_id", account.id);
    assert.deepEqual((data ?? []).map((row) => row.title).sort(), ["Night Train", "Untitled Project"]);
    await context.close();
  });
});

describe("roles", () => {
  it("a viewer of a shared project is offered no create or delete controls", async () => {
    const owner = await createAccount(backend, "sidebar-owner");
    const viewer = await createAccount(backend, "sidebar-viewer");
    const project = await owner.client.from("projects").insert({ user_id: owner.id, title: "Shared Saga" }).select().single();
    assert.equal(project.error, null);
    const pid = (project.data as { id: string }).id;
    const chapter = await owner.client.from("chapters").insert({ project_id: pid, title: "Prologue", order_index: 0, content: { text: "" } });
    assert.equal(chapter.error, null);
    const link = await owner.client.from("projects").update({ invite_token_enabled: true, invite_token_role: "viewer" }).eq("id", pid).select("invite_token").single();
    assert.equal(link.error, null);
    const joined = await viewer.client.rpc("accept_invite_link", { p_invite_token: (link.data as { invite_token: string }).invite_token });
    assert.equal(joined.error, null);

    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, viewer);
    const sidebar = visibleSidebar(page);
    // In the viewer's own project the controls are there.
    await sidebar.getByRole("button", { name: "New Characters" }).waitFor();
    await sidebar.locator("[data-project-switcher]").click();
    await sidebar.locator(`[data-project-row="${pid}"]`).click();
    await sidebar.locator("[data-project-switcher]").getByText("Shared Saga", { exact: true }).waitFor();
    await page.waitForFunction(() => !document.querySelector('[data-workspace-sidebar] button[aria-label^="New "]'));
    await sidebar.getByRole("button", { name: "Expand Manuscript" }).click();
    await sidebar.locator("[data-module-row=manuscript] [data-entry]").getByText("Prologue").click({ button: "right" });
    await page.getByRole("menuitem", { name: "Open" }).waitFor();
    assert.equal(await page.getByRole("menuitem", { name: "Delete" }).count(), 0);
    await context.close();
  });
});

describe("sign-out", () => {
  it("lands on the sign-in page, and a second tab follows", async () => {
    const account = await createAccount(backend, "sidebar-sign-out");
    const context = await openShellContext(browser, backend);
    const first = await openSignedIn(context, site.origin, account);
    const second = await context.newPage();
    await second.goto(`${site.origin}/dashboard/ideas`);
    await second.locator("[data-dashboard-frame]").waitFor();
    await visibleSidebar(second).getByRole("button", { name: "Sign out" }).click();
    await second.waitForURL((url) => url.pathname === "/login");
    await first.waitForURL((url) => url.pathname === "/login", { timeout: 10000 });
    await context.close();
  });
});
