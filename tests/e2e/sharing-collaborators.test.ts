// Sharing against the real backend with two people in two browser contexts:
// an invitation by e-mail, the invite link, and the public project page.
// The steps build on each other (B joins A's project in the first test and
// visits it later), so the tests run in order on one stack.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { BrowserContext, Page } from "playwright-core";
import { waitFor } from "./planning-support";
import { type Account, createAccount, openShellContext, openSignedIn, signInThroughPage, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let origin: string;
let owner: Account;
let guest: Account;
let ownerPage: Page;
let guestContext: BrowserContext;
let guestPage: Page;
let projectId: string;

async function firstProjectOf(account: Account): Promise<string> {
  const { data } = await account.client.from("projects").select("id").eq("user_id", account.id).limit(1).single();
  return (data as { id: string }).id;
}

async function membersOf(userId: string): Promise<{ role: string }[]> {
  const { data } = await owner.client.from("project_members").select("role").eq("project_id", projectId).eq("user_id", userId);
  return (data ?? []) as { role: string }[];
}

/** Makes `id` the stored active project of the page's browser context. */
async function storeActiveProject(page: Page, id: string): Promise<void> {
  await page.evaluate((pid) => {
    localStorage.setItem("tovik.activeProjectId", pid);
    document.cookie = `tovik.activeProjectId=${pid}; path=/; max-age=31536000`;
  }, id);
}

before(async () => {
  stack = await startShellStack();
  origin = stack.site.origin;
  owner = await createAccount(stack.backend, "sharing-owner");
  guest = await createAccount(stack.backend, "sharing-guest");
  const ownerContext = await openShellContext(stack.browser, stack.backend, { width: 1280, height: 900 });
  ownerPage = await openSignedIn(ownerContext, origin, owner, "/dashboard/collaborators");
  projectId = await firstProjectOf(owner);
  await owner.client.from("profiles").update({ name: "Ana" }).eq("id", owner.id);
  await owner.client.from("projects").update({ title: "Shared Book" }).eq("id", projectId);
  guestContext = await openShellContext(stack.browser, stack.backend, { width: 1280, height: 900 });
});

after(() => stack?.stop());

describe("sharing a project", () => {
  it("invites by e-mail: a failed invite keeps the address, B accepts as viewer and reads only, a decline is stored", async () => {
    const pill = ownerPage.locator("[data-member-pill]");
    await waitFor(() => pill.innerText(), (text) => text === "1 owner", "the owner-only pill");
    const address = ownerPage.getByLabel("Email address");

    await address.fill("not an address");
    await ownerPage.getByRole("button", { name: "Invite", exact: true }).click();
    await ownerPage.getByRole("alert").filter({ hasText: "email must be an e-mail address" }).waitFor();
    assert.equal(await address.inputValue(), "not an address", "the typed address stays");

    await address.fill(`  ${guest.email.toUpperCase()} `);
    await ownerPage.getByRole("button", { name: "Invite", exact: true }).click();
    await ownerPage.locator("[data-sent-invitations]").getByText(guest.email.toLowerCase()).waitFor();
    assert.equal(await address.inputValue(), "");

    guestPage = await openSignedIn(guestContext, origin, guest, "/dashboard/collaborators");
    const received = guestPage.locator("[data-received-invitations]");
    await received.getByText("Shared Book").waitFor();
    await received.getByText("Invited by Ana as Viewer").waitFor();
    await received.getByRole("button", { name: "Accept" }).click();
    await received.waitFor({ state: "detached" });
    assert.deepEqual(await membersOf(guest.id), [{ role: "viewer" }]);

    await ownerPage.reload();
    await waitFor(() => ownerPage.locator("[data-member-pill]").innerText(), (text) => text === "2 members", "the pill to count B");

    // B on A's project: the manuscript is read-only, the sharing controls are disabled.
    await storeActiveProject(guestPage, projectId);
    await guestPage.goto(`${origin}/dashboard/manuscript`);
    const editor = guestPage.locator("[data-dashboard-main] .ProseMirror").first();
    await editor.waitFor();
    assert.equal(await editor.getAttribute("contenteditable"), "false");
    await guestPage.goto(`${origin}/dashboard/collaborators`);
    await guestPage.locator("[data-members]").getByText("Ana").waitFor();
    const switches = guestPage.getByRole("switch");
    assert.equal(await switches.count(), 2);
    for (const one of await switches.all()) assert.equal(await one.isDisabled(), true);
    for (const select of await guestPage.locator("[data-share-row] select").all()) assert.equal(await select.isDisabled(), true);
    assert.equal(await guestPage.getByLabel("Email address").count(), 0, "no invite form");
    assert.equal(await guestPage.getByRole("button", { name: /Revoke|Remove member/ }).count(), 0);

    const second = await owner.client
      .from("project_invitations")
      .insert({ project_id: projectId, inviter_id: owner.id, email: guest.email, role: "editor", status: "pending" })
      .select("id")
      .single();
    await guestPage.reload();
    await guestPage.locator("[data-received-invitations]").getByRole("button", { name: "Decline" }).click();
    await guestPage.locator("[data-received-invitations]").waitFor({ state: "detached" });
    const { data: declined } = await owner.client.from("project_invitations").select("status").eq("id", second.data!.id).single();
    assert.equal((declined as { status: string }).status, "declined");
  });

  it("invite link: off and on keeps the token; signed out → sign in → joined; a disabled link and a missing token show the error", async () => {
    const inviteSwitch = ownerPage.getByRole("switch", { name: "Invite Link" });
    const linkField = ownerPage.locator('input[aria-label="Invite Link"]');
    await inviteSwitch.click();
    await linkField.waitFor();
    const link = await linkField.inputValue();
    assert.match(link, new RegExp(`^${origin}/invite\\?token=[A-Za-z0-9_-]{22,}$`));
    await inviteSwitch.click();
    await linkField.waitFor({ state: "detached" });
    assert.equal(await ownerPage.locator('select[aria-label="Invite Link"]').isDisabled(), true);
    await inviteSwitch.click();
    await linkField.waitFor();
    assert.equal(await linkField.inputValue(), link, "the same token after off and on");

    const newcomer = await createAccount(stack.backend, "sharing-newcomer");
    const context = await openShellContext(stack.browser, stack.backend);
    const page = await context.newPage();
    const rpcCalls: string[] = [];
    page.on("request", (request) => {
      if (request.url().includes("/rest/v1/rpc/")) rpcCalls.push(request.url());
    });
    await page.goto(`${origin}/invite`);
    await page.getByText("Invalid or Expired Link").waitFor();
    assert.deepEqual(rpcCalls, [], "no token, no backend call");

    await page.goto(link);
    await page.getByText("Authentication Required").waitFor();
    await page.getByRole("button", { name: "Log In to Join" }).click();
    await page.waitForURL(/\/login\?redirect=/);
    await signInThroughPage(page, newcomer);
    await page.getByText("Successfully Joined!").waitFor();
    await page.waitForURL(`${origin}/dashboard`);
    assert.deepEqual(await membersOf(newcomer.id), [{ role: "viewer" }]);

    await inviteSwitch.click();
    await linkField.waitFor({ state: "detached" });
    await page.goto(link);
    await page.getByText("Invalid or Expired Link").waitFor();
    assert.deepEqual(await membersOf(newcomer.id), [{ role: "viewer" }], "still one membership");
    await context.close();
  });

  it("public page: invalid id card, viewer presentation, editor module page, the narrow drawer, switched off, a visitor's own project unchanged", async () => {
    const visitor = await openShellContext(stack.browser, stack.backend);
    const page = await visitor.newPage();
    await page.goto(`${origin}/public-project`);
    await page.getByText("Invalid Project ID").waitFor();

    const publicSwitch = ownerPage.getByRole("switch", { name: "Public Access" });
    await publicSwitch.click();
    const publicField = ownerPage.locator('input[aria-label="Public Access"]');
    await publicField.waitFor();
    assert.equal(await publicField.inputValue(), `${origin}/public-project?pid=${projectId}`);

    await page.goto(`${origin}/public-project?pid=${projectId}`);
    await page.locator('[data-public-project][data-mode="view"]').waitFor();
    await page.locator("[data-presentation-view]").waitFor({ state: "attached" });
    await page.getByRole("button", { name: "Log in to Join" }).first().waitFor();

    await ownerPage.locator('select[aria-label="Public Access"]').selectOption("editor");
    await waitFor(
      async () => (await owner.client.from("projects").select("public_role").eq("id", projectId).single()).data,
      (row) => (row as { public_role: string } | null)?.public_role === "editor",
      "the public role to be stored",
    );
    await page.goto(`${origin}/public-project?id=${projectId}&module=arcs`);
    await page.locator('[data-public-project][data-mode="editor"]').waitFor();
    await page.getByRole("button", { name: "New arc" }).waitFor();

    // A narrow window: the menu button opens the drawer; a module row in it navigates and closes it.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.locator("[data-public-content] > button[aria-label=\"Open menu\"]").click();
    const drawer = page.locator("[data-drawer]");
    await drawer.waitFor();
    await drawer.locator('[data-module-row="locations"] [role="link"]').click();
    await page.waitForURL((url) => url.pathname.startsWith("/public-project") && url.searchParams.get("pid") === projectId && url.searchParams.get("module") === "locations");
    await drawer.waitFor({ state: "detached" });
    await page.locator('[data-public-project][data-mode="editor"]').waitFor();
    await page.setViewportSize({ width: 1280, height: 900 });

    // B, signed in with their own project active, visits A's public page.
    const ownProject = await firstProjectOf(guest);
    await storeActiveProject(guestPage, ownProject);
    await guestPage.goto(`${origin}/public-project?pid=${projectId}&module=manuscript`);
    await guestPage.locator('[data-public-project][data-mode="editor"]').waitFor();
    await guestPage.getByRole("button", { name: "Log in to Join" }).first().waitFor();
    await guestPage.goto(`${origin}/dashboard`);
    await guestPage.locator("[data-dashboard-frame]").waitFor();
    assert.equal(await guestPage.evaluate(() => localStorage.getItem("tovik.activeProjectId")), ownProject);

    await publicSwitch.click();
    await publicField.waitFor({ state: "detached" });
    await page.goto(`${origin}/public-project?pid=${projectId}`);
    await page.getByText("Public project not found.").waitFor();
    await visitor.close();
  });
});
