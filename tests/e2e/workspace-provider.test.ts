// The workspace provider in headless Chromium against the real backend,
// with the desktop host's bridge stood in for: its SQL service is a real
// SQLite engine in the test process (the host's local database), and the
// network is cut and restored by the browser's offline emulation.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import * as data from "../../web/foundation/data";
import { createSqlHost, type SqlHost } from "../web/support/sql-host";
import { bundleTestPage, launchBrowserForTestPages, startBackend, startSite, type RunningBackend, type RunningServer } from "./support/harness";

class NoWebSocket {
  constructor() {
    throw new Error("realtime is not part of these tests");
  }
}

let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;
let bundle: string;
let sql: SqlHost;

before(async () => {
  backend = await startBackend();
  site = await startSite();
  browser = await launchBrowserForTestPages();
  bundle = await bundleTestPage("tests/e2e/support/workspace-page.tsx", backend);
  // One local database for the whole machine, shared by every user of it.
  sql = await createSqlHost();
});

after(async () => {
  await browser?.close();
  await site?.stop();
  await backend?.stop();
});

interface Person {
  client: SupabaseClient;
  id: string;
  email: string;
  password: string;
}

let counter = 0;
async function signUp(label: string): Promise<Person> {
  const client = createClient(backend.origin, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: NoWebSocket as unknown as never },
  });
  counter += 1;
  const email = `${label}-${Date.now()}-${counter}@example.com`;
  const password = "correct horse battery";
  const { data: signed, error } = await client.auth.signUp({ email, password });
  if (error) throw error;
  return { client, id: signed.user!.id, email, password };
}

function installHost(args: { names: typeof config.bridge; apiConfig: { url: string; anon_key: string } }) {
  (window as unknown as Record<string, unknown>)[args.names.internals] = {
    invoke(command: string, payload: Record<string, unknown>) {
      if (command === "get_api_config") return Promise.resolve(args.apiConfig);
      if (command.startsWith("plugin:sql|")) {
        return (window as unknown as { __sqlHost: (c: string, a: unknown) => Promise<unknown> }).__sqlHost(command, payload);
      }
      return Promise.reject(`Command ${command} not allowed by ACL`);
    },
  };
}

async function routeTestPage(context: BrowserContext): Promise<void> {
  await context.route(`${site.origin}/__workspace-test/**`, (route) => {
    const url = new URL(route.request().url());
    if (url.pathname.endsWith(".js")) return route.fulfill({ contentType: "text/javascript", body: bundle });
    return route.fulfill({ contentType: "text/html", body: '<!doctype html><div id="root"></div><script src="/__workspace-test/page.js"></script>' });
  });
}

/** A page of the desktop application (or, with `inHost` false, of a browser), signed in as `person`, with its workspace loaded. */
async function openHostPage(person: Person, inHost = true): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext();
  if (inHost) {
    await context.exposeFunction("__sqlHost", (command: string, args: Record<string, unknown>) => sql.invoke(command, args));
    await context.addInitScript(installHost, { names: config.bridge, apiConfig: { url: backend.origin, anon_key: backend.publishableKey } });
  }
  await routeTestPage(context);
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error("page error:", error));
  if (process.env.DEBUG_PAGE) {
    page.on("console", (m) => console.log("console:", m.text()));
    page.on("requestfailed", (r) => console.log("failed:", r.url(), r.failure()?.errorText));
  }
  await page.goto(`${site.origin}/__workspace-test/index.html`);
  await page.waitForFunction(() => (window as any).__workspace?.value);
  const failure = await page.evaluate(([email, password]) => (window as any).__workspace.signIn(email, password), [person.email, person.password]);
  assert.equal(failure, null);
  await page.waitForFunction(() => (window as any).__workspace.value?.workspace?.chapters?.length > 0);
  return { context, page };
}

async function value<T>(page: Page, read: string): Promise<T> {
  return page.evaluate((expression) => new Function("w", `return ${expression}`)((window as any).__workspace.value), read);
}

function queued(userId: string) {
  return sql.rows("SELECT action, payload, retry_count FROM sync_queue WHERE user_id = $1 ORDER BY created_at, rowid", [userId]);
}

describe("offline inside the desktop host", () => {
  it("a chapter made offline is Chapter 4 with a client id, queued, and replayed to the backend when the network returns", async () => {
    const writer = await signUp("writer");
    const restore = data.configureDataServices({ getClient: async () => writer.client });
    try {
      const snapshot = await data.getWorkspaceSnapshot();
      await data.createChapter(snapshot!.activeProject!.id);
      await data.createChapter(snapshot!.activeProject!.id);
    } finally {
      restore();
    }
    const { context, page } = await openHostPage(writer);
    await page.waitForFunction(() => (window as any).__workspace.value.chapters.length === 3);

    await context.setOffline(true);
    await page.waitForFunction(() => (window as any).__workspace.value.isOffline === true);
    const created = await page.evaluate(() => (window as any).__workspace.value.createChapterRecord());
    assert.equal(created.title, "Chapter 4");
    assert.equal(created.order_index, 3);
    assert.match(created.id, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    await page.evaluate((id) => (window as any).__workspace.value.saveChapterRecord(id, "<p>Written on the train</p>"), created.id);
    assert.deepEqual(
      queued(writer.id).map((row) => row.action),
      ["create_chapter", "update_chapter"],
    );
    assert.equal(await value<number>(page, "w.chapters.length"), 4);

    await context.setOffline(false);
    await page.waitForFunction(() => (window as any).__workspace.value.isOffline === false);
    const deadline = Date.now() + 10_000;
    while (queued(writer.id).length > 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(queued(writer.id), []);

    const stored = await writer.client.from("chapters").select("id, title, order_index, content, word_count").eq("id", created.id).single();
    assert.equal(stored.error, null);
    assert.deepEqual(
      { ...stored.data, content: data.getChapterText(stored.data!.content) },
      { id: created.id, title: "Chapter 4", order_index: 3, content: "<p>Written on the train</p>", word_count: 4 },
    );
    // The silent refresh after the pass brings the backend's row back.
    await page.waitForFunction((id) => (window as any).__workspace.value.chapters.some((c: any) => c.id === id && c.word_count === 4), created.id);
    await context.close();
  });

  it("changes queued by one user are not replayed while another user is signed in on the same machine", async () => {
    const alice = await signUp("alice");
    const bob = await signUp("bob");
    const first = await openHostPage(alice);
    await first.context.setOffline(true);
    await first.page.waitForFunction(() => (window as any).__workspace.value.isOffline === true);
    const idea = await first.page.evaluate(() => (window as any).__workspace.value.createQuickIdea("A ship made of glass"));
    await first.context.close();
    assert.equal(queued(alice.id).length, 1);

    // Bob's page replays at mount; Alice's change must stay where it is.
    const second = await openHostPage(bob);
    await second.page.waitForFunction(() => (window as any).__workspace.value.isSyncing === false);
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(queued(alice.id).length, 1);
    assert.equal(queued(alice.id)[0].retry_count, 0);
    await second.context.close();

    const third = await openHostPage(alice);
    const deadline = Date.now() + 10_000;
    while (queued(alice.id).length > 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(queued(alice.id), []);
    const stored = await alice.client.from("world_elements").select("id, type, description").eq("id", idea.id).single();
    assert.deepEqual(stored.data, { id: idea.id, type: "idea", description: "A ship made of glass" });
    await third.context.close();
  });
});

describe("in a browser", () => {
  it("changes go straight to the backend, stored images are re-signed, and nothing is queued", async () => {
    const reader = await signUp("browser");
    const { context, page } = await openHostPage(reader, false);
    const before = sql.rows("SELECT count(*) AS n FROM sync_queue")[0].n;
    const chapter = await page.evaluate(() => (window as any).__workspace.value.createChapterRecord());
    assert.equal(chapter.title, "Chapter 2");
    const stored = await reader.client.from("chapters").select("id").eq("id", chapter.id);
    assert.equal(stored.data?.length, 1);

    const file = await page.evaluate(() =>
      (window as any).__workspace.value.uploadFileRecord(new File([new Uint8Array([1, 2, 3])], "Map of the Isles.png", { type: "image/png" })),
    );
    assert.match(file.file_path, /\/files\/\d+-map-of-the-isles\.png$/);
    await page.waitForFunction(() => (window as any).__workspace.value.files.length === 1);
    const html = `<p>Look:</p><img data-storage-path="${file.file_path}" src="stale" alt="map">`;
    const resolved: string = await page.evaluate((text) => (window as any).__workspace.resolveStorageImages(text), html);
    const src = /src="([^"]+)"/.exec(resolved)![1];
    assert.notEqual(src, "stale");
    const fetched = await fetch(src.replace(/&amp;/g, "&"));
    assert.equal(fetched.status, 200);
    assert.equal((await fetched.arrayBuffer()).byteLength, 3);

    // The online/offline switch means nothing outside the host: a change
    // made while the network is gone fails at the backend and is not queued.
    await context.setOffline(true);
    await page.waitForFunction(() => (window as any).__workspace.value.isOffline === true);
    const failure = await page.evaluate(() => (window as any).__workspace.value.createChapterRecord().then(() => null, (e: Error) => e.message));
    assert.ok(failure);
    assert.equal(sql.rows("SELECT count(*) AS n FROM sync_queue")[0].n, before);
    await context.close();
  });
});

describe("first page load", () => {
  it("a new user's first load, with its visible and silent loads racing, bootstraps once", async () => {
    const fresh = await signUp("fresh");
    const context = await browser.newContext();
    await routeTestPage(context);
    const page = await context.newPage();
    const query = new URLSearchParams({ email: fresh.email, password: fresh.password });
    await page.goto(`${site.origin}/__workspace-test/index.html?${query}`);
    await page.waitForFunction(() => (window as any).__workspace.value?.workspace?.chapters?.length === 1);
    // Both loads have run once the silent one has finished too.
    await page.waitForFunction(() => (window as any).__workspace.value.isSyncing === false && (window as any).__workspace.value.loading === false);
    await new Promise((r) => setTimeout(r, 300));
    const counts = await Promise.all(
      [
        ["profiles", "id"],
        ["projects", "user_id"],
      ].map(async ([table, column]) => (await fresh.client.from(table).select("id", { count: "exact", head: true }).eq(column, fresh.id)).count),
    );
    assert.deepEqual(counts, [1, 1]);
    const projectId = await value<string>(page, "w.activeProjectId");
    const chapters = await fresh.client.from("chapters").select("title").eq("project_id", projectId);
    assert.deepEqual(chapters.data, [{ title: "Chapter 1" }]);
    assert.equal(await value<string>(page, "w.activeProjectTitle"), "Untitled Project");
    await context.close();
  });
});

describe("the stored active project", () => {
  async function openWith(person: Person, stored: { cookie?: string; local?: string }) {
    const context = await browser.newContext();
    await routeTestPage(context);
    if (stored.cookie) await context.addCookies([{ name: "tovik.activeProjectId", value: stored.cookie, url: site.origin }]);
    if (stored.local) {
      await context.addInitScript((id) => {
        if (!sessionStorage.getItem("seeded")) localStorage.setItem("tovik.activeProjectId", id);
        sessionStorage.setItem("seeded", "1");
      }, stored.local);
    }
    const page = await context.newPage();
    const query = new URLSearchParams({ email: person.email, password: person.password });
    await page.goto(`${site.origin}/__workspace-test/index.html?${query}`);
    await page.waitForFunction(() => (window as any).__workspace.value?.activeProjectId);
    await page.waitForFunction(() => (window as any).__workspace.value.isSyncing === false && (window as any).__workspace.value.loading === false);
    return { context, page };
  }

  it("the cookie wins over local storage, and an unlisted id falls back to the newest project, which is then stored", async () => {
    const author = await signUp("switcher");
    const restore = data.configureDataServices({ getClient: async () => author.client });
    let older: string;
    let newer: string;
    try {
      older = (await data.getWorkspaceSnapshot())!.activeProject!.id;
      newer = (await data.createProject("Second Book", null)).id;
    } finally {
      restore();
    }

    const first = await openWith(author, { cookie: older, local: newer });
    assert.equal(await value<string>(first.page, "w.activeProjectId"), older);
    await first.context.close();

    const second = await openWith(author, { cookie: "00000000-0000-4000-8000-00000000dead" });
    assert.equal(await value<string>(second.page, "w.activeProjectId"), newer);
    await second.page.waitForFunction((id) => document.cookie.includes(`tovik.activeProjectId=${id}`), newer);
    assert.equal(await second.page.evaluate(() => localStorage.getItem("tovik.activeProjectId")), newer);

    // Switching makes the other project active and remembers it.
    await second.page.evaluate((id) => (window as any).__workspace.value.switchProject(id), older);
    await second.page.waitForFunction((id) => (window as any).__workspace.value.activeProjectId === id, older);
    assert.equal(await second.page.evaluate(() => localStorage.getItem("tovik.activeProjectId")), older);
    await second.context.close();
  });
});

describe("public project pages", () => {
  it("a signed-in visitor keeps seeing the public project, without invite columns, after the provider's own loads", async () => {
    const owner = await signUp("publisher");
    const visitor = await signUp("visitor");
    const made = await owner.client
      .from("projects")
      .insert({ user_id: owner.id, title: "Open Book", is_public: true, public_role: "editor", invite_token_enabled: true })
      .select("id")
      .single();
    const hidden = await owner.client.from("projects").insert({ user_id: owner.id, title: "Closed Book" }).select("id").single();
    const context = await browser.newContext();
    await routeTestPage(context);
    const page = await context.newPage();
    const query = new URLSearchParams({ email: visitor.email, password: visitor.password, pid: made.data!.id });
    await page.goto(`${site.origin}/__workspace-test/index.html?${query}`);
    await page.waitForFunction(() => (window as any).__workspace.value?.isPublicGuest === true);
    await page.waitForFunction(() => (window as any).__workspace.value.isSyncing === false);
    await new Promise((r) => setTimeout(r, 500));
    const state = await value<Record<string, unknown>>(
      page,
      "({ title: w.activeProjectTitle, role: w.activeRole, guest: w.isPublicGuest, columns: Object.keys(w.workspace.activeProject), stored: localStorage.getItem('tovik.activeProjectId') })",
    );
    assert.equal(state.title, "Open Book");
    assert.equal(state.role, "editor");
    assert.equal(state.guest, true);
    assert.ok(!(state.columns as string[]).some((c) => c.startsWith("invite_token")), String(state.columns));
    assert.equal(state.stored, null, "a public load never changes the stored project");

    await page.evaluate((id) => (window as any).__workspace.value.refreshWorkspace(id, { isPublic: true }), hidden.data!.id);
    // The load has ended; the page shows its outcome once React has drawn it.
    await page.waitForFunction(() => (window as any).__workspace.value.error !== null);
    assert.equal(await value<string>(page, "w.error"), "Public project not found.");
    assert.equal(await value<unknown>(page, "w.workspace"), null);
    await context.close();
  });
});

describe("invitations", () => {
  it("pending invitations are listed with project and inviter; accepting joins, declining drops", async () => {
    const owner = await signUp("inviter");
    await owner.client.from("profiles").upsert({ id: owner.id, name: "Olga" });
    const projects = await owner.client
      .from("projects")
      .insert([
        { user_id: owner.id, title: "Joined Saga" },
        { user_id: owner.id, title: "Declined Saga" },
      ])
      .select();
    assert.equal(projects.error, null);
    const guest = await signUp("guest");
    const invitations = await owner.client
      .from("project_invitations")
      .insert(projects.data!.map((p) => ({ project_id: p.id, inviter_id: owner.id, email: guest.email, role: "viewer", status: "pending" })))
      .select();
    assert.equal(invitations.error, null);

    const { context, page } = await openHostPage(guest, false);
    await page.waitForFunction(() => (window as any).__workspace.value.receivedInvitations.length === 2);
    const listed = await value<{ project: { title: string }; inviter: { name: string } }[]>(page, "w.receivedInvitations");
    assert.deepEqual(listed.map((i) => i.project.title).sort(), ["Declined Saga", "Joined Saga"]);
    assert.deepEqual(listed.map((i) => i.inviter.name), ["Olga", "Olga"]);

    const [joined, declined] = invitations.data!;
    await page.evaluate((id) => (window as any).__workspace.value.declineInvitation(id), declined.id);
    await page.evaluate((id) => (window as any).__workspace.value.acceptInvitation(id), joined.id);
    await page.waitForFunction(() => (window as any).__workspace.value.projects.length === 2);
    assert.deepEqual(await value<unknown[]>(page, "w.receivedInvitations"), []);
    const state = await value<{ active: string; newest: string; role: string }>(page, "({ active: w.activeProjectId, newest: w.projects[0].id, role: w.activeRole })");
    assert.equal(state.active, state.newest, "the newest listed project becomes active");
    const status = await owner.client.from("project_invitations").select("status").eq("id", declined.id).single();
    assert.equal(status.data?.status, "declined");
    await context.close();
  });
});
