// Relationship trees without React: which rows are trees, the stored graph
// read with its defaults, the placing and layout rules, connections and the
// deletion rule, and the row a save writes.
import { type Attributes, getAttributesObject, getAttributeText, getCharacterAttributes, type WorldElement } from "@/web/foundation/data";

export const ACCENTS = ["#6EE7B7", "#93C5FD", "#F9A8D4", "#FCD34D", "#C4B5FD", "#FCA5A5"] as const;

export const CONNECTION_KINDS: readonly { kind: string; key: string }[] = [
  { kind: "", key: "rel.kind.none" },
  { kind: "ally", key: "rel.kind.ally" },
  { kind: "family", key: "rel.kind.family" },
  { kind: "romance", key: "rel.kind.romance" },
  { kind: "mentor", key: "rel.kind.mentor" },
  { kind: "rival", key: "rel.kind.rival" },
  { kind: "enemy", key: "rel.kind.enemy" },
];

type Style = Record<string, unknown>;

export interface TreeNode {
  id: string;
  position: { x: number; y: number };
  data: { label: string; subtitle: string; characterId?: string; accent: string; [key: string]: unknown };
  style: Style;
  selected?: boolean;
  [key: string]: unknown;
}

export interface TreeEdge {
  id: string;
  source: string;
  target: string;
  sourceHandle?: string | null;
  targetHandle?: string | null;
  type: string;
  data: { kind: string; [key: string]: unknown };
  label: string;
  style: Style;
  labelStyle: Style;
  labelBgStyle: Style;
  labelShowBg: boolean;
  selected?: boolean;
  [key: string]: unknown;
}

export interface Graph {
  nodes: TreeNode[];
  edges: TreeEdge[];
}

export function nodeStyle(accent: string): Style {
  return {
    minWidth: 176,
    borderRadius: 20,
    border: `1px solid color-mix(in srgb, ${accent} 24%, var(--border-ui))`,
    background: "var(--background-app)",
    color: "var(--text-primary)",
    boxShadow: "0 14px 36px rgba(15, 23, 42, 0.08)",
    padding: "14px 16px",
  };
}

export const EDGE_STYLE: Style = { stroke: "var(--primary)", strokeWidth: 2 };
export const EDGE_LABEL_STYLE: Style = { fill: "var(--text-secondary)", fontWeight: 700, fontSize: 12 };
export const EDGE_LABEL_BG_STYLE: Style = { fill: "var(--background-app)", stroke: "var(--border-ui)", strokeWidth: 1, rx: 8, ry: 8 };

/** A `lore_diagram` row is a tree when its diagram type is "relationship", empty or missing. */
export function isRelationshipTree(element: Pick<WorldElement, "type" | "attributes">): boolean {
  if (element.type !== "lore_diagram") return false;
  const kind = getAttributeText(element.attributes, "diagramType");
  return kind === "" || kind === "relationship";
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function finite(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/** One stored node with its defaults filled in; stored style keys win over the derived ones. */
export function readNode(raw: unknown, index: number): TreeNode | null {
  const stored = getAttributesObject(raw);
  if (typeof stored.id !== "string" || stored.id === "") return null;
  const data = getAttributesObject(stored.data);
  const position = getAttributesObject(stored.position);
  const accent = text(data.accent) || ACCENTS[index % ACCENTS.length];
  const node: TreeNode = {
    ...stored,
    id: stored.id,
    position: { x: finite(position.x), y: finite(position.y) },
    data: { ...data, label: text(data.label) || "Untitled", subtitle: text(data.subtitle), accent },
    style: { ...nodeStyle(accent), ...getAttributesObject(stored.style) },
  };
  if (typeof data.characterId !== "string") delete node.data.characterId;
  return node;
}

export function readEdge(raw: unknown): TreeEdge | null {
  const stored = getAttributesObject(raw);
  if (typeof stored.id !== "string" || typeof stored.source !== "string" || typeof stored.target !== "string") return null;
  const data = getAttributesObject(stored.data);
  const label = text(stored.label);
  return {
    ...stored,
    id: stored.id,
    source: stored.source,
    target: stored.target,
    type: text(stored.type) || "default",
    data: { ...data, kind: text(data.kind) },
    label,
    style: { ...EDGE_STYLE, ...getAttributesObject(stored.style) },
    labelStyle: { ...EDGE_LABEL_STYLE, ...getAttributesObject(stored.labelStyle) },
    labelBgStyle: { ...EDGE_LABEL_BG_STYLE, ...getAttributesObject(stored.labelBgStyle) },
    labelShowBg: label !== "",
  };
}

/** The stored graph text in its read form; empty or invalid text is an empty graph. */
export function readGraph(source: string): Graph {
  let parsed: unknown;
  try {
    parsed = JSON.parse(source);
  } catch {
    return { nodes: [], edges: [] };
  }
  const stored = getAttributesObject(parsed);
  const nodes = (Array.isArray(stored.nodes) ? stored.nodes : []).map(readNode).filter((n): n is TreeNode => n !== null);
  const edges = (Array.isArray(stored.edges) ? stored.edges : []).map(readEdge).filter((e): e is TreeEdge => e !== null);
  return { nodes, edges };
}

/**
 * What the canvas keeps for itself while it runs (measured sizes, selection,
 * dragging) is left out of the stored text, so that opening a tree or
 * clicking on it is not a change.
 */
const TRANSIENT = new Set(["selected", "dragging", "measured", "resizing", "width", "height", "internals", "positionAbsolute"]);

function withoutTransient<T extends Record<string, unknown>>(item: T): Record<string, unknown> {
  const kept: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(item)) if (!TRANSIENT.has(key) && value !== undefined) kept[key] = value;
  return kept;
}

export function serializeGraph(graph: Graph): string {
  return JSON.stringify({ nodes: graph.nodes.map(withoutTransient), edges: graph.edges.map(withoutTransient) });
}

/** The character a node stands for: its `characterId`, else the id in "character-" + id. */
export function nodeCharacterId(node: Pick<TreeNode, "id" | "data">): string | null {
  if (typeof node.data.characterId === "string" && node.data.characterId !== "") return node.data.characterId;
  return node.id.startsWith("character-") ? node.id.slice("character-".length) : null;
}

export function nodeCharacter(node: Pick<TreeNode, "id" | "data">, characters: readonly WorldElement[]): WorldElement | null {
  const id = nodeCharacterId(node);
  return id === null ? null : characters.find((c) => c.id === id) ?? null;
}

/** Characters that no node stands for. */
export function unplacedCharacters(nodes: readonly Pick<TreeNode, "id" | "data">[], characters: readonly WorldElement[]): WorldElement[] {
  const placed = new Set(nodes.map(nodeCharacterId).filter((id): id is string => id !== null));
  return characters.filter((c) => !placed.has(c.id));
}

export function characterSubtitle(character: WorldElement): string {
  const attributes = getCharacterAttributes(character.attributes);
  return attributes.role || attributes.summary || "";
}

/** A node for a character, placed after `count` nodes: three to a row. */
export function characterNode(character: WorldElement, count: number): TreeNode {
  const accent = ACCENTS[count % ACCENTS.length];
  return {
    id: `character-${character.id}`,
    position: { x: 120 + (count % 3) * 240, y: 100 + 180 * Math.floor(count / 3) },
    data: { label: character.name || "Untitled Character", subtitle: characterSubtitle(character), characterId: character.id, accent },
    style: nodeStyle(accent),
  };
}

export function autoLayout(nodes: readonly TreeNode[]): TreeNode[] {
  return nodes.map((node, i) => ({ ...node, position: { x: 80 + (i % 3) * 240, y: 80 + 170 * Math.floor(i / 3) } }));
}

export interface ConnectionEnds {
  source: string;
  target: string;
  sourceHandle?: string | null;
  targetHandle?: string | null;
}

/** Adds a connection unless one already joins the same two connection points. */
export function connect(edges: readonly TreeEdge[], ends: ConnectionEnds, now: number): TreeEdge[] {
  const same = (a: string | null | undefined, b: string | null | undefined) => (a ?? null) === (b ?? null);
  const exists = edges.some(
    (e) => e.source === ends.source && e.target === ends.target && same(e.sourceHandle, ends.sourceHandle) && same(e.targetHandle, ends.targetHandle),
  );
  if (exists) return [...edges];
  const edge: TreeEdge = {
    id: `edge-${now}`,
    source: ends.source,
    target: ends.target,
    sourceHandle: ends.sourceHandle ?? null,
    targetHandle: ends.targetHandle ?? null,
    type: "default",
    data: { kind: "" },
    label: "",
    style: { ...EDGE_STYLE },
    labelStyle: { ...EDGE_LABEL_STYLE },
    labelBgStyle: { ...EDGE_LABEL_BG_STYLE },
    labelShowBg: false,
  };
  return [...edges, edge];
}

/**
 * Deleting the selection: a selected connection alone goes first; else the
 * selected node goes with every connection from or to it. Nothing selected
 * changes nothing.
 */
export function deleteSelection(graph: Graph, nodeId: string | null, edgeId: string | null): Graph {
  if (edgeId !== null && graph.edges.some((e) => e.id === edgeId)) return { nodes: graph.nodes, edges: graph.edges.filter((e) => e.id !== edgeId) };
  if (nodeId !== null && graph.nodes.some((n) => n.id === nodeId)) {
    return { nodes: graph.nodes.filter((n) => n.id !== nodeId), edges: graph.edges.filter((e) => e.source !== nodeId && e.target !== nodeId) };
  }
  return graph;
}

export function setNodeAccent(node: TreeNode, accent: string): TreeNode {
  return { ...node, data: { ...node.data, accent }, style: { ...node.style, ...nodeStyle(accent) } };
}

export function setEdgeLabel(edge: TreeEdge, label: string): TreeEdge {
  return { ...edge, label, labelShowBg: label !== "" };
}

/** What the page edits of a tree. */
export interface TreeDraft {
  name: string;
  description: string;
  focus: string;
  notes: string;
  graph: Graph;
}

export function readTree(element: Pick<WorldElement, "name" | "description" | "attributes">): TreeDraft {
  return {
    name: element.name ?? "",
    description: element.description ?? "",
    focus: getAttributeText(element.attributes, "focus"),
    notes: getAttributeText(element.attributes, "notes"),
    graph: readGraph(getAttributeText(element.attributes, "diagram_data")),
  };
}

export function sameTree(a: TreeDraft, b: TreeDraft): boolean {
  return a.name === b.name && a.description === b.description && a.focus === b.focus && a.notes === b.notes && serializeGraph(a.graph) === serializeGraph(b.graph);
}

/** The row a save writes: the freshest stored attributes with the tree's own written over them. */
export function treeUpdates(fresh: Pick<WorldElement, "attributes"> | undefined, draft: TreeDraft): { name: string; description: string; attributes: Attributes } {
  return {
    name: draft.name,
    description: draft.description,
    attributes: {
      ...getAttributesObject(fresh?.attributes),
      focus: draft.focus,
      notes: draft.notes,
      diagram_data: serializeGraph(draft.graph),
      diagramType: "relationship",
    },
  };
}

/** The first save of a new tree. */
export function newTreeAttributes(stored: unknown): Attributes {
  return { ...getAttributesObject(stored), diagramType: "relationship", focus: "", notes: "", diagram_data: JSON.stringify({ nodes: [], edges: [] }) };
}

/**
 * The stored graph with the canvas's own state (selection, measured sizes)
 * taken over from the graph on screen, node by node and edge by edge, so
 * that following a stored row keeps what the user has selected.
 */
export function carryTransient(stored: Graph, shown: Graph | null): Graph {
  if (!shown) return stored;
  const pick = (item: Record<string, unknown>) => {
    const kept: Record<string, unknown> = {};
    for (const key of TRANSIENT) if (item[key] !== undefined) kept[key] = item[key];
    return kept;
  };
  const nodes = new Map(shown.nodes.map((n) => [n.id, n]));
  const edges = new Map(shown.edges.map((e) => [e.id, e]));
  return {
    nodes: stored.nodes.map((n) => (nodes.has(n.id) ? { ...n, ...pick(nodes.get(n.id)!) } : n)),
    edges: stored.edges.map((e) => (edges.has(e.id) ? { ...e, ...pick(edges.get(e.id)!) } : e)),
  };
}
