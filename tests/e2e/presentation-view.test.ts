// The read-only presentation in view mode, against the real backend: the
// module an address shows (also on the project's public page), the panels' numbers and the detail dialog in one
// page session; then two members of one project on the lore codex, where
// the entry one of them opens is marked for the other.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { BrowserContext, Page } from "playwright-core";
import { TestWebSocket } from "../backend/realtime-websocket";
import { type Account, BUILT_IN_BACKEND, createAccount, openShellContext, openSignedIn, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let owner: Account;
let projectId: string;
const ids: Record<string, string> = {};

async function insert(table: string, row: Record<string, unknown>): Promise<string> {
  const { data, error } = await owner.client.from(table).insert(row).select("id").single();
  if (error) throw error;
  return (data as { id: string }).id;
}

/**
 * The page's realtime socket goes to the backend address built into the
 * export; request routing does not cover sockets, so each one is carried
 * to the test backend by hand, message for message.
 */
async function bridgeRealtime(context: BrowserContext): Promise<void> {
  const from = BUILT_IN_BACKEND.replace(/^http/, "ws");
  const to = stack.backend.origin.replace(/^http/, "ws");
  await context.routeWebSocket(/\/realtime\/v1\/websocket/, (ws) => {
    const upstream = new TestWebSocket(ws.url().replace(from, to));
    const waiting: (string | Buffer)[] = [];
    upstream.onopen = () => {
      for (const message of waiting.splice(0)) upstream.send(message);
    };
    ws.onMessage((message) => {
      if (upstream.readyState === TestWebSocket.OPEN) upstream.send(message);
      else waiting.push(message);
    });
    upstream.onmessage = (event) => ws.send(typeof event.data === "string" ? event.data : Buffer.from(event.data));
    upstream.onclose = () => void ws.close().catch(() => {});
    ws.onClose(() => upstream.close());
  });
}

function viewStorage(): Record<string, string> {
  return { "tovik-dashboard-mode": "view", "tovik.activeProjectId": projectId };
}

async function heading(page: Page): Promise<string> {
  return (await page.locator("[data-view-header] h1").textContent()) ?? "";
}

/** Opens a module through the sidebar, as the user would: the route changes without a reload. */
async function show(page: Page, module: string): Promise<void> {
  await page.locator(`[data-sidebar-column] [data-module-row="${module}"] [role="link"]`).click();
  await page.locator(`[data-presentation-view][data-view-module="${module}"]`).waitFor();
}

/** A context for one user in view mode; generous waits, as the site loads a large bundle on a busy machine. */
async function viewContext(): Promise<BrowserContext> {
  const context = await openShellContext(stack.browser, stack.backend, { width: 1400, height: 900, storage: viewStorage() });
  context.setDefaultTimeout(90_000);
  context.setDefaultNavigationTimeout(90_000);
  return context;
}

before(async () => {
  stack = await startShellStack();
  owner = await createAccount(stack.backend, "present-owner");
  projectId = await insert("projects", { user_id: owner.id, title: "Showcase", description: "A saga in pictures" });
  ids.chapter = await insert("chapters", { project_id: projectId, title: "Arrival", order_index: 0, content: { text: "<p>Three small words</p>" }, word_count: 3 });
  const events = Array.from({ length: 12 }, (_, i) => ({ id: `ev${i}`, title: `Event title ${i + 1}`, year: String(1000 + i) }));
  ids.timeline = await insert("world_elements", { project_id: projectId, type: "timeline", name: "Long Age", description: "", attributes: { events } });
  ids.calendar = await insert("world_elements", {
    project_id: projectId,
    type: "timeline",
    name: "Short Year",
    description: "",
    attributes: { workspaceKind: "calendar", months: [{ name: "Frost", days: 12 }], events: [] },
  });
  const attributes: Record<string, unknown> = { status: "Exiled", sources: '[{"title":"x"}]', profile: '{"a":1}', empty: "" };
  for (let i = 0; i < 16; i++) attributes[`trait_${i}`] = `value ${i}`;
  ids.character = await insert("world_elements", { project_id: projectId, type: "character", name: "Mira", description: "<p>A pilot</p>", attributes });
  ids.lore = await insert("world_elements", { project_id: projectId, type: "lore", name: "The Old Pact", description: "", attributes: { category: "Myth" } });
  await insert("files", {
    user_id: owner.id,
    project_id: projectId,
    file_name: "atlas.pdf",
    file_path: `${owner.id}/files/1-atlas.pdf`,
    file_size: 1_536_000,
    mime_type: "application/pdf",
  });
});

after(async () => {
  await stack?.stop();
});

describe("presentation view", () => {
  it("shows the module the address names, the panels' numbers and the detail dialog", async () => {
    const context = await viewContext();
    const page = await openSignedIn(context, stack.site.origin, owner, "/dashboard/collaborators");
    await page.locator("[data-presentation-view]").waitFor();
    assert.equal(await heading(page), "Project Overview");

    await page.goto(`${stack.site.origin}/dashboard/lore?module=maps`);
    await page.locator('[data-presentation-view][data-view-module="maps"]').waitFor();
    assert.equal(await heading(page), "Map Gallery");

    await show(page, "manuscript");
    await page.locator(`[data-view-item="${ids.chapter}"]`).click();
    const dialog = page.getByRole("dialog");
    assert.equal((await dialog.locator("[data-detail-kicker]").textContent())?.trim(), "Chapter Reader / 3 words");
    await dialog.getByText("Three small words").waitFor();
    await dialog.getByRole("button", { name: "Close" }).click();
    await dialog.waitFor({ state: "detached" });

    await show(page, "characters");
    await page.locator("[data-portrait-caption]").first().getByText("Exiled").waitFor();
    await page.locator(`[data-view-item="${ids.character}"]`).first().click();
    const tiles = await page.getByRole("dialog").locator("[data-attribute-tile] > div:last-child").allTextContents();
    assert.equal(tiles.length, 12);
    assert.ok(tiles.every((value) => !value.startsWith("{") && !value.startsWith("[")), JSON.stringify(tiles));
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });

    await show(page, "timelines");
    assert.equal(await page.locator(`[data-view-item="${ids.timeline}"] [data-timeline-event]`).count(), 8);

    await show(page, "files");
    assert.match((await page.locator("[data-file-facts]").first().textContent()) ?? "", /application\/pdf \/ 1,500 KB/);

    await show(page, "calendar");
    const days = await page.locator(`[data-view-item="${ids.calendar}"] [data-calendar-cell]`).evaluateAll((cells) =>
      cells.map((cell) => cell.textContent ?? "").filter((text) => text !== ""),
    );
    assert.equal(days.length, 31);

    // The same gallery on the project's public page, for a viewer.
    const shared = await owner.client.from("projects").update({ is_public: true, public_role: "viewer" }).eq("id", projectId);
    assert.equal(shared.error, null);
    await page.goto(`${stack.site.origin}/public-project?pid=${projectId}&module=maps`);
    await page.locator('[data-public-project][data-mode="view"] [data-presentation-view][data-view-module="maps"]').waitFor();
    assert.equal(await heading(page), "Map Gallery");
    await context.close();
  });

  it("two members on the lore codex: the entry one opens is marked for the other until the dialog closes", async () => {
    const member = await createAccount(stack.backend, "present-member");
    const link = await owner.client.from("projects").update({ invite_token_enabled: true, invite_token_role: "viewer" }).eq("id", projectId).select("invite_token").single();
    assert.equal(link.error, null);
    const joined = await member.client.rpc("accept_invite_link", { p_invite_token: (link.data as { invite_token: string }).invite_token });
    assert.equal(joined.error, null);

    const sessions = await Promise.all(
      [owner, member].map(async (account) => {
        const context = await viewContext();
        await bridgeRealtime(context);
        const page = await openSignedIn(context, stack.site.origin, account, "/dashboard/lore");
        await page.locator(`[data-view-module="lore"] [data-view-item="${ids.lore}"]`).waitFor();
        return { context, page };
      }),
    );
    const [opener, watcher] = sessions.map((s) => s.page);
    const dotAtWatcher = watcher.locator(`[data-view-item="${ids.lore}"] [data-presence-dot]`);
    assert.equal(await dotAtWatcher.count(), 0);
    await opener.locator(`[data-view-item="${ids.lore}"]`).click();
    await opener.getByRole("dialog").waitFor();
    await dotAtWatcher.waitFor({ timeout: 15000 });
    await opener.getByRole("dialog").getByRole("button", { name: "Close" }).click();
    await dotAtWatcher.waitFor({ state: "detached", timeout: 15000 });
    for (const s of sessions) await s.context.close();
  });
});
