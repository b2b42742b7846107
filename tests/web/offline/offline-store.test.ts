import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import { configureDataServices } from "../../../web/foundation/data";
import {
  cacheWorkspaceSnapshot,
  configureOfflineStore,
  enqueueSyncAction,
  forgetOfflineUser,
  getSyncStatus,
  openOfflineDatabase,
  processSyncQueue,
  readCachedWorkspaceSnapshot,
  subscribeSyncStatus,
} from "../../../web/foundation/offline";
import { resetOfflineDatabase } from "../../../web/foundation/offline/database";
import { FakeBackend } from "../support/fake-supabase";
import { createSqlHost, type SqlHost } from "../support/sql-host";

const T = 1_800_000_000_000;
let now = T;
let online = true;
let host: SqlHost;
let backend: FakeBackend;
let logged: unknown[][];
let restore: (() => void)[] = [];
let ids = 0;

beforeEach(async () => {
  now = T;
  online = true;
  ids = 0;
  logged = [];
  host = await createSqlHost();
  backend = new FakeBackend();
  backend.signIn({ id: "alice", user_metadata: {} });
  resetOfflineDatabase();
  restore = [
    configureOfflineStore({
      isDesktopHost: () => true,
      invoke: host.invoke,
      isBrowserOnline: () => online,
      now: () => now,
      randomId: () => `id-${++ids}`,
      log: { error: (...args: unknown[]) => logged.push(args), warn: () => {} },
    }),
    configureDataServices({ getClient: async () => backend.client(), now: () => now }),
  ];
});

afterEach(() => {
  for (const undo of restore.reverse()) undo();
  resetOfflineDatabase();
});

function queueRows() {
  return host.rows("SELECT id, action, retry_count, last_error, user_id FROM sync_queue ORDER BY created_at, rowid");
}

/** A chapter row in the fake backend, and the queued save of it. */
function seedChapter(id: string) {
  backend.rows("chapters").push({ id, project_id: "p", title: id, content: { text: "" }, word_count: 0, order_index: 0 });
}

describe("the local database", () => {
  it("is opened once and its schema made once", async () => {
    const [a, b] = await Promise.all([openOfflineDatabase(), openOfflineDatabase()]);
    assert.equal(a, b);
    assert.equal(host.calls.filter((c) => c.command === "plugin:sql|load").length, 1);
    const tables = host.rows("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') ORDER BY name").map((r) => r.name);
    for (const name of ["idx_sync_errors_created_at", "idx_sync_queue_created_at", "sync_errors", "sync_queue", "workspace_snapshots"]) {
      assert.ok(tables.includes(name), name);
    }
  });

  it("a queue table from before the retry columns gains them", async () => {
    host.db.exec("CREATE TABLE sync_queue (id TEXT PRIMARY KEY, action TEXT NOT NULL, payload TEXT NOT NULL, created_at INTEGER NOT NULL)");
    await openOfflineDatabase();
    const columns = host.rows("PRAGMA table_info(sync_queue)").map((r) => r.name);
    assert.deepEqual(columns, ["id", "action", "payload", "created_at", "retry_count", "last_error", "user_id"]);
  });

  it("a failed open is logged, thrown, and tried again by the next call", async () => {
    host.broken = true;
    await assert.rejects(openOfflineDatabase());
    assert.equal(logged[0][0], "Failed to load offline database:");
    host.broken = false;
    await openOfflineDatabase();
  });
});

describe("the offline copy", () => {
  const snapshot = (projectId: string | null, marker: string) => ({
    user: { id: "alice" },
    profile: null,
    projects: [],
    activeProject: projectId ? { id: projectId, title: marker } : null,
    chapters: [],
    worldElements: [],
    files: [],
    marker,
  });

  it("a copy without an active project writes the latest row twice with the same content", async () => {
    await cacheWorkspaceSnapshot(snapshot(null, "x") as never);
    const rows = host.rows("SELECT project_key, snapshot FROM workspace_snapshots");
    assert.deepEqual(rows.map((r) => r.project_key), ["__latest__"]);
    assert.equal(host.calls.filter((c) => c.command === "plugin:sql|execute" && String(c.args.query).startsWith("INSERT INTO workspace_snapshots")).length, 2);
  });

  it("reading a project never copied gives the user's newest copy", async () => {
    await cacheWorkspaceSnapshot(snapshot("p1", "first") as never);
    now += 10;
    await cacheWorkspaceSnapshot(snapshot("p2", "second") as never);
    const read = (await readCachedWorkspaceSnapshot("alice", "never")) as unknown as { marker: string };
    assert.equal(read.marker, "second");
    const own = (await readCachedWorkspaceSnapshot("alice", "p1")) as unknown as { marker: string };
    assert.equal(own.marker, "first");
    assert.equal(await readCachedWorkspaceSnapshot("bob", "p1"), null);
  });

  it("text that is not JSON gives null and a logged failure", async () => {
    await openOfflineDatabase();
    host.db.exec("INSERT INTO workspace_snapshots VALUES ('alice', 'p', '{broken', 1)");
    assert.equal(await readCachedWorkspaceSnapshot("alice", "p"), null);
    assert.equal(logged.at(-1)![0], "Failed to parse cached workspace snapshot:");
  });

  it("a public snapshot (no user) is never written", async () => {
    await cacheWorkspaceSnapshot({ ...snapshot("p", "x"), user: null } as never);
    assert.equal(host.calls.length, 0);
  });

  it("forgetting a user removes that user's copies and queued changes only", async () => {
    await cacheWorkspaceSnapshot(snapshot("p1", "alice's") as never);
    await cacheWorkspaceSnapshot({ ...snapshot("p9", "bob's"), user: { id: "bob" } } as never);
    await enqueueSyncAction("delete_chapter", { id: "a" }, "alice");
    await enqueueSyncAction("delete_chapter", { id: "b" }, "bob");
    await forgetOfflineUser("alice");
    assert.equal(await readCachedWorkspaceSnapshot("alice", "p1"), null);
    assert.equal(((await readCachedWorkspaceSnapshot("bob", "p9")) as unknown as { marker: string }).marker, "bob's");
    assert.deepEqual(queueRows().map((r) => r.user_id), ["bob"]);
  });
});

describe("the change queue", () => {
  it("outside the host a pass returns 0 and touches no database", async () => {
    const undo = configureOfflineStore({ isDesktopHost: () => false });
    try {
      assert.equal(await processSyncQueue(), 0);
      assert.equal(host.calls.length, 0);
    } finally {
      undo();
    }
  });

  it("a pass while the browser is offline sets the offline flag and replays nothing", async () => {
    await enqueueSyncAction("delete_chapter", { id: "c" }, "alice");
    online = false;
    assert.equal(await processSyncQueue(), 0);
    assert.equal(getSyncStatus().isOffline, true);
    assert.equal(queueRows().length, 1);
    online = true;
  });

  it("changes queued in the same millisecond replay in queue order", async () => {
    for (const title of ["A", "B", "C", "D"]) await enqueueSyncAction("create_chapter", { id: `ch-${title}`, projectId: "p", title }, "alice");
    assert.equal(await processSyncQueue(), 4);
    assert.deepEqual(backend.rows("chapters").map((c) => [c.title, c.order_index]), [["A", 0], ["B", 1], ["C", 2], ["D", 3]]);
    assert.deepEqual(queueRows(), []);
  });

  it("a failing row ends the pass: it gets one try and an error row, the row behind it is untouched", async () => {
    await enqueueSyncAction("update_chapter", { id: "missing", content: "<p>x</p>" }, "alice");
    seedChapter("c2");
    await enqueueSyncAction("update_chapter", { id: "c2", content: "<p>y</p>" }, "alice");
    assert.equal(await processSyncQueue(), 0);
    const rows = queueRows();
    assert.equal(rows[0].retry_count, 1);
    assert.match(String(rows[0].last_error), /rows returned/);
    assert.equal(rows[1].retry_count, 0);
    assert.equal(host.rows("SELECT item_id FROM sync_errors")[0].item_id, rows[0].id);
    assert.match(String(logged.at(-1)![0]), /^Failed to process sync item id-\d+ \(attempt 1\):$/);
  });

  it("a row that failed once waits 2,000 ms from its queue time; another record's row goes meanwhile", async () => {
    backend.failWhen = (r) => (r.op === "update" && r.filters.includes("id=eq.c1") && now === T ? { message: "offline" } : null);
    seedChapter("c1");
    seedChapter("c2");
    await enqueueSyncAction("update_chapter", { id: "c1", content: "<p>one</p>" }, "alice");
    await processSyncQueue();
    await enqueueSyncAction("update_chapter", { id: "c2", content: "<p>two</p>" }, "alice");
    now = T + 1999;
    assert.equal(await processSyncQueue(), 1, "B replayed, A skipped");
    assert.equal(queueRows().length, 1);
    now = T + 2000;
    assert.equal(await processSyncQueue(), 1);
    assert.deepEqual(queueRows(), []);
  });

  // Issue 8: a waiting row was skipped while a later row of the same record
  // was replayed; the older save, replayed afterwards, overwrote the newer.
  it("a later change of a waiting record waits too, so the newest text lands last", async () => {
    seedChapter("c1");
    backend.failWhen = (r) => (r.op === "update" && now === T ? { message: "offline" } : null);
    await enqueueSyncAction("update_chapter", { id: "c1", content: "<p>old</p>" }, "alice");
    await processSyncQueue();
    await enqueueSyncAction("update_chapter", { id: "c1", content: "<p>new</p>" }, "alice");
    now = T + 1000;
    assert.equal(await processSyncQueue(), 0);
    now = T + 2000;
    assert.equal(await processSyncQueue(), 2);
    assert.equal((backend.rows("chapters")[0].content as { text: string }).text, "<p>new</p>");
  });

  it("waits double after each failure and stops after 5 tries, keeping the row", async () => {
    backend.failWhen = (r) => (r.op === "delete" ? { message: "denied" } : null);
    await enqueueSyncAction("delete_chapter", { id: "c" }, "alice");
    const tries = [0, 2000, 4000, 8000, 16000];
    for (const [i, at] of tries.entries()) {
      now = T + at - 1;
      if (i > 0) {
        await processSyncQueue();
        assert.equal(queueRows()[0].retry_count, i, `not yet at ${at - 1}`);
      }
      now = T + at;
      await processSyncQueue();
      assert.equal(queueRows()[0].retry_count, i + 1);
    }
    now = T + 10 * 60_000;
    assert.equal(await processSyncQueue(), 0);
    assert.equal(queueRows()[0].retry_count, 5);
    assert.equal(host.rows("SELECT count(*) AS n FROM sync_errors")[0].n, 5);
    assert.equal(backend.log.filter((r) => r.op === "delete").length, 5);
  });

  it("changes queued by one user are not replayed while another is signed in", async () => {
    await enqueueSyncAction("create_chapter", { id: "x", projectId: "p", title: "Alice's" }, "alice");
    backend.signIn({ id: "bob", user_metadata: {} });
    assert.equal(await processSyncQueue(), 0);
    assert.equal(backend.rows("chapters").length, 0);
    backend.signIn({ id: "alice", user_metadata: {} });
    assert.equal(await processSyncQueue(), 1);
  });

  it("a queued project replays into one project with one Chapter 1 carrying the queued chapter id", async () => {
    await enqueueSyncAction("create_project", { id: "np", title: "Offline Novel", genre: null, initialChapterId: "nc" }, "alice");
    await processSyncQueue();
    assert.deepEqual(backend.rows("projects").map((p) => [p.id, p.title, p.user_id]), [["np", "Offline Novel", "alice"]]);
    assert.deepEqual(backend.rows("chapters").map((c) => [c.id, c.title, c.project_id]), [["nc", "Chapter 1", "np"]]);
  });

  it("an unknown action fails its row like any replay failure", async () => {
    await enqueueSyncAction("teleport" as never, {}, "alice");
    await processSyncQueue();
    assert.equal(queueRows()[0].last_error, "Unsupported sync action: teleport");
  });

  it("two passes asked for at once run one after the other and replay each row once", async () => {
    for (const title of ["A", "B"]) await enqueueSyncAction("create_chapter", { id: title, projectId: "p", title }, "alice");
    const states: boolean[] = [];
    const unsubscribe = subscribeSyncStatus((s) => states.push(s.isSyncing));
    const counts = await Promise.all([processSyncQueue(), processSyncQueue(), processSyncQueue()]);
    unsubscribe();
    assert.deepEqual(counts, [2, 0, 0]);
    assert.equal(backend.rows("chapters").length, 2);
    assert.deepEqual(states, [true, false]);
  });

  it("a queue failure is logged and swallowed", async () => {
    host.broken = true;
    await enqueueSyncAction("delete_chapter", { id: "c" }, "alice");
    assert.equal(logged.at(-1)![0], "Failed to add to sync queue:");
  });
});
