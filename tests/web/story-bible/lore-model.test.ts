import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { canConnect, canonicalDiagram, newNode, readDiagram, removeSelected, shownImageUrl, writeDiagram, type LoreNode } from "../../../web/story-bible/lore/diagram-model";
import { filterLore, loreUpdates, readLoreDraft } from "../../../web/story-bible/lore/lore-model";

const node = (id: string, type: LoreNode["type"], extra: Partial<LoreNode> = {}): LoreNode => ({ id, type, position: { x: 1, y: 2 }, data: { label: id }, ...extra });

describe("reading diagram text", () => {
  it("reads unreadable or shapeless text as an empty diagram, never failing", () => {
    const silent = console.error;
    console.error = () => {};
    try {
      for (const text of ["", "   ", "{oops", "[]", "null", "42", '"text"', '{"nodes":{},"edges":"x"}', '{"nodes":[1,null,"a",{"type":"input"}],"edges":[7]}']) {
        assert.deepEqual(readDiagram(text), { nodes: [], edges: [] }, text);
      }
    } finally {
      console.error = silent;
    }
  });

  it("keeps nodes without edges, fills missing positions and data, and drops edges to deleted nodes", () => {
    const text = JSON.stringify({
      nodes: [{ id: "a", type: "input" }, { id: "b", type: "weird", position: { x: 5, y: "7" }, data: { label: "B", imageUrl: "u" }, custom: 1 }],
      edges: [{ id: "e1", source: "a", target: "b" }, { id: "e2", source: "a", target: "gone" }],
    });
    const { nodes, edges } = readDiagram(text);
    assert.deepEqual(nodes, [
      { id: "a", type: "input", position: { x: 0, y: 0 }, data: {} },
      { id: "b", type: "default", position: { x: 5, y: 0 }, data: { label: "B", imageUrl: "u" }, custom: 1 },
    ]);
    assert.deepEqual(edges.map((e) => e.id), ["e1"]);
    assert.deepEqual(readDiagram('{"nodes":[{"id":"a"}]}').nodes.length, 1);
  });
});

describe("writing diagram text", () => {
  it("leaves out the canvas's display fields, so measuring and selecting give the same text", () => {
    const plain = [node("a", "input"), node("b", "output")];
    const edges = [{ id: "xy-edge__a-b", source: "a", target: "b" }];
    const shown = [
      { ...plain[0], measured: { width: 120, height: 40 }, selected: true, dragging: false },
      { ...plain[1], measured: { width: 120, height: 40 } },
    ];
    assert.equal(writeDiagram(shown, [{ ...edges[0], selected: true }]), writeDiagram(plain, edges));
    assert.equal(canonicalDiagram(writeDiagram(plain, edges)), writeDiagram(plain, edges));
    assert.doesNotMatch(writeDiagram(shown, edges), /measured|selected|dragging/);
  });

  it("drops edges whose node was removed, with or without the edge selected", () => {
    const nodes = [node("a", "input"), node("b", "default", { selected: true }), node("c", "output")];
    const edges = [
      { id: "ab", source: "a", target: "b" },
      { id: "bc", source: "b", target: "c" },
      { id: "ac", source: "a", target: "c", selected: true },
      { id: "ca", source: "c", target: "a" },
    ];
    const left = removeSelected(nodes, edges);
    assert.deepEqual(left.nodes.map((n) => n.id), ["a", "c"]);
    assert.deepEqual(left.edges.map((e) => e.id), ["ca"]);
  });
});

describe("diagram rules", () => {
  it("adds a node named after its kind, placed between 100 and 300", () => {
    const cases: [number, number][] = [
      [0, 0],
      [0.999, 0.5],
    ];
    for (const [r1, r2] of cases) {
      const values = [r1, r2];
      const added = newNode("default", 1700000000000, () => values.shift() ?? 0);
      assert.equal(added.id, "node_1700000000000");
      assert.equal(added.type, "default");
      assert.equal(added.data.label, "New default");
      for (const value of [added.position.x, added.position.y]) assert.ok(value >= 100 && value < 300, String(value));
    }
    assert.equal(newNode("input", 1).data.label, "New input");
  });

  it("refuses lines into a Source, out of an Outcome, to itself and to unknown nodes", () => {
    const nodes = [node("s", "input"), node("c", "default"), node("o", "output"), node("i", "image")];
    const cases: [string, string, boolean][] = [
      ["s", "c", true],
      ["c", "o", true],
      ["i", "c", true],
      ["c", "s", false],
      ["o", "c", false],
      ["c", "c", false],
      ["c", "missing", false],
    ];
    for (const [source, target, ok] of cases) assert.equal(canConnect({ source, target }, nodes), ok, `${source}->${target}`);
  });

  it("shows only http, https and inline picture addresses of image nodes", () => {
    const cases: [unknown, string | null][] = [
      ["https://example.com/a.png", "https://example.com/a.png"],
      [" http://x/y ", "http://x/y"],
      ["data:image/png;base64,AAAA", "data:image/png;base64,AAAA"],
      ["javascript:alert(1)", null],
      ["data:text/html,<b>", null],
      ["/local/path.png", null],
      [undefined, null],
    ];
    for (const [input, expected] of cases) assert.equal(shownImageUrl(input), expected, String(input));
  });
});

describe("lore entries", () => {
  it("sends only what changed and keeps keys the page does not edit", () => {
    const stored = { name: "Magic", description: "<p>d</p>", attributes: { category: "Lore", order_index: 3, diagram_data: '{"nodes":[],"edges":[]}' } };
    const draft = readLoreDraft(stored);
    assert.equal(loreUpdates(stored, draft), null);
    assert.deepEqual(loreUpdates(stored, { ...draft, name: "Runes" }), { name: "Runes" });
    const edited = { ...draft, attributes: { ...draft.attributes, system: "Runes" } };
    assert.deepEqual(loreUpdates(stored, edited), { attributes: { category: "Lore", order_index: 3, diagram_data: '{"nodes":[],"edges":[]}', system: "Runes" } });
  });

  it("finds entries by name or category, trimmed and without regard to case", () => {
    const entries = [
      { name: "Runes", attributes: { category: "Magic" } },
      { name: "Guilds", attributes: { category: "Faction" } },
    ];
    assert.deepEqual(filterLore(entries, "  FACT ").map((e) => e.name), ["Guilds"]);
    assert.deepEqual(filterLore(entries, "run").map((e) => e.name), ["Runes"]);
    assert.equal(filterLore(entries, " ").length, 2);
  });
});
