/**
 * A lore diagram as stored in an entry's `diagram_data`: JSON text of an
 * object with a `nodes` and an `edges` list. The canvas decorates its lists
 * with display fields (measured sizes, selection and drag flags); those are
 * left out when the diagram is written, so opening, measuring and selecting
 * produce the same text as before and nothing is saved for them. Stored
 * text comes from older versions, imports and other clients, so reading
 * trusts no shape.
 */
import type { Connection, Edge, Node } from "@xyflow/react";

/** The six node kinds, in the toolbar's order. */
export const LORE_NODE_KINDS = ["input", "default", "circle", "diamond", "image", "output"] as const;
export type LoreNodeKind = (typeof LORE_NODE_KINDS)[number];

export type LoreNodeData = { label?: string; imageUrl?: string; [field: string]: unknown };
export type LoreNode = Node<LoreNodeData, LoreNodeKind>;
export type LoreEdge = Edge;

export interface LoreDiagram {
  nodes: LoreNode[];
  edges: LoreEdge[];
}

const NODE_DISPLAY_FIELDS = ["measured", "selected", "dragging", "resizing"] as const;
const EDGE_DISPLAY_FIELDS = ["selected"] as const;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function finite(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

export function isLoreNodeKind(value: unknown): value is LoreNodeKind {
  return typeof value === "string" && (LORE_NODE_KINDS as readonly string[]).includes(value);
}

function readNode(entry: unknown): LoreNode | null {
  if (!isPlainObject(entry) || typeof entry.id !== "string" || entry.id === "") return null;
  const position = isPlainObject(entry.position) ? entry.position : {};
  const data = isPlainObject(entry.data) ? entry.data : {};
  return {
    ...entry,
    id: entry.id,
    // A kind this diagram does not know is drawn as a concept.
    type: isLoreNodeKind(entry.type) ? entry.type : "default",
    position: { x: finite(position.x), y: finite(position.y) },
    data,
  } as LoreNode;
}

function readEdge(entry: unknown): LoreEdge | null {
  if (!isPlainObject(entry)) return null;
  const { id, source, target } = entry;
  if (typeof id !== "string" || typeof source !== "string" || typeof target !== "string") return null;
  return { ...entry, id, source, target } as LoreEdge;
}

/** Edges whose two ends are nodes of the list; the others point at deleted nodes. */
export function connectedEdges<E extends Pick<Edge, "source" | "target">>(nodes: readonly Pick<Node, "id">[], edges: readonly E[]): E[] {
  const ids = new Set(nodes.map((node) => node.id));
  return edges.filter((edge) => ids.has(edge.source) && ids.has(edge.target));
}

/**
 * The diagram of a stored value. Empty or missing text, text that is not
 * JSON, and JSON that is not an object read as an empty diagram; a missing
 * or non-list `nodes` or `edges` reads as empty; entries that are not
 * objects or lack an id (edges: an id, a source and a target) are dropped,
 * and so are edges whose node is gone.
 */
export function readDiagram(value: unknown): LoreDiagram {
  let parsed: unknown = value;
  if (typeof value === "string") {
    if (value.trim() === "") return { nodes: [], edges: [] };
    try {
      parsed = JSON.parse(value);
    } catch (error) {
      console.error("Failed to parse diagram data", error);
      return { nodes: [], edges: [] };
    }
  }
  if (!isPlainObject(parsed)) return { nodes: [], edges: [] };
  const nodes = (Array.isArray(parsed.nodes) ? parsed.nodes : []).map(readNode).filter((node): node is LoreNode => node !== null);
  const edges = (Array.isArray(parsed.edges) ? parsed.edges : []).map(readEdge).filter((edge): edge is LoreEdge => edge !== null);
  return { nodes, edges: connectedEdges(nodes, edges) };
}

function without<T extends object>(entry: T, fields: readonly string[]): T {
  const copy = { ...entry } as Record<string, unknown>;
  for (const field of fields) delete copy[field];
  return copy as T;
}

/** The JSON text a diagram is stored as: no display fields, no edges to deleted nodes. */
export function writeDiagram(nodes: readonly LoreNode[], edges: readonly LoreEdge[]): string {
  return JSON.stringify({
    nodes: nodes.map((node) => without(node, NODE_DISPLAY_FIELDS)),
    edges: connectedEdges(nodes, edges).map((edge) => without(edge, EDGE_DISPLAY_FIELDS)),
  });
}

/** The stored text of a value written the way this page writes it, to compare two values by content. */
export function canonicalDiagram(value: unknown): string {
  const diagram = readDiagram(value);
  return writeDiagram(diagram.nodes, diagram.edges);
}

/**
 * A node added from the toolbar: id "node_" + the time in milliseconds,
 * placed at 100 + 200 × a random number in both directions, labelled
 * "New " + its kind.
 */
export function newNode(kind: LoreNodeKind, now: number, random: () => number = Math.random): LoreNode {
  return { id: `node_${now}`, type: kind, position: { x: 100 + 200 * random(), y: 100 + 200 * random() }, data: { label: `New ${kind}` } };
}

/** A line may not end in a Source, may not start at an Outcome, and may not join a node to itself. */
export function canConnect(connection: Pick<Connection, "source" | "target">, nodes: readonly Pick<LoreNode, "id" | "type">[]): boolean {
  if (!connection.source || !connection.target || connection.source === connection.target) return false;
  const source = nodes.find((node) => node.id === connection.source);
  const target = nodes.find((node) => node.id === connection.target);
  if (!source || !target) return false;
  return source.type !== "output" && target.type !== "input";
}

/** The diagram without the selected nodes, the selected edges and the edges of removed nodes. */
export function removeSelected(nodes: readonly LoreNode[], edges: readonly LoreEdge[]): LoreDiagram {
  const kept = nodes.filter((node) => !node.selected);
  return { nodes: kept, edges: connectedEdges(kept, edges.filter((edge) => !edge.selected)) };
}

/**
 * An image node's picture address as typed by the user, when it is one the
 * page may load: an http or https address, or an inline picture.
 */
export function shownImageUrl(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const address = value.trim();
  if (/^https?:\/\//i.test(address) || /^data:image\//i.test(address)) return address;
  return null;
}
