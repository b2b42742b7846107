import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ChapterRow, FileRow, WorkspaceSnapshot, WorldElement } from "../../../web/foundation/data/types";
import { ChapterGoneError, createChapterOperations } from "../../../web/foundation/workspace/chapters-slice";
import { createElementOperations } from "../../../web/foundation/workspace/elements-slice";
import type { WorkspaceEnvironment, WorkspaceServices } from "../../../web/foundation/workspace/environment";
import { createFileOperations } from "../../../web/foundation/workspace/files-slice";
import { createProjectOperations } from "../../../web/foundation/workspace/projects-slice";
import { createSaveQueue } from "../../../web/foundation/workspace/save-queue";

const NOW = Date.UTC(2026, 11, 17, 8, 0, 0);

function chapter(id: string, order: number, extra: Partial<ChapterRow> = {}): ChapterRow {
  return { id, project_id: "p", title: `Chapter ${order + 1}`, content: { text: "" }, word_count: 0, order_index: order, created_at: "", updated_at: "", ...extra };
}

function snapshotWith(extra: Partial<WorkspaceSnapshot> = {}): WorkspaceSnapshot {
  const project = { id: "p", user_id: "u", title: "P", description: null, genre: null, scratchpad: null, settings: null, created_at: "2026-01-01T00:00:00Z", updated_at: "2026-01-01T00:00:00Z" };
  return {
    user: { id: "u" } as never,
    profile: { id: "u", name: null, language: "en", experience_level: null, genre: null, project_name: null, storage_used: 100 },
    projects: [project],
    activeProject: project,
    activeRole: "owner",
    chapters: [chapter("c1", 0), chapter("c2", 1), chapter("c3", 2)],
    worldElements: [],
    files: [],
    ...extra,
  };
}

/** A provider stand-in: the snapshot, a queue log, a sync counter and scripted services. */
function harness(options: { offline?: boolean; snapshot?: WorkspaceSnapshot | null; services?: Partial<WorkspaceServices> } = {}) {
  let snapshot = options.snapshot === undefined ? snapshotWith() : options.snapshot;
  const queued: { action: string; payload: Record<string, unknown> }[] = [];
  const reloads: { projectId: string | null | undefined; silent?: boolean }[] = [];
  const timers: { ms: number; run: () => void }[] = [];
  const stored: string[] = [];
  let syncing = 0;
  let maxSyncing = 0;
  let ids = 0;
  const env: WorkspaceEnvironment = {
    services: options.services as WorkspaceServices,
    snapshot: () => snapshot,
    update: (change) => {
      if (snapshot) snapshot = change(snapshot);
    },
    offlineMode: () => !!options.offline,
    track: async (work) => {
      syncing += 1;
      maxSyncing = Math.max(maxSyncing, syncing);
      try {
        return await work();
      } finally {
        syncing -= 1;
      }
    },
    enqueue: async (action, payload) => {
      queued.push({ action, payload });
    },
    cacheSnapshot: async () => {},
    t: (key) => `t(${key})`,
    now: () => NOW,
    randomId: () => `00000000-0000-4000-8000-${String(++ids).padStart(12, "0")}`,
    reload: async (projectId, opts) => {
      reloads.push({ projectId, silent: opts?.silent });
    },
    selectCharacter: () => {},
    storeActiveProjectId: (id) => stored.push(id),
    later: (ms, run) => timers.push({ ms, run }),
    client: () => null,
    setInvitations: () => {},
  };
  return {
    env,
    queued,
    reloads,
    timers,
    stored,
    get snapshot() {
      return snapshot;
    },
    get maxSyncing() {
      return maxSyncing;
    },
    get syncing() {
      return syncing;
    },
  };
}

describe("offline record changes inside the host", () => {
  it("a chapter in a three-chapter project is Chapter 4 at position 3 with a client id, and its creation is queued", async () => {
    const h = harness({ offline: true });
    const created = await createChapterOperations(h.env).createChapterRecord();
    assert.equal(created.title, "Chapter 4");
    assert.equal(created.order_index, 3);
    assert.match(created.id, /^[0-9a-f-]{36}$/);
    assert.equal(created.created_at, new Date(NOW).toISOString());
    assert.deepEqual(h.snapshot!.chapters.map((c) => c.id), ["c1", "c2", "c3", created.id]);
    assert.deepEqual(h.queued, [{ action: "create_chapter", payload: { id: created.id, projectId: "p", title: "Chapter 4" } }]);
  });

  it("reordering two of three chapters leaves those two", async () => {
    const h = harness({ offline: true });
    await createChapterOperations(h.env).reorderChapters(["c3", "c1"]);
    assert.deepEqual(h.snapshot!.chapters.map((c) => [c.id, c.order_index]), [["c3", 0], ["c1", 1]]);
    assert.deepEqual(h.queued[0], { action: "reorder_chapters", payload: { chapterIds: ["c3", "c1"] } });
  });

  it("a saved chapter keeps other content keys and counts words like the online save", async () => {
    const h = harness({ offline: true, snapshot: snapshotWith({ chapters: [chapter("c1", 0, { content: { text: "a", keep: 1 } })] }) });
    const saved = await createChapterOperations(h.env).saveChapterRecord("c1", "<p>one</p><p>two</p>", undefined, "s");
    assert.deepEqual(saved.content, { text: "<p>one</p><p>two</p>", keep: 1, synopsis: "s" });
    assert.equal(saved.word_count, 2);
    assert.deepEqual(h.queued[0].payload, { id: "c1", content: "<p>one</p><p>two</p>", synopsis: "s" });
    await assert.rejects(createChapterOperations(h.env).saveChapterRecord("nope", ""), { message: "Chapter not found." });
  });

  it("a calendar keeps its type and marker, and its creation is queued with the kind", async () => {
    const h = harness({ offline: true });
    const calendar = await createElementOperations(h.env).createWorldElementRecord("calendar");
    assert.equal(calendar.type, "calendar");
    assert.equal(calendar.name, "t(workspace.newElement.calendar)");
    assert.equal((calendar.attributes as Record<string, unknown>).workspaceKind, "calendar");
    assert.deepEqual(h.queued[0].payload, { id: calendar.id, projectId: "p", type: "calendar", options: { name: calendar.name, description: "" } });
  });

  it("a new project gets its own copy and a queued creation carrying the first chapter's id", async () => {
    const h = harness({ offline: true });
    const copies: WorkspaceSnapshot[] = [];
    h.env.cacheSnapshot = async (s) => {
      copies.push(s);
    };
    const project = await createProjectOperations(h.env).createProjectRecord("", "Fantasy");
    assert.equal(project.title, "New Project");
    assert.equal(h.snapshot!.activeProject!.id, "p", "the active project does not change");
    assert.equal(copies[0].activeProject!.id, project.id);
    assert.equal(copies[0].chapters[0].title, "Chapter 1");
    assert.deepEqual(h.queued[0], {
      action: "create_project",
      payload: { id: project.id, title: "New Project", genre: "Fantasy", initialChapterId: copies[0].chapters[0].id },
    });
  });

  const refusals: [string, (h: ReturnType<typeof harness>) => Promise<unknown>, string][] = [
    ["file upload", (h) => createFileOperations(h.env).uploadFileRecord(new Blob([])), "Offline file uploads need a connection right now."],
    ["file deletion", (h) => createFileOperations(h.env).deleteFileRecord("f"), "Offline file deletion needs a connection right now."],
    ["portrait upload", (h) => createElementOperations(h.env).uploadCharacterImageRecord("c", new Blob([])), "Offline image uploads need a connection right now."],
    ["portrait removal", (h) => createElementOperations(h.env).removeCharacterImageRecord("c"), "Offline image removal needs a connection right now."],
  ];
  for (const [name, run, message] of refusals) {
    it(`${name} is refused with a clear text and queues nothing`, async () => {
      const h = harness({ offline: true });
      await assert.rejects(run(h), { message });
      assert.deepEqual(h.queued, []);
    });
  }
});

describe("online record changes", () => {
  it("deleting a file that is not listed says so and never raises the sync flag", async () => {
    const h = harness({ services: {} });
    await assert.rejects(createFileOperations(h.env).deleteFileRecord("ghost"), { message: "File not found." });
    assert.equal(h.maxSyncing, 0);
  });

  it("deleting a portrait's file lets the character go of it and lowers storage use", async () => {
    const file: FileRow = { id: "f", user_id: "u", project_id: "p", file_name: "a", file_path: "u/files/1-a", file_size: 40, mime_type: null, created_at: "" };
    const character = { id: "ch", project_id: "p", type: "character", name: "C", description: "", attributes: { image_path: "u/files/1-a", notes: "keep" }, created_at: "", updated_at: "" } as WorldElement;
    const calls: string[] = [];
    const h = harness({
      snapshot: snapshotWith({ files: [file], worldElements: [character] }),
      services: {
        updateWorldElement: async (id, updates) => {
          calls.push(`update ${id}`);
          return { ...character, ...updates } as WorldElement;
        },
        deleteWorkspaceFile: async () => {
          calls.push("delete file");
          return file;
        },
      },
    });
    await createFileOperations(h.env).deleteFileRecord("f");
    assert.deepEqual(calls, ["update ch", "delete file"]);
    assert.deepEqual(h.snapshot!.files, []);
    assert.equal(h.snapshot!.profile!.storage_used, 60);
    const attributes = h.snapshot!.worldElements[0].attributes as Record<string, unknown>;
    assert.equal(attributes.image_path, "");
    assert.equal(attributes.notes, "keep");
  });

  it("a portrait whose record update fails removes the new file, reloads, then throws", async () => {
    const character = { id: "ch", project_id: "p", type: "character", name: "C", description: "", attributes: {}, created_at: "", updated_at: "" } as WorldElement;
    const failure = new Error("update refused");
    const deleted: string[] = [];
    const h = harness({
      snapshot: snapshotWith({ worldElements: [character] }),
      services: {
        uploadCharacterImage: async () => ({ id: "new-file", file_path: "x", file_size: 5 }) as FileRow,
        updateWorldElement: async () => {
          throw failure;
        },
        deleteWorkspaceFile: async (id) => {
          deleted.push(id);
          return {} as FileRow;
        },
      },
    });
    await assert.rejects(createElementOperations(h.env).uploadCharacterImageRecord("ch", new Blob([])), (e) => e === failure);
    assert.deepEqual(deleted, ["new-file"]);
    assert.deepEqual(h.reloads, [{ projectId: "p", silent: false }]);
  });

  it("deleting the active project makes the first remaining one active and reloads it 50 ms later", async () => {
    const other = { ...snapshotWith().activeProject!, id: "q", title: "Q" };
    const h = harness({
      snapshot: snapshotWith({ projects: [snapshotWith().activeProject!, other] }),
      services: { deleteProject: async () => {} },
    });
    await createProjectOperations(h.env).deleteProjectRecord("p");
    assert.equal(h.snapshot!.activeProject!.id, "q");
    assert.deepEqual(h.snapshot!.chapters, []);
    assert.deepEqual(h.stored, ["q"]);
    assert.equal(h.timers[0].ms, 50);
    h.timers[0].run();
    assert.deepEqual(h.reloads, [{ projectId: "q", silent: false }]);
  });

  it("deleting the last project leaves no active project", async () => {
    const h = harness({ services: { deleteProject: async () => {} } });
    await createProjectOperations(h.env).deleteProjectRecord("p");
    assert.equal(h.snapshot!.activeProject, null);
    assert.deepEqual(h.timers, []);
  });

  it("an online reorder keeps an unnamed chapter in its place", async () => {
    const h = harness({ services: { reorderChapters: async () => {} } });
    await createChapterOperations(h.env).reorderChapters(["c3", "c1"]);
    assert.deepEqual(h.snapshot!.chapters.map((c) => [c.id, c.order_index]), [["c3", 0], ["c2", 1], ["c1", 1]]);
  });

  it("operations that need a project say when there is none", async () => {
    const h = harness({ snapshot: snapshotWith({ activeProject: null }), services: {} });
    await assert.rejects(createChapterOperations(h.env).createChapterRecord(), { message: "No active project available." });
    await assert.rejects(createElementOperations(h.env).createQuickIdea("x"), { message: "No active project available." });
  });
});

describe("saving one record several times", () => {
  function deferredSaves() {
    const pending: { args: { html: string; title?: string }; resolve: (row: ChapterRow) => void }[] = [];
    const h = harness({
      services: {
        updateChapterContent: (id, html, title) =>
          new Promise<ChapterRow>((resolve) => pending.push({ args: { html, title }, resolve: (row) => resolve(row) })),
      },
    });
    return { h, pending, ops: createChapterOperations(h.env) };
  }
  const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

  it("sends one save at a time and merges the drafts waiting behind it", async () => {
    const { pending, ops } = deferredSaves();
    const first = ops.saveChapterRecord("c1", "<p>a</p>", "Title A");
    await tick();
    const second = ops.saveChapterRecord("c1", "<p>ab</p>");
    const third = ops.saveChapterRecord("c1", "<p>abc</p>");
    await tick();
    assert.equal(pending.length, 1, "only one save in flight");
    pending[0].resolve(chapter("c1", 0, { content: { text: "<p>a</p>" } }));
    await tick();
    assert.equal(pending.length, 2);
    assert.deepEqual(pending[1].args, { html: "<p>abc</p>", title: undefined });
    pending[1].resolve(chapter("c1", 0, { content: { text: "<p>abc</p>" } }));
    const results = await Promise.all([first, second, third]);
    assert.deepEqual(results.map((r) => (r.content as { text: string }).text), ["<p>a</p>", "<p>abc</p>", "<p>abc</p>"]);
  });

  it("an older echo never replaces newer text in the snapshot", async () => {
    const { h, pending, ops } = deferredSaves();
    void ops.saveChapterRecord("c1", "<p>old</p>");
    await tick();
    const newer = ops.saveChapterRecord("c1", "<p>new</p>");
    pending[0].resolve(chapter("c1", 0, { content: { text: "<p>old</p>" }, word_count: 1 }));
    await tick();
    assert.notDeepEqual(h.snapshot!.chapters[0].content, { text: "<p>old</p>" });
    pending[1].resolve(chapter("c1", 0, { content: { text: "<p>new</p>" } }));
    await newer;
    assert.deepEqual(h.snapshot!.chapters[0].content, { text: "<p>new</p>" });
  });

  it("keeps a column that only an older waiting save gave", async () => {
    const runs: Record<string, unknown>[] = [];
    let release!: () => void;
    const queue = createSaveQueue<Record<string, unknown>, number>(
      async (_key, args) => {
        runs.push(args);
        if (runs.length === 1) await new Promise<void>((resolve) => (release = resolve));
        return runs.length;
      },
      (older, newer) => ({ ...older, ...newer }),
    );
    const a = queue.save("e", { name: "first" });
    const b = queue.save("e", { name: "Renamed" });
    const c = queue.save("e", { attributes: { x: 1 } });
    release();
    await Promise.all([a, b, c]);
    assert.deepEqual(runs, [{ name: "first" }, { name: "Renamed", attributes: { x: 1 } }]);
    assert.equal(queue.busy("e"), false);
  });
});

describe("saving chapters whose saves fail", () => {
  // The chapter saves of a page once ran through one queue for all
  // chapters, where a failed save went back to its head: a chapter deleted
  // on another device then failed for ever and no other chapter was saved.
  it("a chapter whose save never ends or fails holds back no other chapter", async () => {
    const calls: string[] = [];
    const h = harness({
      services: {
        updateChapterContent: (id, html) => {
          calls.push(`${id}:${html}`);
          if (id === "c1") return calls.length === 1 ? new Promise<ChapterRow>(() => undefined) : Promise.reject(new Error("offline"));
          return Promise.resolve(chapter(id, 1, { content: { text: html } }));
        },
      },
    });
    const ops = createChapterOperations(h.env);
    void ops.saveChapterRecord("c1", "<p>stuck</p>");
    const saved = await ops.saveChapterRecord("c2", "<p>B</p>");
    assert.deepEqual(saved.content, { text: "<p>B</p>" });
    assert.deepEqual(h.snapshot!.chapters[1].content, { text: "<p>B</p>" });
    assert.deepEqual(calls, ["c1:<p>stuck</p>", "c2:<p>B</p>"]);
  });

  it("a chapter that no longer exists is reported as gone and leaves the snapshot; other failures pass through", async () => {
    const missing = Object.assign(new Error("JSON object requested, multiple (or no) rows returned"), { code: "PGRST116" });
    const refused = Object.assign(new Error("permission denied"), { code: "42501" });
    const h = harness({ services: { updateChapterContent: (id) => Promise.reject(id === "c1" ? missing : refused) } });
    const ops = createChapterOperations(h.env);
    await assert.rejects(ops.saveChapterRecord("c1", "<p>kept</p>"), (error: unknown) => error instanceof ChapterGoneError && error.chapterId === "c1" && error.message === "Chapter not found.");
    assert.deepEqual(h.snapshot!.chapters.map((c) => c.id), ["c2", "c3"]);
    await assert.rejects(ops.saveChapterRecord("c2", "<p>x</p>"), refused);
    assert.deepEqual(h.snapshot!.chapters.map((c) => c.id), ["c2", "c3"]);
  });
});

describe("a portrait change racing a save of the same character", () => {
  it("starts from the attributes the save before it wrote, so typed notes survive", async () => {
    const character = { id: "ch", project_id: "p", type: "character", name: "C", description: "", attributes: { notes: "old" }, created_at: "", updated_at: "" } as WorldElement;
    const sent: Record<string, unknown>[] = [];
    let releaseFirst!: () => void;
    const h = harness({
      snapshot: snapshotWith({ worldElements: [character] }),
      services: {
        uploadCharacterImage: async () => ({ id: "f", file_path: "u/characters/p/ch/1-face.png", file_size: 1 }) as FileRow,
        updateWorldElement: async (_id, updates) => {
          sent.push(updates.attributes as Record<string, unknown>);
          if (sent.length === 1) await new Promise<void>((resolve) => (releaseFirst = resolve));
          return { ...character, ...updates } as WorldElement;
        },
      },
    });
    const ops = createElementOperations(h.env);
    const typing = ops.saveWorldElementRecord("ch", { attributes: { notes: "typed while uploading" } });
    const portrait = ops.uploadCharacterImageRecord("ch", new Blob([]));
    await new Promise((resolve) => setTimeout(resolve, 0));
    releaseFirst();
    await Promise.all([typing, portrait]);
    assert.equal(sent.length, 2);
    assert.deepEqual(sent[1].notes, "typed while uploading");
    assert.equal(sent[1].image_path, "u/characters/p/ch/1-face.png");
    const attributes = h.snapshot!.worldElements[0].attributes as Record<string, unknown>;
    assert.equal(attributes.notes, "typed while uploading");
    assert.equal(attributes.image_path, "u/characters/p/ch/1-face.png");
  });
});
