import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ChapterRow, WorkspaceSnapshot, WorldElement } from "../../../web/foundation/data/types";
import { keepNewerLocalChanges, noteLocalChanges, type LocalChanges } from "../../../web/foundation/workspace/local-changes";

function chapter(id: string, order: number, text: string): ChapterRow {
  return { id, project_id: "p", title: id, content: { text }, word_count: 0, order_index: order, created_at: "", updated_at: "" };
}
function element(id: string, name: string): WorldElement {
  return { id, project_id: "p", type: "lore", name, description: "", attributes: {}, created_at: "", updated_at: "" };
}
function snapshot(chapters: ChapterRow[], elements: WorldElement[] = [], projectId = "p"): WorkspaceSnapshot {
  return { user: null, profile: null, projects: [], activeProject: { id: projectId } as never, chapters, worldElements: elements, files: [] };
}

describe("a load that overlaps local changes", () => {
  it("keeps text saved after the load began and takes the rest from the load", () => {
    const changes: LocalChanges = new Map();
    const start = snapshot([chapter("a", 0, "old a"), chapter("b", 1, "old b")], [element("e", "old")]);
    const loadBegan = 1;
    // After the load began: "a" was saved, an element was renamed, one was created and one removed.
    const after = snapshot([chapter("a", 0, "new a"), start.chapters[1], chapter("c", 2, "made")], [element("n", "new"), element("e", "renamed")]);
    noteLocalChanges(start, after, 2, changes);
    const loaded = snapshot([chapter("a", 0, "old a"), chapter("b", 1, "b from another device")], [element("e", "old"), element("x", "gone")]);
    noteLocalChanges(snapshot([], [element("x", "gone")]), snapshot([], []), 3, changes);
    const merged = keepNewerLocalChanges(loaded, after, loadBegan, changes)!;
    assert.deepEqual(merged.chapters.map((c) => (c.content as { text: string }).text), ["new a", "b from another device", "made"]);
    assert.deepEqual(merged.worldElements.map((e) => e.name), ["new", "renamed"]);
  });

  it("a load that began after the change takes the loaded rows", () => {
    const changes: LocalChanges = new Map();
    noteLocalChanges(snapshot([chapter("a", 0, "x")]), snapshot([chapter("a", 0, "y")]), 1, changes);
    const loaded = snapshot([chapter("a", 0, "server")]);
    assert.equal(keepNewerLocalChanges(loaded, snapshot([chapter("a", 0, "y")]), 2, changes), loaded);
  });

  it("a load of another project is taken as it is", () => {
    const changes: LocalChanges = new Map([["a", { seq: 9, removed: false }]]);
    const loaded = snapshot([chapter("a", 0, "server")], [], "q");
    assert.equal(keepNewerLocalChanges(loaded, snapshot([chapter("a", 0, "mine")]), 1, changes), loaded);
  });
});
