import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorldElement } from "../../../web/foundation/data";
import {
  autoLayout,
  carryTransient,
  characterNode,
  connect,
  deleteSelection,
  isRelationshipTree,
  newTreeAttributes,
  nodeCharacter,
  readGraph,
  readTree,
  sameTree,
  serializeGraph,
  setEdgeLabel,
  setNodeAccent,
  treeUpdates,
  unplacedCharacters,
  type Graph,
} from "../../../web/planning/relationships/tree-model";

function element(id: string, type: string, name: string, attributes: Record<string, unknown> = {}): WorldElement {
  return { id, project_id: "p", type, name, description: "", attributes, created_at: "", updated_at: "" };
}

const cast = Array.from({ length: 7 }, (_, i) => element(`c${i}`, "character", `Char ${i}`, { role: i === 0 ? "" : "Lead", summary: "A summary" }));

function placeAll(count: number): Graph {
  const graph: Graph = { nodes: [], edges: [] };
  for (let i = 0; i < count; i++) graph.nodes.push(characterNode(cast[i], graph.nodes.length));
  return graph;
}

describe("which rows are trees", () => {
  it("lore diagrams of type relationship, empty or missing", () => {
    const cases: [string, Record<string, unknown> | null, boolean][] = [
      ["lore_diagram", {}, true],
      ["lore_diagram", null, true],
      ["lore_diagram", { diagramType: "" }, true],
      ["lore_diagram", { diagramType: "relationship" }, true],
      ["lore_diagram", { diagramType: "lore" }, false],
      ["lore", {}, false],
    ];
    for (const [type, attributes, tree] of cases) assert.equal(isRelationshipTree({ type, attributes }), tree, `${type} ${JSON.stringify(attributes)}`);
  });
});

describe("placing characters", () => {
  it("three to a row with the palette in turn: the 4th at (120, 280) in #FCD34D, the 7th at (120, 460) in #6EE7B7", () => {
    const { nodes } = placeAll(7);
    const cases: [number, number, number, string][] = [
      [0, 120, 100, "#6EE7B7"],
      [2, 600, 100, "#F9A8D4"],
      [3, 120, 280, "#FCD34D"],
      [6, 120, 460, "#6EE7B7"],
    ];
    for (const [i, x, y, accent] of cases) {
      assert.deepEqual(nodes[i].position, { x, y }, `node ${i + 1}`);
      assert.equal(nodes[i].data.accent, accent);
    }
    assert.equal(nodes[0].id, "character-c0");
    assert.equal(nodes[0].data.subtitle, "A summary", "the summary stands in for an empty role");
    assert.equal(nodes[1].data.subtitle, "Lead");
    assert.equal(nodes[3].style.border, "1px solid color-mix(in srgb, #FCD34D 24%, var(--border-ui))");
  });

  it("auto layout puts five nodes at their places", () => {
    const laid = autoLayout(placeAll(5).nodes).map((n) => [n.position.x, n.position.y]);
    assert.deepEqual(laid, [[80, 80], [320, 80], [560, 80], [80, 250], [320, 250]]);
  });

  it("matches characters by characterId or by node id; a deleted character leaves a standalone node", () => {
    const graph = readGraph(
      JSON.stringify({
        nodes: [
          { id: "character-c1", position: { x: 0, y: 0 }, data: { label: "By id" } },
          { id: "n2", position: { x: 0, y: 0 }, data: { label: "By data", characterId: "c2" } },
          { id: "character-gone", position: { x: 0, y: 0 }, data: { label: "Gone", characterId: "gone" } },
        ],
        edges: [],
      }),
    );
    assert.equal(nodeCharacter(graph.nodes[0], cast)?.id, "c1");
    assert.equal(nodeCharacter(graph.nodes[1], cast)?.id, "c2");
    assert.equal(nodeCharacter(graph.nodes[2], cast), null);
    assert.deepEqual(unplacedCharacters(graph.nodes, cast).map((c) => c.id), ["c0", "c3", "c4", "c5", "c6"]);
  });
});

describe("reading the stored graph", () => {
  it("empty or invalid text is an empty graph", () => {
    for (const text of ["", "not json", "[]", "null", '{"nodes":5}']) assert.deepEqual(readGraph(text), { nodes: [], edges: [] }, text);
  });

  it("fills defaults; stored style keys win; the palette follows the position", () => {
    const graph = readGraph(
      JSON.stringify({
        nodes: [
          { id: "a", position: { x: 5, y: 6 }, data: { label: "" } },
          { id: "b", position: { x: 1, y: 2 }, data: { label: "B", accent: "#C4B5FD" }, style: { padding: "2px" } },
        ],
        edges: [{ id: "edge-1", source: "a", target: "b", label: "sworn rivals", data: { kind: "rival" }, style: { strokeWidth: 4 } }],
      }),
    );
    assert.equal(graph.nodes[0].data.label, "Untitled");
    assert.equal(graph.nodes[0].data.subtitle, "");
    assert.equal(graph.nodes[0].data.accent, "#6EE7B7");
    assert.equal(graph.nodes[1].style.padding, "2px");
    assert.equal(graph.nodes[1].style.minWidth, 176);
    const [edge] = graph.edges;
    assert.equal(edge.type, "default");
    assert.deepEqual(edge.style, { stroke: "var(--primary)", strokeWidth: 4 });
    assert.equal(edge.labelShowBg, true);
    assert.equal(edge.labelBgStyle.rx, 8);
  });

  it("leaves the canvas's own state out of the stored text, so it is no change", () => {
    const tree = element("t", "lore_diagram", "T", { diagram_data: serializeGraph(placeAll(2)) });
    const opened = readTree(tree);
    const onScreen = {
      ...opened,
      graph: {
        nodes: opened.graph.nodes.map((n, i) => ({ ...n, measured: { width: 176, height: 60 }, selected: i === 0, dragging: false })),
        edges: opened.graph.edges,
      },
    };
    assert.ok(sameTree(onScreen, opened));
    assert.ok(!serializeGraph(onScreen.graph).includes("measured"));
    const followed = carryTransient(readTree(tree).graph, onScreen.graph);
    assert.equal(followed.nodes[0].selected, true);
    assert.ok(!sameTree({ ...opened, graph: { ...opened.graph, nodes: autoLayout(opened.graph.nodes) } }, opened));
  });
});

describe("editing the graph", () => {
  it("connects once per pair of connection points", () => {
    const once = connect([], { source: "a", target: "b", sourceHandle: null, targetHandle: null }, 1000);
    assert.equal(once[0].id, "edge-1000");
    assert.deepEqual(once[0].data, { kind: "" });
    assert.equal(once[0].label, "");
    assert.equal(connect(once, { source: "a", target: "b" }, 2000).length, 1, "a duplicate is ignored");
    assert.equal(connect(once, { source: "b", target: "a" }, 2000).length, 2);
    assert.equal(connect(once, { source: "a", target: "b", sourceHandle: "x" }, 2000).length, 2);
  });

  it("deletes the selected connection before the node; a node takes its connections along", () => {
    let graph = placeAll(3);
    graph = { ...graph, edges: connect(connect(graph.edges, { source: "character-c0", target: "character-c1" }, 1), { source: "character-c1", target: "character-c2" }, 2) };
    const both = deleteSelection(graph, "character-c1", "edge-1");
    assert.equal(both.nodes.length, 3);
    assert.deepEqual(both.edges.map((e) => e.id), ["edge-2"]);
    const node = deleteSelection(graph, "character-c1", null);
    assert.deepEqual(node.nodes.map((n) => n.id), ["character-c0", "character-c2"]);
    assert.deepEqual(node.edges, []);
    assert.equal(deleteSelection(graph, null, null), graph);
  });

  it("accent and label edits recompute what follows from them", () => {
    const node = setNodeAccent(placeAll(1).nodes[0], "#FCA5A5");
    assert.equal(node.data.accent, "#FCA5A5");
    assert.equal(node.style.border, "1px solid color-mix(in srgb, #FCA5A5 24%, var(--border-ui))");
    const [edge] = connect([], { source: "a", target: "b" }, 1);
    assert.equal(setEdgeLabel(edge, "sworn rivals").labelShowBg, true);
    assert.equal(setEdgeLabel(edge, "").labelShowBg, false);
  });

  it("a save writes the tree's keys over the freshest attributes", () => {
    const draft = { ...readTree(element("t", "lore_diagram", "T", {})), focus: "Court", name: "Houses" };
    const saved = treeUpdates({ attributes: { keep: 1, diagramType: "" } }, draft);
    assert.deepEqual(saved.attributes, { keep: 1, diagramType: "relationship", focus: "Court", notes: "", diagram_data: '{"nodes":[],"edges":[]}' });
    assert.deepEqual(newTreeAttributes({ category: "x" }), { category: "x", diagramType: "relationship", focus: "", notes: "", diagram_data: '{"nodes":[],"edges":[]}' });
  });
});
