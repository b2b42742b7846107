"use client";

import "@xyflow/react/dist/style.css";
import {
  Background,
  BackgroundVariant,
  type Connection,
  Controls,
  type Edge,
  type EdgeChangeset,
  MiniMap,
  type Node,
  type NodeChangeset,
  type NodeTypes,
  ReactFlow,
} from "@xyflow/react";
import type { KeyboardEvent, ReactNode } from "react";

export interface GraphCanvasProps<N extends Node, E extends Edge> {
  nodes: N[];
  edges: E[];
  onNodesChange: (changes: NodeChangeset<N>) => void;
  onEdgesChange: (changes: EdgeChangeset<E>) => void;
  onConnect: (connection: Connection) => void;
  /** Backspace or Delete outside a text field; the page applies its own deletion rule. */
  onDeleteKey?: () => void;
  /** A locked canvas neither pans nor zooms, so the page around it scrolls under a finger. */
  locked?: boolean;
  nodeTypes?: NodeTypes;
  children?: ReactNode;
}

function typingIn(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.tagName === "SELECT";
}

/**
 * The node-graph frame of diagram pages: controlled node and edge lists,
 * fitted into view when it opens, panned by dragging and zoomed by wheel,
 * pinch and double click (all off while locked), a dotted background in the
 * border colour, a minimap, zoom controls and curved connectors in the
 * primary colour. The canvas's own delete key is off: pages decide what a
 * deletion removes.
 */
export function GraphCanvas<N extends Node, E extends Edge>({ nodes, edges, onNodesChange, onEdgesChange, onConnect, onDeleteKey, locked = false, nodeTypes, children }: GraphCanvasProps<N, E>) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if ((event.key === "Backspace" || event.key === "Delete") && onDeleteKey && !typingIn(event.target)) {
      event.preventDefault();
      onDeleteKey();
    }
  };
  return (
    <div data-graph-canvas="" tabIndex={-1} onKeyDown={onKeyDown} className="relative h-full w-full outline-none">
      <ReactFlow<N, E>
        nodes={nodes}
        edges={edges}
        nodeTypes={nodeTypes}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onConnect={onConnect}
        deleteKeyCode={null}
        fitView
        panOnDrag={!locked}
        zoomOnScroll={!locked}
        zoomOnPinch={!locked}
        zoomOnDoubleClick={!locked}
        preventScrolling={!locked}
        proOptions={{ hideAttribution: true }}
        defaultEdgeOptions={{ type: "default", style: { stroke: "var(--primary)", strokeWidth: 2 } }}
      >
        <Background variant={BackgroundVariant.Dots} gap={20} size={1.2} color="var(--border-ui)" />
        <MiniMap nodeColor="var(--primary)" pannable={!locked} zoomable={!locked} />
        <Controls showInteractive={false} />
        {children}
      </ReactFlow>
    </div>
  );
}
