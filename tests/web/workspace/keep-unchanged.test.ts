import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorkspaceSnapshot, WorldElement } from "../../../web/foundation/data/types";
import { keepUnchanged, sameValue } from "../../../web/foundation/workspace/keep-unchanged";

function element(id: string, name: string, attributes: Record<string, unknown> = { role: "Ally", order_index: 1 }): WorldElement {
  return { id, project_id: "p", type: "character", name, description: "", attributes, created_at: "t0", updated_at: "t1" };
}

/** A snapshot as a load returns it: every object new. */
function loaded(elements: WorldElement[], title = "Novel"): WorkspaceSnapshot {
  return {
    user: { id: "u", email: "a@b.c" } as never,
    profile: null,
    projects: [{ id: "p", title } as never],
    activeProject: { id: "p", title } as never,
    activeRole: "owner",
    chapters: [],
    worldElements: elements.map((e) => structuredClone(e)),
    files: [],
  };
}

describe("a reload keeps the objects whose values did not change", () => {
  const rows = [element("a", "Ada"), element("b", "Bram"), element("c", "Cora")];

  it("gives back the previous snapshot itself when the load holds the same values", () => {
    const before = loaded(rows);
    assert.equal(keepUnchanged(loaded(rows), before), before);
  });

  it("keeps every unchanged row and list but takes each changed value", () => {
    const before = loaded(rows);
    const cases: { name: string; after: WorldElement[]; title?: string; changed: string[]; listKept: boolean }[] = [
      { name: "one name changed", after: [rows[0], element("b", "Bram Ashby"), rows[2]], changed: ["b"], listKept: false },
      { name: "an attribute changed", after: [rows[0], rows[1], element("c", "Cora", { role: "Rival", order_index: 1 })], changed: ["c"], listKept: false },
      { name: "a row added in front", after: [element("n", "New"), ...rows], changed: ["n"], listKept: false },
      { name: "a row gone", after: [rows[0], rows[2]], changed: [], listKept: false },
      { name: "the same rows in another order", after: [rows[1], rows[0], rows[2]], changed: [], listKept: false },
      { name: "only the project renamed", after: rows, title: "Sequel", changed: [], listKept: true },
    ];
    for (const c of cases) {
      const after = loaded(c.after, c.title);
      const kept = keepUnchanged(after, before)!;
      assert.notEqual(kept, before, c.name);
      assert.deepEqual(kept, after, `${c.name}: the values are the loaded ones`);
      assert.equal(kept.worldElements === before.worldElements, c.listKept, `${c.name}: the list`);
      for (const row of kept.worldElements) {
        const previous = before.worldElements.find((e) => e.id === row.id);
        assert.equal(row === previous, !c.changed.includes(row.id) && previous !== undefined, `${c.name}: row ${row.id}`);
      }
      assert.equal(kept.user, before.user, `${c.name}: the equal user stays the same object`);
      assert.equal(kept.activeProject === before.activeProject, c.title === undefined, `${c.name}: the project`);
    }
  });

  it("takes the load as it is when there is nothing to compare with", () => {
    const after = loaded(rows);
    assert.equal(keepUnchanged(after, null), after);
    assert.equal(keepUnchanged(null, loaded(rows)), null);
  });

  it("compares values, not the order of keys or the identity of nested objects", () => {
    const table: [unknown, unknown, boolean][] = [
      [{ a: 1, b: [1, { c: "x" }] }, { b: [1, { c: "x" }], a: 1 }, true],
      [{ a: 1 }, { a: 1, b: undefined }, false],
      [{ a: null }, { a: undefined }, false],
      [[1, 2], [2, 1], false],
      [[], {}, false],
      ["1", 1, false],
    ];
    for (const [a, b, same] of table) assert.equal(sameValue(a, b), same, JSON.stringify([a, b]));
  });
});
