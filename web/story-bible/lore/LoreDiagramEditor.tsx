"use client";

import { addEdge, type Connection, type EdgeChangeset, type NodeChangeset, ReactFlowProvider } from "@xyflow/react";
import { Box, Circle, Diamond, Image as ImageIcon, Target, Trash2, Zap } from "lucide-react";
import { type ReactNode, memo, useCallback, useEffect, useRef, useState } from "react";
import { GraphCanvas } from "@/web/graph";
import { DiagramWritable, LORE_NODE_TYPES } from "./LoreNodes";
import { canConnect, canonicalDiagram, type LoreEdge, type LoreNode, type LoreNodeKind, newNode, readDiagram, removeSelected, writeDiagram } from "./diagram-model";

export interface LoreDiagramEditorProps {
  /** The entry's stored diagram text. */
  initialData: string;
  /** Called with the diagram's new text after every change of its content. */
  onChange: (text: string) => void;
  readOnly?: boolean;
}

const TOOLS: { kind: LoreNodeKind; label: string; tooltip: string; icon: ReactNode }[] = [
  { kind: "input", label: "Source", tooltip: "Add Source Node", icon: <Zap /> },
  { kind: "default", label: "Concept", tooltip: "Add Concept Node", icon: <Box /> },
  { kind: "circle", label: "Circle", tooltip: "Add Circle Node", icon: <Circle /> },
  { kind: "diamond", label: "Diamond", tooltip: "Add Diamond Node", icon: <Diamond /> },
  { kind: "image", label: "Image", tooltip: "Add Image Node", icon: <ImageIcon /> },
  { kind: "output", label: "Outcome", tooltip: "Add Outcome Node", icon: <Target /> },
];

const EDGE_LOOK = { type: "smoothstep", animated: true, style: { stroke: "var(--primary)", strokeWidth: 3, opacity: 0.8 } };
const DOTS = { gap: 24, size: 2, color: "rgba(var(--primary-rgb), 0.2)" };
const minimapColor = (node: LoreNode) => (node.selected ? "var(--primary)" : "var(--border-ui)");

/**
 * The node diagram of a lore entry. It holds the canvas's lists and reports
 * the diagram's text whenever its content changes; moving a node reports
 * once, when the drag ends, and measuring or selecting reports nothing, so
 * a diagram that is only looked at is never written. It renders again
 * only when its own props change, not with every edit of the page around it.
 */
export const LoreDiagramEditor = memo(function LoreDiagramEditor(props: LoreDiagramEditorProps) {
  return (
    <ReactFlowProvider>
      <DiagramCanvas {...props} />
    </ReactFlowProvider>
  );
});

function DiagramCanvas({ initialData, onChange, readOnly = false }: LoreDiagramEditorProps) {
  const [diagram, setDiagram] = useState(() => readDiagram(initialData));
  const [hasSelection, setHasSelection] = useState(false);
  const [hovered, setHovered] = useState(false);
  // The text of the content last received or reported: the same content
  // coming back from the page does not reset the canvas, and the canvas
  // does not report content the page already holds.
  const known = useRef(canonicalDiagram(initialData));
  const report = useRef(onChange);
  report.current = onChange;

  useEffect(() => {
    const text = canonicalDiagram(initialData);
    if (text === known.current) return;
    known.current = text;
    setDiagram(readDiagram(initialData));
  }, [initialData]);

  useEffect(() => {
    if (readOnly || diagram.nodes.some((node) => node.dragging)) return;
    const text = writeDiagram(diagram.nodes, diagram.edges);
    if (text === known.current) return;
    known.current = text;
    report.current(text);
  }, [diagram, readOnly]);

  const onNodesChange = useCallback((changes: NodeChangeset<LoreNode>) => setDiagram((d) => ({ ...d, nodes: changes.applyTo(d.nodes) })), []);
  const onEdgesChange = useCallback((changes: EdgeChangeset<LoreEdge>) => setDiagram((d) => ({ ...d, edges: changes.applyTo(d.edges) })), []);
  const onConnect = useCallback(
    (connection: Connection) =>
      setDiagram((d) => (canConnect(connection, d.nodes) ? { ...d, edges: addEdge(connection, d.edges) } : d)),
    [],
  );
  const nodesRef = useRef(diagram.nodes);
  nodesRef.current = diagram.nodes;
  const isValidConnection = useCallback((connection: Connection | LoreEdge) => canConnect(connection, nodesRef.current), []);
  const onSelectionChange = useCallback(({ nodes, edges }: { nodes: LoreNode[]; edges: LoreEdge[] }) => setHasSelection(nodes.length + edges.length > 0), []);
  const add = (kind: LoreNodeKind) => setDiagram((d) => ({ ...d, nodes: [...d.nodes, newNode(kind, Date.now())] }));
  const removeChosen = useCallback(() => {
    setDiagram((d) => removeSelected(d.nodes, d.edges));
    setHasSelection(false);
  }, []);

  return (
    <DiagramWritable.Provider value={!readOnly}>
      <div
        data-lore-diagram=""
        onPointerEnter={() => setHovered(true)}
        onPointerLeave={() => setHovered(false)}
        className="relative h-[650px] overflow-hidden rounded-2xl border border-[var(--border-ui)] bg-[var(--background-app)]"
      >
        <GraphCanvas<LoreNode, LoreEdge>
          nodes={diagram.nodes}
          edges={diagram.edges}
          onNodesChange={onNodesChange}
          onEdgesChange={onEdgesChange}
          onConnect={onConnect}
          isValidConnection={isValidConnection}
          onSelectionChange={onSelectionChange}
          onDeleteKey={readOnly ? undefined : removeChosen}
          readOnly={readOnly}
          nodeTypes={LORE_NODE_TYPES}
          edgeOptions={EDGE_LOOK}
          background={DOTS}
          minimapNodeColor={minimapColor}
          minimapMaskColor="rgba(0,0,0,0.1)"
          doubleClickZoom={false}
        />
        {!readOnly ? (
          <div className="absolute left-3 top-3 z-10 flex items-center gap-1 rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-sm">
            {TOOLS.map((tool) => (
              <button
                key={tool.kind}
                type="button"
                title={tool.tooltip}
                aria-label={tool.tooltip}
                onClick={() => add(tool.kind)}
                className="inline-flex h-8 items-center gap-1.5 rounded-lg px-2 text-[0.72rem] font-bold text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] hover:text-[var(--text-primary)] [&_svg]:h-3.5 [&_svg]:w-3.5"
              >
                {tool.icon}
                <span className="hidden sm:inline">{tool.label}</span>
              </button>
            ))}
            {hasSelection ? (
              <>
                <span className="mx-1 h-5 w-px bg-[var(--border-ui)]" aria-hidden="true" />
                <button
                  type="button"
                  title="Delete Selected"
                  aria-label="Delete Selected"
                  onClick={removeChosen}
                  className="inline-flex h-8 items-center rounded-lg px-2 text-red-600 hover:bg-red-500/10 [&_svg]:h-3.5 [&_svg]:w-3.5"
                >
                  <Trash2 />
                </button>
              </>
            ) : null}
          </div>
        ) : null}
        {hovered && !readOnly ? (
          <div className="pointer-events-none absolute right-3 top-3 z-10 rounded-lg bg-[var(--background-surface)]/90 px-3 py-2 text-[0.7rem] text-[var(--text-tertiary)] shadow-sm">
            <div>• Drag edges to connect</div>
            <div>• Double click node text to edit</div>
          </div>
        ) : null}
      </div>
    </DiagramWritable.Provider>
  );
}
