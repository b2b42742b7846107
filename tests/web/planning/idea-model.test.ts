import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorldElement } from "../../../web/foundation/data";
import { boardTags, canSaveQuickIdea, columnIdeas, extractTags, ideaStatus, listIdeas, movedAttributes, splitTags } from "../../../web/planning/ideas/idea-model";

function idea(id: string, name: string, description: string, created_at: string, attributes: Record<string, unknown> | null = {}): WorldElement {
  return { id, project_id: "p", type: "idea", name, description, attributes, created_at, updated_at: created_at };
}

describe("idea tags", () => {
  it("are the @words of a text, each once, first occurrence first", () => {
    const cases: [string, string[]][] = [
      ["@plot twist for @Mara and @plot", ["plot", "Mara"]],
      ["@Zoë", ["Zo"]],
      ["mail me at a@b_c.d", ["b_c"]],
      ["no tags @ here", []],
      ["@a1 @A1 @a1", ["a1", "A1"]],
    ];
    for (const [text, tags] of cases) assert.deepEqual(extractTags(text), tags, text);
  });

  it("split a text into plain and tag pieces that join back to the text", () => {
    const text = "<b>@plot</b> twist\nfor @Mara.";
    const pieces = splitTags(text);
    assert.equal(pieces.map((p) => p.text).join(""), text);
    assert.deepEqual(pieces.filter((p) => p.tag).map((p) => p.text), ["@plot", "@Mara"]);
    assert.deepEqual(splitTags(""), []);
  });

  it("of the board are the union, sorted by character code", () => {
    const ideas = [idea("1", "a", "@beta @Zed", "2024-01-01"), idea("2", "b", "@alpha @beta", "2024-01-02")];
    assert.deepEqual(boardTags(ideas), ["Zed", "alpha", "beta"]);
  });
});

describe("listed ideas", () => {
  const ideas = [
    idea("old", "Quick Idea - 1", "a @plotline", "2024-01-01T00:00:00Z"),
    idea("new", "Quick Idea - 2", "the @Plot", "2024-03-01T00:00:00Z"),
    idea("mid", "Storm", "@scene only", "2024-02-01T00:00:00Z", { status: "done" }),
    idea("arch", "Archive", "kept", "2024-02-15T00:00:00Z", { status: "archived" }),
  ];

  it("match search and tag as contained texts, newest first", () => {
    const cases: [string, string | null, string[]][] = [
      ["", null, ["new", "arch", "mid", "old"]],
      ["STORM", null, ["mid"]],
      ["", "plot", ["new", "old"]],
      ["quick", "scene", []],
    ];
    for (const [search, tag, ids] of cases) assert.deepEqual(listIdeas(ideas, search, tag).map((i) => i.id), ids, `${search}/${tag}`);
  });

  it("go into the column of their status; an unknown status is in none", () => {
    const listed = listIdeas(ideas, "", null);
    assert.deepEqual(columnIdeas(listed, "new").map((i) => i.id), ["new", "old"]);
    assert.deepEqual(columnIdeas(listed, "done").map((i) => i.id), ["mid"]);
    assert.deepEqual(columnIdeas(listed, "in-progress"), []);
    assert.equal(ideaStatus(idea("x", "", "", "", null)), "new");
    assert.equal(ideaStatus(idea("x", "", "", "", { status: "" })), "new");
  });
});

describe("moving and saving", () => {
  it("a move writes the status over the other attributes; no move or another zone writes nothing", () => {
    const stored = idea("1", "a", "", "", { category: "Lore", keep: 1 });
    assert.deepEqual(movedAttributes(stored, "new", "done"), { category: "Lore", keep: 1, status: "done" });
    assert.deepEqual(movedAttributes(idea("2", "", "", "", null), "new", "in-progress"), { status: "in-progress" });
    assert.equal(movedAttributes(stored, "new", "new"), null);
    assert.equal(movedAttributes(stored, "new", null), null);
    assert.equal(movedAttributes(stored, "new", "archived"), null);
  });

  it("a quick idea needs more than blanks and no save running", () => {
    const cases: [string, boolean, boolean][] = [
      ["", false, false],
      ["  \n\t", false, false],
      ["idea", false, true],
      ["idea", true, false],
    ];
    for (const [text, saving, ok] of cases) assert.equal(canSaveQuickIdea(text, saving), ok, JSON.stringify(text));
  });
});
