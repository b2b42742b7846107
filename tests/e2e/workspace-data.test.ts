// The workspace data services against the real backend service, called from
// Node with one client-library client per person, as a page of that person
// would call them.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import * as data from "../../web/foundation/data";
import { startBackend, type RunningBackend } from "./support/harness";

// Node 20 has no WebSocket; realtime is not used here.
class NoWebSocket {
  constructor() {
    throw new Error("realtime is not part of these tests");
  }
}

let backend: RunningBackend;
let counter = 0;

interface Person {
  client: SupabaseClient;
  id: string;
  email: string;
}

async function signUp(label: string, metadata: Record<string, unknown> = {}): Promise<Person> {
  const client = createClient(backend.origin, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: NoWebSocket as unknown as never },
  });
  counter += 1;
  const email = `${label}-${Date.now()}-${counter}@example.com`;
  const { data: signed, error } = await client.auth.signUp({ email, password: "correct horse battery", options: { data: metadata } });
  if (error) throw error;
  return { client, id: signed.user!.id, email };
}

/** Runs the data services as this person. */
async function as<T>(person: Person | null, run: () => Promise<T>): Promise<T> {
  const restore = data.configureDataServices({ getClient: async () => person?.client ?? anonymous });
  try {
    return await run();
  } finally {
    restore();
  }
}

let anonymous: SupabaseClient;

before(async () => {
  backend = await startBackend(["--default-storage-limit", "1000"]);
  anonymous = createClient(backend.origin, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: NoWebSocket as unknown as never },
  });
});

after(async () => {
  await backend?.stop();
});

async function count(person: Person, table: string, column: string, value: string): Promise<number> {
  const { count: n, error } = await person.client.from(table).select("id", { count: "exact", head: true }).eq(column, value);
  assert.equal(error, null);
  return n ?? 0;
}

describe("first load of a new account", () => {
  it("racing loads create exactly one profile, one project named from the sign-up metadata and one Chapter 1", async () => {
    const ada = await signUp("ada", { name: "  Ada Lovelace ", project_name: "Engines" });
    const snapshots = await as(ada, () => Promise.all([data.getWorkspaceSnapshot(), data.getWorkspaceSnapshot(), data.getWorkspaceSnapshot()]));
    assert.equal(await count(ada, "profiles", "id", ada.id), 1);
    assert.equal(await count(ada, "projects", "user_id", ada.id), 1);
    const project = snapshots[0]!.activeProject!;
    assert.equal(project.title, "Engines");
    const chapters = await ada.client.from("chapters").select("title, order_index").eq("project_id", project.id);
    assert.deepEqual(chapters.data, [{ title: "Chapter 1", order_index: 0 }]);
    for (const snapshot of snapshots) {
      assert.equal(snapshot?.activeProject?.id, project.id);
      assert.equal(snapshot?.activeRole, "owner");
    }
    const profile = snapshots[0]!.profile!;
    assert.equal(profile.name, "Ada Lovelace");
    assert.equal(profile.language, "en");
    assert.equal(profile.project_name, "Engines");
  });

  it("two pages bootstrapping the same new account at once leave one project and one chapter", async () => {
    // Each page has its own module state, so the in-page sharing of a
    // running bootstrap cannot help here; two instances of the module stand
    // for two tabs. Without fixed first-row ids both inserts succeed.
    const tabs = await Promise.all(
      ["first-tab", "second-tab"].map(
        (tab) => import(`../../web/foundation/data/bootstrap.ts?${tab}`) as Promise<typeof import("../../web/foundation/data/bootstrap")>,
      ),
    );
    assert.notEqual(tabs[0], tabs[1], "two module instances");
    for (let round = 0; round < 3; round++) {
      const bea = await signUp(`bea${round}`, { project_name: "Twin" });
      const { data: signed } = await bea.client.auth.getUser();
      const projects = await as(bea, () => Promise.all(tabs.map((tab) => tab.bootstrapWorkspaceForUser(signed.user!))));
      assert.equal(projects[0].id, projects[1].id, "both pages settle on the same project");
      assert.equal(await count(bea, "projects", "user_id", bea.id), 1);
      assert.equal(await count(bea, "chapters", "project_id", projects[0].id), 1);
      assert.equal(projects[1].title, "Twin");
    }
  });

  it("nobody signed in gives no snapshot", async () => {
    assert.equal(await as(null, () => data.getWorkspaceSnapshot()), null);
  });
});

describe("members and public projects", () => {
  let owner: Person;
  let member: Person;
  let shared: data.ProjectRow;

  before(async () => {
    owner = await signUp("owner");
    await as(owner, () => data.getWorkspaceSnapshot());
    const created = await owner.client
      .from("projects")
      .insert({ user_id: owner.id, title: "Shared", invite_token_enabled: true, invite_token_role: "editor" })
      .select()
      .single();
    assert.equal(created.error, null);
    shared = created.data as data.ProjectRow;
    member = await signUp("member");
    const joined = await member.client.rpc("accept_invite_link", { p_invite_token: shared.invite_token });
    assert.equal(joined.error, null);
  });

  it("a member-only user sees their own project and the member project, newest first, with the membership's role", async () => {
    const snapshot = await as(member, () => data.getWorkspaceSnapshot(shared.id));
    assert.equal(snapshot?.projects.length, 2);
    const times = snapshot!.projects.map((p) => Date.parse(p.updated_at));
    assert.ok(times[0] >= times[1], "newest first");
    assert.equal(snapshot!.projects.find((p) => p.user_id === member.id)?.title, "Untitled Project");
    assert.equal(snapshot?.activeProject?.id, shared.id);
    assert.equal(snapshot?.activeRole, "editor");
  });

  it("an unlisted stored id falls back to the newest project", async () => {
    const snapshot = await as(member, () => data.getWorkspaceSnapshot("00000000-0000-4000-8000-000000000000"));
    assert.equal(snapshot?.activeProject?.id, snapshot?.projects[0].id);
  });

  it("a member's project deletion fails and the project stays", async () => {
    await assert.rejects(as(member, () => data.deleteProject(shared.id)));
    assert.equal(await count(owner, "projects", "id", shared.id), 1);
  });

  it("the public snapshot is null while public access is off", async () => {
    assert.equal(await as(null, () => data.getPublicWorkspaceSnapshot(shared.id)), null);
  });

  it("the public snapshot never carries the invite columns and uses the public role", async () => {
    const updated = await owner.client.from("projects").update({ is_public: true, public_role: "viewer" }).eq("id", shared.id);
    assert.equal(updated.error, null);
    const snapshot = await as(null, () => data.getPublicWorkspaceSnapshot(shared.id));
    assert.ok(snapshot);
    assert.equal(snapshot.activeRole, "viewer");
    for (const column of ["invite_token", "invite_token_enabled", "invite_token_role"]) {
      assert.ok(!(column in snapshot.activeProject!), column);
    }
    assert.equal(snapshot.user, null);
    assert.deepEqual(snapshot.files, []);
  });
});

describe("records", () => {
  let writer: Person;
  let projectId: string;

  before(async () => {
    writer = await signUp("writer");
    const snapshot = await as(writer, () => data.getWorkspaceSnapshot());
    projectId = snapshot!.activeProject!.id;
  });

  it("chapters are numbered, counted and reordered", async () => {
    const second = await as(writer, () => data.createChapter(projectId));
    const third = await as(writer, () => data.createChapter(projectId, "Epilogue"));
    assert.equal(second.title, "Chapter 2");
    assert.equal(second.order_index, 1);
    assert.equal(third.order_index, 2);
    const saved = await as(writer, () => data.updateChapterContent(second.id, "<p>one</p><p>two <b>three</b></p>", "Renamed"));
    assert.equal(saved.word_count, 3);
    assert.equal(saved.title, "Renamed");
    assert.equal(data.getChapterText(saved.content), "<p>one</p><p>two <b>three</b></p>");
    const first = (await writer.client.from("chapters").select("id").eq("project_id", projectId).eq("order_index", 0)).data![0].id;
    await as(writer, () => data.reorderChapters([third.id, first, second.id]));
    const order = await writer.client.from("chapters").select("id").eq("project_id", projectId).order("order_index");
    assert.deepEqual(order.data!.map((r) => r.id), [third.id, first, second.id]);
  });

  it("a calendar is stored as a timeline, named among timelines, and keeps that type when reordered", async () => {
    const timeline = await as(writer, () => data.createWorldElement(projectId, "timeline"));
    const calendar = await as(writer, () => data.createWorldElement(projectId, "calendar"));
    assert.equal(timeline.name, "New Timeline 1");
    assert.equal(calendar.name, "New Calendar 2");
    assert.equal(calendar.type, "calendar");
    await as(writer, () => data.reorderWorldElements([calendar.id, timeline.id]));
    const stored = await writer.client.from("world_elements").select("id, type, attributes").eq("id", calendar.id).single();
    assert.equal(stored.data!.type, "timeline");
    assert.equal((stored.data!.attributes as Record<string, unknown>).order_index, 0);
    await assert.rejects(as(writer, () => data.reorderWorldElements([timeline.id, "00000000-0000-4000-8000-000000000001"])), {
      message: "Element 00000000-0000-4000-8000-000000000001 not found",
    });
  });

  it("the owner's project deletion removes the project", async () => {
    const project = await as(writer, () => data.createProject("Doomed", "Horror"));
    assert.equal(await count(writer, "chapters", "project_id", project.id), 1);
    await as(writer, () => data.deleteProject(project.id));
    assert.equal(await count(writer, "projects", "id", project.id), 0);
  });
});

describe("file storage", () => {
  let uploader: Person;
  let projectId: string;

  before(async () => {
    uploader = await signUp("uploader");
    const snapshot = await as(uploader, () => data.getWorkspaceSnapshot());
    projectId = snapshot!.activeProject!.id;
  });

  it("an upload reaching the limit exactly passes, one more byte is refused", async () => {
    // This backend allows 1,000 bytes per account.
    const exact = new File([new Uint8Array(1000)], "Cover Art (final).PNG", { type: "image/png" });
    const row = await as(uploader, () => data.uploadWorkspaceFile(projectId, exact));
    assert.match(row.file_path, new RegExp(`^${uploader.id}/files/\\d+-cover-art-final-.png$`));
    assert.equal(row.file_size, 1000);
    assert.equal(row.mime_type, "image/png");
    const over = new File([new Uint8Array(1)], "one.txt");
    await assert.rejects(as(uploader, () => data.uploadWorkspaceFile(projectId, over)), {
      message: "This upload would exceed your available Supabase storage quota.",
    });
    assert.equal(await count(uploader, "files", "user_id", uploader.id), 1);

    const url = await as(uploader, () => data.createCharacterImageSignedUrl(row.file_path));
    assert.ok(url);
    const fetched = await fetch(url);
    assert.equal(fetched.status, 200);
    assert.equal((await fetched.arrayBuffer()).byteLength, 1000);
    const again = await as(uploader, () => data.createCharacterImageSignedUrl(row.file_path));
    assert.equal(again, url, "cached");

    const bytes = await as(uploader, () => data.downloadWorkspaceFile(row));
    assert.equal(bytes.size, 1000);
    const deleted = await as(uploader, () => data.deleteWorkspaceFile(row.id));
    assert.equal(deleted.id, row.id);
    assert.equal(await count(uploader, "files", "user_id", uploader.id), 0);
    await assert.rejects(as(uploader, () => data.deleteWorkspaceFile(row.id)), { message: "The selected file no longer exists." });
  });

  it("a portrait goes under the character's folder and deleting by path removes it", async () => {
    const file = new File([new Uint8Array(10)], "");
    const row = await as(uploader, () => data.uploadCharacterImage(projectId, "char-1", file));
    assert.match(row.file_path, new RegExp(`^${uploader.id}/characters/${projectId}/char-1/\\d+-character-char-1$`));
    assert.equal(row.file_name, "character-char-1");
    assert.equal(row.mime_type, null);
    const gone = await as(uploader, () => data.deleteWorkspaceFileByPath(row.file_path));
    assert.equal(gone?.id, row.id);
    assert.equal(await as(uploader, () => data.deleteWorkspaceFileByPath("")), null);
  });
});
