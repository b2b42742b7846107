import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import {
  buildCharacterAttributes,
  configureDataServices,
  countWords,
  createProject,
  createWorldElement,
  deleteProject,
  getAttributeText,
  getAttributesObject,
  getChapterSynopsis,
  getChapterText,
  getCharacterAttributes,
  getCharacterImagePath,
  getPublicWorkspaceSnapshot,
  getWorkspaceSnapshot,
  isCalendarWorldElement,
  isTimelineWorldElement,
  reorderWorldElements,
  updateChapterContent,
  updateWorkspaceProfile,
} from "../../../web/foundation/data";
import { FakeBackend } from "../support/fake-supabase";

let backend: FakeBackend;
let restore: () => void;

beforeEach(() => {
  backend = new FakeBackend();
  restore = configureDataServices({ getClient: async () => backend.client(), log: { error: () => {}, warn: () => {} } });
});
afterEach(() => restore());

function user(id: string, metadata: Record<string, unknown> = {}) {
  return { id, email: `${id}@example.test`, user_metadata: metadata };
}

describe("record helpers", () => {
  const cases: { name: string; run: () => unknown; expected: unknown }[] = [
    { name: "attributes of an array are empty", run: () => getAttributesObject([1, 2]), expected: {} },
    { name: "attributes of null are empty", run: () => getAttributesObject(null), expected: {} },
    { name: "attribute text of a number is empty", run: () => getAttributeText({ age: 4 }, "age"), expected: "" },
    { name: "chapter text of a plain string", run: () => getChapterText("<p>x</p>"), expected: "<p>x</p>" },
    { name: "chapter text of an object without text", run: () => getChapterText({ synopsis: "s" }), expected: "" },
    { name: "synopsis of a string content", run: () => getChapterSynopsis("<p>x</p>"), expected: "" },
    { name: "portrait path of broken attributes", run: () => getCharacterImagePath({ image_path: 5 }), expected: "" },
    {
      name: "character attributes keep unknown keys and coerce known ones",
      run: () => {
        const a = getCharacterAttributes({ role: 7, extra: "kept", age: "30" });
        return [a.role, a.status, a.extra, a.age, Object.keys(a).length];
      },
      expected: ["Supporting", "Active", "kept", "30", 15],
    },
    {
      name: "building attributes skips undefined values",
      run: () => buildCharacterAttributes({ role: "Lead", notes: "n" }, { role: undefined, notes: "" }),
      expected: { role: "Lead", notes: "" },
    },
    { name: "a stored calendar is a calendar", run: () => isCalendarWorldElement({ type: "timeline", attributes: { workspaceKind: "calendar" } }), expected: true },
    { name: "a stored calendar is not a timeline", run: () => isTimelineWorldElement({ type: "timeline", attributes: { workspaceKind: "calendar" } }), expected: false },
    { name: "a timeline with broken attributes is a timeline", run: () => isTimelineWorldElement({ type: "timeline", attributes: null }), expected: true },
  ];
  for (const c of cases) it(c.name, () => assert.deepEqual(c.run(), c.expected));
});

describe("word count", () => {
  const cases: [string, string, number][] = [
    ["two one-word paragraphs", "<p>one</p><p>two</p>", 2],
    ["an empty paragraph", "<p></p>", 0],
    ["attributes inside an image tag", '<p><img src="a b c" alt="x y"></p>', 0],
    ["words split by line breaks", "<p>a<br>b\n\tc</p>", 3],
    ["plain text", "  several   spaced words ", 3],
  ];
  for (const [name, html, expected] of cases) it(name, () => assert.equal(countWords(html), expected));

  it("the saved row carries the count and keeps other content keys", async () => {
    backend.rows("chapters").push({ id: "c1", project_id: "p", content: { text: "old", extra: 1 }, word_count: 1 });
    const row = await updateChapterContent("c1", "<p>one</p><p>two</p>", undefined, "syn");
    assert.equal(row.word_count, 2);
    assert.deepEqual(row.content, { text: "<p>one</p><p>two</p>", extra: 1, synopsis: "syn" });
  });
});

describe("first load of a new account", () => {
  it("concurrent loads make exactly one profile, one project and one chapter from the sign-up metadata", async () => {
    backend.signIn(user("u1", { name: "  Ada  ", project_name: "The Long Road" }));
    const snapshots = await Promise.all([getWorkspaceSnapshot(), getWorkspaceSnapshot(), getWorkspaceSnapshot()]);
    assert.equal(backend.rows("profiles").length, 1);
    assert.deepEqual(
      { ...backend.rows("profiles")[0], created_at: undefined, updated_at: undefined },
      { id: "u1", name: "Ada", language: "en", experience_level: null, genre: null, project_name: "The Long Road", created_at: undefined, updated_at: undefined },
    );
    assert.equal(backend.rows("projects").length, 1);
    assert.equal(backend.rows("projects")[0].title, "The Long Road");
    assert.equal(backend.rows("projects")[0].genre, null);
    assert.deepEqual(
      backend.rows("chapters").map((c) => [c.title, c.order_index]),
      [["Chapter 1", 0]],
    );
    for (const snapshot of snapshots) {
      assert.equal(snapshot?.activeRole, "owner");
      assert.equal(snapshot?.chapters.length, 1);
    }
  });

  it("a later load leaves an edited profile untouched", async () => {
    backend.signIn(user("u1", { name: "Sign-up Name" }));
    backend.rows("profiles").push({ id: "u1", name: "Edited In Settings", language: "de" });
    await getWorkspaceSnapshot();
    assert.deepEqual(backend.rows("profiles"), [{ id: "u1", name: "Edited In Settings", language: "de" }]);
  });

  it("nobody signed in gives null and touches no table", async () => {
    assert.equal(await getWorkspaceSnapshot(), null);
    assert.deepEqual(backend.log, []);
  });
});

describe("workspace snapshot", () => {
  function memberSetup() {
    backend.signIn(user("member"));
    backend.rows("projects").push({ id: "shared", user_id: "owner", title: "Shared", updated_at: "2026-01-01T00:00:00.000Z" });
    backend.rows("project_members").push({ id: "m1", project_id: "shared", user_id: "member", role: "editor" });
    backend.rows("files").push(
      { id: "f-old", user_id: "member", project_id: null, created_at: "2026-01-01T00:00:00.000Z" },
      { id: "f-new", user_id: "member", project_id: null, created_at: "2026-02-01T00:00:00.000Z" },
      { id: "f-other", user_id: "someone", project_id: null, created_at: "2026-03-01T00:00:00.000Z" },
    );
  }

  it("a member-only user gets a project of their own and sees both, the newer first", async () => {
    memberSetup();
    const snapshot = await getWorkspaceSnapshot();
    assert.equal(snapshot?.projects.length, 2);
    assert.equal(snapshot?.projects[0].user_id, "member");
    assert.equal(snapshot?.projects[1].id, "shared");
    assert.deepEqual(snapshot?.files.map((f) => f.id), ["f-new", "f-old"]);
    assert.deepEqual([snapshot?.colorSchemes, snapshot?.drawings, snapshot?.stripTemplates, snapshot?.customBubbles], [[], [], [], []]);
  });

  it("the member project carries the membership's role", async () => {
    memberSetup();
    const snapshot = await getWorkspaceSnapshot("shared");
    assert.equal(snapshot?.activeProject?.id, "shared");
    assert.equal(snapshot?.activeRole, "editor");
  });

  it("an id that is not listed falls back to the newest project", async () => {
    memberSetup();
    const snapshot = await getWorkspaceSnapshot("not-mine");
    assert.equal(snapshot?.activeProject?.id, snapshot?.projects[0].id);
    assert.equal(snapshot?.activeRole, "owner");
  });

  it("errors are thrown in the order profile, projects, memberships, files", async () => {
    backend.signIn(user("u1"));
    await getWorkspaceSnapshot();
    backend.failWhen = (r) => (r.op === "select" && (r.table === "files" || r.table === "project_members") ? { message: `${r.table} broke` } : null);
    await assert.rejects(getWorkspaceSnapshot(), { message: "project_members broke" });
  });

  it("a returning user's load asks each question once, and the rows of a named project only when it is listed", async () => {
    backend.signIn(user("u1"));
    const own = (await getWorkspaceSnapshot())!.activeProject!.id;
    backend.rows("projects").push({ id: "theirs", user_id: "someone", title: "Theirs" });
    backend.rows("world_elements").push(
      { id: "mine", project_id: own, type: "idea", attributes: {} },
      { id: "foreign", project_id: "theirs", type: "idea", attributes: {} },
    );
    const asked = (table: string) => backend.log.filter((r) => r.table === table && r.op === "select").map((r) => r.filters.join("&"));

    backend.log = [];
    const named = await getWorkspaceSnapshot(own);
    assert.deepEqual(named?.worldElements.map((e) => e.id), ["mine"]);
    assert.deepEqual(asked("projects"), ["user_id=eq.u1", "user_id=eq.u1"], "the bootstrap's look and the account's list");
    assert.deepEqual(asked("world_elements"), [`project_id=eq.${own}`]);
    assert.equal(asked("chapters").length, 2, "the bootstrap's count and the rows");
    assert.deepEqual(backend.log.filter((r) => r.op !== "select").map((r) => r.table), ["profiles"]);

    backend.log = [];
    const unlisted = await getWorkspaceSnapshot("theirs");
    assert.equal(unlisted?.activeProject?.id, own);
    assert.deepEqual(unlisted?.worldElements.map((e) => e.id), ["mine"]);
    assert.deepEqual(asked("world_elements"), ["project_id=eq.theirs", `project_id=eq.${own}`]);
  });

  it("calendars come back with the type calendar", async () => {
    backend.signIn(user("u1"));
    const first = await getWorkspaceSnapshot();
    backend.rows("world_elements").push({ id: "cal", project_id: first!.activeProject!.id, type: "timeline", attributes: { workspaceKind: "calendar" } });
    const snapshot = await getWorkspaceSnapshot();
    assert.equal(snapshot?.worldElements[0].type, "calendar");
    assert.equal(backend.rows("world_elements")[0].type, "timeline");
  });
});

describe("public snapshot", () => {
  const project = {
    id: "pub",
    user_id: "owner",
    title: "Open",
    is_public: true,
    public_role: "",
    invite_token: "secret-token",
    invite_token_enabled: true,
    invite_token_role: "editor",
  };

  it("is null when the public switch is off", async () => {
    backend.rows("projects").push({ ...project, is_public: false });
    assert.equal(await getPublicWorkspaceSnapshot("pub"), null);
  });

  it("never carries the invite-link columns and defaults the role to viewer", async () => {
    backend.rows("projects").push(project);
    const snapshot = await getPublicWorkspaceSnapshot("pub");
    assert.ok(snapshot);
    const text = JSON.stringify(snapshot);
    assert.ok(!text.includes("invite_token"), text);
    assert.ok(!text.includes("secret-token"));
    assert.equal(snapshot.activeRole, "viewer");
    assert.equal(snapshot.user, null);
    assert.deepEqual(snapshot.files, []);
  });

  it("chapters that cannot be read count as none", async () => {
    backend.rows("projects").push({ ...project, public_role: "editor" });
    backend.failWhen = (r) => (r.table === "chapters" ? { message: "denied" } : null);
    const snapshot = await getPublicWorkspaceSnapshot("pub");
    assert.deepEqual(snapshot?.chapters, []);
    assert.equal(snapshot?.activeRole, "editor");
  });
});

describe("new world elements", () => {
  const cases: { name: string; existing: [string, Record<string, unknown>][]; kind: string; name_: string; type: string; storedType: string }[] = [
    {
      name: "a calendar after two timelines and one calendar",
      existing: [["timeline", {}], ["timeline", {}], ["timeline", { workspaceKind: "calendar" }]],
      kind: "calendar",
      name_: "New Calendar 4",
      type: "calendar",
      storedType: "timeline",
    },
    { name: "the first map", existing: [], kind: "map", name_: "New Item 1", type: "map", storedType: "map" },
    { name: "a second lore entry", existing: [["lore", {}]], kind: "lore", name_: "New Lore Entry 2", type: "lore", storedType: "lore" },
  ];
  for (const c of cases) {
    it(`${c.name} is named ${c.name_}`, async () => {
      for (const [type, attributes] of c.existing) backend.rows("world_elements").push({ project_id: "p", type, attributes });
      const element = await createWorldElement("p", c.kind);
      assert.equal(element.name, c.name_);
      assert.equal(element.type, c.type);
      assert.equal(backend.rows("world_elements").at(-1)!.type, c.storedType);
    });
  }

  it("a location takes the given category, a character ignores it", async () => {
    const location = await createWorldElement("p", "location", { category: "City" });
    const character = await createWorldElement("p", "character", { category: "City" });
    assert.deepEqual(location.attributes, { category: "City" });
    assert.equal((character.attributes as Record<string, unknown>).category, undefined);
    assert.equal((character.attributes as Record<string, unknown>).role, "Supporting");
  });
});

describe("reordering world elements", () => {
  it("an unknown id throws before anything is written", async () => {
    backend.rows("world_elements").push({ id: "a", project_id: "p", type: "lore", attributes: {} });
    await assert.rejects(reorderWorldElements(["a", "ghost"]), { message: "Element ghost not found" });
    assert.ok(!backend.log.some((r) => r.op === "upsert"));
  });

  it("a calendar is written back with its stored type", async () => {
    backend.rows("world_elements").push(
      { id: "cal", project_id: "p", type: "timeline", name: "C", description: "", attributes: { workspaceKind: "calendar" } },
      { id: "t", project_id: "p", type: "timeline", name: "T", description: "", attributes: null },
    );
    await reorderWorldElements(["t", "cal"]);
    const byId = Object.fromEntries(backend.rows("world_elements").map((r) => [r.id, r]));
    assert.equal(byId.cal.type, "timeline");
    assert.deepEqual(byId.cal.attributes, { workspaceKind: "calendar", order_index: 1 });
    assert.deepEqual(byId.t.attributes, { order_index: 0 });
  });
});

describe("project deletion", () => {
  // Issue 8: the files were removed before the row, and a refused row
  // deletion (a member's) was reported as success; the owner's files were
  // gone while the project stayed.
  it("a member's delete fails and removes no stored object", async () => {
    backend.signIn(user("member"));
    backend.rows("projects").push({ id: "p", user_id: "owner", title: "Theirs" });
    backend.rows("files").push({ id: "f", user_id: "owner", project_id: "p", file_path: "owner/files/1-a.png" });
    await assert.rejects(deleteProject("p"), { message: "The project could not be deleted." });
    assert.equal(backend.rows("projects").length, 1);
    assert.deepEqual(backend.storageLog, []);
  });

  it("the owner's delete removes the row first, then the objects in one call", async () => {
    backend.signIn(user("owner"));
    backend.rows("projects").push({ id: "p", user_id: "owner", title: "Mine" });
    backend.rows("files").push(
      { id: "f1", user_id: "owner", project_id: "p", file_path: "owner/files/1-a.png" },
      { id: "f2", user_id: "owner", project_id: "p", file_path: "owner/files/2-b.png" },
    );
    await deleteProject("p");
    assert.equal(backend.rows("projects").length, 0);
    assert.deepEqual(backend.storageLog.map((s) => s.op), ["remove"]);
    assert.deepEqual(backend.storageLog[0].args[1], ["owner/files/1-a.png", "owner/files/2-b.png"]);
  });

  it("a storage failure after the deletion is only logged", async () => {
    backend.signIn(user("owner"));
    backend.rows("projects").push({ id: "p", user_id: "owner", title: "Mine" });
    backend.rows("files").push({ id: "f1", user_id: "owner", project_id: "p", file_path: "x" });
    backend.storageFailWhen = () => ({ message: "storage down" });
    await deleteProject("p");
    assert.equal(backend.rows("projects").length, 0);
  });
});

describe("errors", () => {
  it("without a client every operation says Supabase is not initialized", async () => {
    const undo = configureDataServices({ getClient: async () => null });
    try {
      for (const run of [() => getWorkspaceSnapshot(), () => createWorldElement("p", "idea"), () => deleteProject("p")]) {
        await assert.rejects(run(), { message: "Supabase is not initialized." });
      }
    } finally {
      undo();
    }
  });

  const signInTexts: [string, () => Promise<unknown>, string][] = [
    ["create a project", () => createProject("T", null), "You must be logged in to create a project."],
    ["delete a project", () => deleteProject("p"), "You must be logged in to delete a project."],
    ["update the profile", () => updateWorkspaceProfile({ name: "x" }), "You must be logged in to update your profile."],
  ];
  for (const [name, run, message] of signInTexts) {
    it(`nobody signed in cannot ${name}`, async () => assert.rejects(run(), { message }));
  }

  it("a backend error reaches the caller unchanged", async () => {
    backend.signIn(user("u1"));
    const failure = { message: "new row violates row-level security policy", code: "42501" };
    backend.failWhen = (r) => (r.op === "insert" && r.table === "projects" ? failure : null);
    await assert.rejects(createProject("T", null), (error) => error === failure);
  });

  it("a new project gets one first chapter with the given id", async () => {
    backend.signIn(user("u1"));
    const project = await createProject("", null, "pid", "cid");
    assert.equal(project.title, "New Project");
    assert.deepEqual(backend.rows("chapters").map((c) => [c.id, c.title, c.project_id]), [["cid", "Chapter 1", "pid"]]);
  });
});
