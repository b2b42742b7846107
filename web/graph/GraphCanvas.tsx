"use client";

import "@xyflow/react/dist/style.css";
import "./graph-canvas.css";
import {
  Background,
  BackgroundVariant,
  type Connection,
  Controls,
  type DefaultEdgeOptions,
  type Edge,
  type EdgeChangeset,
  type IsValidConnection,
  MiniMap,
  type Node,
  type NodeChangeset,
  type NodeTypes,
  type OnSelectionChangeFunc,
  ReactFlow,
} from "@xyflow/react";
import { type KeyboardEvent, type ReactNode, useCallback, useRef } from "react";

/** The dotted background: distance between dots, their size and colour. */
export interface GraphBackground {
  gap: number;
  size: number;
  color: string;
}

export interface GraphCanvasProps<N extends Node, E extends Edge> {
  nodes: N[];
  edges: E[];
  onNodesChange: (changes: NodeChangeset<N>) => void;
  onEdgesChange: (changes: EdgeChangeset<E>) => void;
  onConnect: (connection: Connection) => void;
  /** Refuses a connection before it is made (a node kind that takes no incoming line, say). */
  isValidConnection?: IsValidConnection<E>;
  /** Reports the selected nodes and edges whenever the selection changes. */
  onSelectionChange?: OnSelectionChangeFunc<N, E>;
  /** Backspace or Delete outside a text field; the page applies its own deletion rule. */
  onDeleteKey?: () => void;
  /** A read-only canvas shows the diagram: nothing can be moved, connected or selected. */
  readOnly?: boolean;
  /** A locked canvas neither pans nor zooms, so the page around it scrolls under a finger. */
  locked?: boolean;
  nodeTypes?: NodeTypes;
  /** How new edges are drawn; curved lines, 2 px in the primary colour, by default. */
  edgeOptions?: DefaultEdgeOptions;
  background?: GraphBackground;
  /** The minimap's colour of a node; the primary colour for all by default. */
  minimapNodeColor?: string | ((node: N) => string);
  minimapMaskColor?: string;
  /** Whether a double click on the empty canvas zooms in (pages that edit text by double click turn it off). */
  doubleClickZoom?: boolean;
  children?: ReactNode;
}

function typingIn(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.tagName === "SELECT";
}

const CURVED_EDGES: DefaultEdgeOptions = { type: "default", style: { stroke: "var(--primary)", strokeWidth: 2 } };
const BORDER_DOTS: GraphBackground = { gap: 20, size: 1.2, color: "var(--border-ui)" };

/**
 * The node-graph frame of the diagram pages (relationship trees, lore
 * diagrams): controlled node and edge lists, fitted into view when it
 * opens, panned by dragging and zoomed by wheel, pinch and double click
 * (all off while locked), a dotted background, a minimap and zoom controls.
 * Its colours follow the system's light or dark setting. Only the nodes
 * and lines inside the view are drawn (every node is drawn once when it
 * arrives, to be measured), so a diagram of hundreds of nodes costs what
 * its visible part costs while it is dragged, panned or animated; the
 * minimap still shows every node. Animated edges hold still while nodes are
 * dragged (see graph-canvas.css). The canvas's own delete key is off:
 * pages decide what a deletion removes.
 * Pages that need to change a node's data from inside a node (a label typed
 * in place) wrap this frame in the canvas's provider.
 */
export function GraphCanvas<N extends Node, E extends Edge>({
  nodes,
  edges,
  onNodesChange,
  onEdgesChange,
  onConnect,
  isValidConnection,
  onSelectionChange,
  onDeleteKey,
  readOnly = false,
  locked = false,
  nodeTypes,
  edgeOptions = CURVED_EDGES,
  background = BORDER_DOTS,
  minimapNodeColor = "var(--primary)",
  minimapMaskColor,
  doubleClickZoom = true,
  children,
}: GraphCanvasProps<N, E>) {
  // Marks the frame while nodes are dragged (see graph-canvas.css); set on
  // the element itself so that starting and ending a drag renders nothing.
  const frame = useRef<HTMLDivElement>(null);
  const markDragging = useCallback(() => frame.current?.setAttribute("data-dragging", ""), []);
  const unmarkDragging = useCallback(() => frame.current?.removeAttribute("data-dragging"), []);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if ((event.key === "Backspace" || event.key === "Delete") && onDeleteKey && !typingIn(event.target)) {
      event.preventDefault();
      onDeleteKey();
    }
  };
  return (
    <div ref={frame} data-graph-canvas="" tabIndex={-1} onKeyDown={onKeyDown} className="relative h-full w-full outline-none">
      <ReactFlow<N, E>
        nodes={nodes}
        edges={edges}
        nodeTypes={nodeTypes}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onConnect={onConnect}
        isValidConnection={isValidConnection}
        onSelectionChange={onSelectionChange}
        onNodeDragStart={markDragging}
        onNodeDragStop={unmarkDragging}
        onSelectionDragStart={markDragging}
        onSelectionDragStop={unmarkDragging}
        nodesDraggable={!readOnly}
        nodesConnectable={!readOnly}
        elementsSelectable={!readOnly}
        deleteKeyCode={null}
        onlyRenderVisibleElements
        fitView
        panOnDrag={!locked}
        zoomOnScroll={!locked}
        zoomOnPinch={!locked}
        zoomOnDoubleClick={!locked && doubleClickZoom}
        preventScrolling={!locked}
        proOptions={{ hideAttribution: true }}
        defaultEdgeOptions={edgeOptions}
      >
        <Background variant={BackgroundVariant.Dots} gap={background.gap} size={background.size} color={background.color} />
        <MiniMap<N> nodeColor={minimapNodeColor} maskColor={minimapMaskColor} pannable={!locked} zoomable={!locked} />
        <Controls showInteractive={false} />
        {children}
      </ReactFlow>
    </div>
  );
}
