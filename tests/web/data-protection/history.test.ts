import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  actionTone,
  authorInitials,
  authorName,
  entityKindLabel,
  loadHistory,
  restoreQuestion,
  restoreVersion,
} from "../../../web/data-protection/history";
import { FakeBackend } from "../support/fake-supabase";

function logged(backend: FakeBackend, count: number) {
  for (let i = 0; i < count; i++) {
    backend.rows("document_versions").push({
      id: `v-${i}`,
      project_id: i % 10 === 9 ? "other" : "p-1",
      entity_type: "chapters",
      entity_id: "c-1",
      entity_name: "Chapter 1",
      action: "updated",
      snapshot: { id: "c-1" },
      created_at: new Date(Date.UTC(2026, 5, 1, 0, i)).toISOString(),
    });
  }
}

describe("loading the history", () => {
  it("lists the project's newest 100 changes, newest first", async () => {
    const backend = new FakeBackend();
    logged(backend, 170);
    const result = await loadHistory(backend.client(), "p-1");
    assert.equal(result.kind, "list");
    if (result.kind !== "list") return;
    assert.equal(result.versions.length, 100);
    assert.equal(result.versions[0].id, "v-168");
    const times = result.versions.map((version) => version.created_at);
    assert.deepEqual(times, [...times].sort().reverse());
    assert.ok(result.versions.every((version) => version.project_id === "p-1"));
  });

  it("answers a missing change log with the migration card and passes other errors on", async () => {
    const backend = new FakeBackend();
    backend.failWhen = () => ({ message: 'relation "public.document_versions" does not exist', code: "42P01" });
    assert.deepEqual(await loadHistory(backend.client(), "p-1"), { kind: "migration" });
    backend.failWhen = () => ({ message: "permission denied", code: "42501" });
    await assert.rejects(loadHistory(backend.client(), "p-1"), { message: "permission denied" });
    await assert.rejects(loadHistory(null, "p-1"), { message: "Supabase client not initialized" });
  });
});

describe("restoring a version", () => {
  it("writes the snapshot back and clears the co-editing state, so an open editor cannot undo the restore", async () => {
    const backend = new FakeBackend();
    backend.rows("chapters").push({ id: "c-1", project_id: "p-1", title: "Now", content: { text: "<p>new</p>" }, document_state: [1, 2, 3] });
    await restoreVersion(backend.client(), { entity_type: "chapters", snapshot: { id: "c-1", project_id: "p-1", title: "Then", content: { text: "<p>old</p>" } } });
    assert.deepEqual(backend.rows("chapters"), [{ id: "c-1", project_id: "p-1", title: "Then", content: { text: "<p>old</p>" }, document_state: null }]);
  });

  it("recreates a deleted world element with its id", async () => {
    const backend = new FakeBackend();
    await restoreVersion(backend.client(), { entity_type: "world_elements", snapshot: { id: "w-1", project_id: "p-1", type: "lore", document_state: [9] } });
    assert.deepEqual(backend.rows("world_elements").map((row) => [row.id, row.document_state]), [["w-1", null]]);
  });

  it("refuses what it cannot restore without writing", async () => {
    const backend = new FakeBackend();
    await assert.rejects(restoreVersion(backend.client(), { entity_type: "projects", snapshot: { id: "p" } }), { message: "Unknown entity type" });
    await assert.rejects(restoreVersion(backend.client(), { entity_type: "chapters", snapshot: null }), /no snapshot/);
    assert.deepEqual(backend.log, []);
  });
});

describe("row texts", () => {
  it("shows authors, kinds, actions and the question", () => {
    assert.equal(authorInitials({ profiles: null }), "AN");
    assert.equal(authorName({ profiles: { name: "" } }), "Anonymous");
    assert.equal(authorInitials({ profiles: { name: "zoë" } }), "ZO");
    assert.equal(entityKindLabel({ entity_type: "chapters" }), "Chapter");
    assert.equal(entityKindLabel({ entity_type: "world_elements" }), "World Element");
    assert.deepEqual(["created", "deleted", "updated"].map(actionTone), ["green", "red", "blue"]);
    assert.equal(restoreQuestion({ entity_name: "Chapter 1" }), 'Are you sure you want to restore "Chapter 1" to this version?');
  });
});
