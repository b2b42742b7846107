// The projects page and the dashboard home against the real backend, in one
// signed-in page: creating, switching and deleting projects, the cover
// dialog, the message timers, Spanish dates, the home's statistics and its
// backdrop, and the home without any project.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { BrowserContext, Page } from "playwright-core";
import { waitFor } from "./planning-support";
import { type Account, createAccount, openShellContext, openSignedIn, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let account: Account;
let context: BrowserContext;
let page: Page;

// A 1×1 transparent PNG.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

before(async () => {
  stack = await startShellStack();
  account = await createAccount(stack.backend, "projects");
  context = await openShellContext(stack.browser, stack.backend, { width: 1440, height: 900 });
  page = await openSignedIn(context, stack.site.origin, account, "/dashboard/projects");
});

after(() => stack?.stop());

const header = () => page.locator("[data-page-header]");
const card = (title: string) => page.locator("[data-project-card]").filter({ has: page.locator("[data-project-title]", { hasText: new RegExp(`^${title}$`) }) });
const activeTitle = () => page.locator('[data-project-card][data-active="true"] [data-project-title]').textContent();
const success = () => page.locator('[data-message="success"]');

async function projectIdOf(title: string): Promise<string> {
  const { data } = await waitFor(
    async () => account.client.from("projects").select("id").eq("title", title),
    (r) => (r.data?.length ?? 0) === 1,
    `project ${title}`,
  );
  return (data![0] as { id: string }).id;
}

async function deleteThroughDialog(title: string): Promise<void> {
  await card(title).getByRole("button", { name: "Delete project" }).click();
  const dialog = page.locator('[data-dialog="delete"]');
  await dialog.getByLabel("Project title to confirm").fill(title);
  await dialog.getByRole("button", { name: "Delete Permanently" }).click();
  await dialog.waitFor({ state: "detached" });
}

describe("projects page", () => {
  it("creates a trimmed project without genre as the active one; each message gets its own full time", async () => {
    await card("Untitled Project").waitFor();
    await header().getByRole("button", { name: "Create Project" }).click();
    const dialog = page.locator('[data-dialog="create"]');
    await dialog.getByLabel("Project name").fill("  Saga  ");
    await dialog.getByLabel("Genre (optional)").fill("   ");
    await dialog.getByRole("button", { name: "Create project", exact: true }).click();
    await success().filter({ hasText: "Project created successfully." }).waitFor();
    const created = Date.now();
    await waitFor(activeTitle, (t) => t === "Saga", "Saga to become active");

    const id = await projectIdOf("Saga");
    const { data: row } = await account.client.from("projects").select("genre").eq("id", id).single();
    assert.equal((row as { genre: unknown }).genre, null);
    const { data: chapters } = await account.client.from("chapters").select("title").eq("project_id", id);
    assert.deepEqual(chapters, [{ title: "Chapter 1" }]);

    // A second message 1.5 s later must not be cleared by the first one's timer.
    await page.waitForTimeout(1500);
    await card("Untitled Project").getByRole("button", { name: "Set active" }).click();
    await success().filter({ hasText: "Active project updated." }).waitFor();
    const switched = Date.now();
    await page.waitForTimeout(Math.max(0, created + 3500 - Date.now()));
    assert.equal(await success().textContent(), "Active project updated.");
    await success().waitFor({ state: "detached", timeout: 6000 });
    const shown = Date.now() - switched;
    assert.ok(shown > 2500 && shown < 4500, `the message showed for ${shown} ms`);
    assert.equal(await activeTitle(), "Untitled Project");
  });

  it("lists 3 works, offers deletion of owned projects only, and asks for the exact title", async () => {
    const friend = await createAccount(stack.backend, "projects-friend");
    const shared = await friend.client.from("projects").insert({ user_id: friend.id, title: "Shared", invite_token_enabled: true, invite_token_role: "editor" }).select("invite_token").single();
    const joined = await account.client.rpc("accept_invite_link", { p_invite_token: (shared.data as { invite_token: string }).invite_token });
    assert.equal(joined.error, null);
    await header().getByRole("button", { name: "Refresh" }).click();
    await waitFor(() => page.locator("[data-projects-count]").textContent(), (t) => t === "3 works", "3 works");
    assert.equal(await page.locator("[data-project-card]").first().getAttribute("data-active"), "true", "the active project comes first");
    assert.equal(await card("Shared").getByRole("button", { name: "Delete project" }).count(), 0);
    assert.equal(await card("Saga").getByRole("button", { name: "Delete project" }).count(), 1);

    await card("Untitled Project").getByRole("button", { name: "Delete project" }).click();
    const dialog = page.locator('[data-dialog="delete"]');
    const field = dialog.getByLabel("Project title to confirm");
    const confirm = dialog.getByRole("button", { name: "Delete Permanently" });
    for (const typed of ["untitled project", "Untitled Project ", "UNTITLED PROJECT"]) {
      await field.fill(typed);
      assert.equal(await confirm.isDisabled(), true, JSON.stringify(typed));
    }
    await field.fill("Untitled Project");
    await confirm.click();
    await dialog.waitFor({ state: "detached" });
    await success().filter({ hasText: "Project deleted successfully." }).waitFor();

    // The first remaining project in the workspace's order (newest change first) becomes active.
    const { data: remaining } = await account.client.from("projects").select("title, updated_at").order("updated_at", { ascending: false });
    assert.deepEqual((remaining as { title: string }[]).map((p) => p.title).sort(), ["Saga", "Shared"]);
    await waitFor(activeTitle, (t) => t === (remaining as { title: string }[])[0].title, "the first remaining project to become active");
    await waitFor(() => page.locator("[data-projects-count]").textContent(), (t) => t === "2 works", "2 works");
    await friend.client.from("projects").delete().eq("title", "Shared");
  });

  it("keeps the daily goal and timer when a cover is chosen from the assets; dates follow es-ES in Spanish", async () => {
    const sagaId = await projectIdOf("Saga");
    await account.client.from("projects").update({ settings: { dailyGoal: 1234, timerMinutes: 40 } }).eq("id", sagaId);
    for (let i = 0; i < 11; i++) {
      const path = `${account.id}/files/${1000 + i}-picture-${i}.png`;
      const up = await account.client.storage.from("user-uploads").upload(path, new Blob([PNG], { type: "image/png" }), { contentType: "image/png" });
      assert.equal(up.error, null);
      await account.client.from("files").insert({ user_id: account.id, project_id: sagaId, file_name: `picture-${i}.png`, file_path: path, file_size: PNG.length, mime_type: "image/png" });
    }
    await account.client.from("chapters").update({ word_count: 12345 }).eq("project_id", sagaId);
    await card("Saga").click();
    await waitFor(activeTitle, (t) => t === "Saga", "Saga to become active");

    await card("Saga").getByRole("button", { name: "Change cover image" }).click();
    const dialog = page.locator('[data-dialog="cover"]');
    const asset = dialog.locator("[data-cover-asset]").first();
    const path = await asset.getAttribute("data-cover-asset");
    await asset.click();
    assert.equal(await dialog.getByLabel("Image URL (Optional)").inputValue(), path);
    await dialog.getByRole("button", { name: "Save Cover" }).click();
    await success().filter({ hasText: "Project cover updated." }).waitFor();
    const { data } = await account.client.from("projects").select("settings").eq("id", sagaId).single();
    assert.deepEqual((data as { settings: unknown }).settings, { dailyGoal: 1234, timerMinutes: 40, projectImage: path });
    await card("Saga").locator('[data-cover-tile="image"]').waitFor();

    const { data: saved } = await account.client.from("projects").select("updated_at").eq("id", sagaId).single();
    const spanish = new Intl.DateTimeFormat("es-ES", { month: "short", day: "numeric", year: "numeric" }).format(new Date((saved as { updated_at: string }).updated_at));
    await page.evaluate(() => localStorage.setItem("tovik_language", "es"));
    await page.reload({ waitUntil: "domcontentloaded" });
    await waitFor(() => card("Saga").locator("[data-project-date]").textContent(), (t) => t === spanish, `the Spanish date ${spanish}`);
    await page.evaluate(() => localStorage.setItem("tovik_language", "en"));
  });
});

describe("dashboard home", () => {
  it("shows 12.3k words and nine of eleven images, placed the same way after a reload", async () => {
    await page.goto(`${stack.site.origin}/dashboard`, { waitUntil: "domcontentloaded" });
    await waitFor(() => page.locator('[data-stat="words"] [data-stat-value]').textContent(), (t) => t === "12.3k", "12.3k words");
    assert.equal(await page.locator("[data-home-genre]").textContent(), "Workspace");
    const placement = async () => {
      await waitFor(() => page.locator("[data-backdrop-image]").count(), (n) => n === 9, "nine backdrop images");
      return page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>("[data-backdrop-word], [data-backdrop-image]")].map((el) => [el.textContent, el.style.left, el.style.top, el.style.width, el.style.fontSize]),
      );
    };
    const first = await placement();
    assert.ok(first.length > 9, "words and images are laid out");
    await page.reload({ waitUntil: "domcontentloaded" });
    assert.deepEqual(await placement(), first);
  });

  it("offers Create a Project once the last project is deleted", async () => {
    // Only in-app navigation keeps the state without projects: a new page
    // load would bootstrap a first project again.
    await page.goto(`${stack.site.origin}/dashboard`, { waitUntil: "domcontentloaded" });
    await page.locator("[data-home]").getByRole("link", { name: "Manage projects" }).first().click();
    await page.waitForURL(`${stack.site.origin}/dashboard/projects`);
    await waitFor(() => page.locator("[data-projects-count]").textContent(), (t) => t === "1 works", "1 works");
    await deleteThroughDialog("Saga");
    await page.locator("[data-projects-empty]").waitFor();
    await page.goBack();
    const link = page.locator("[data-home-empty]").getByRole("link", { name: "Create a Project" });
    await link.waitFor();
    assert.equal(await link.getAttribute("href"), "/dashboard/projects");
  });
});
