"use client";

import { Handle, type NodeProps, type NodeTypes, Position, useReactFlow } from "@xyflow/react";
import { ImageIcon } from "lucide-react";
import { type ReactNode, createContext, memo, useContext, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { type LoreNode, shownImageUrl } from "./diagram-model";

/** Whether the diagram's nodes may be edited (labels, pictures); the canvas itself is locked by the editor. */
export const DiagramWritable = createContext(true);

const CAPTION = "text-[0.58rem] font-black uppercase tracking-[0.14em] text-[var(--text-tertiary)]";
const BOX = "rounded-xl border-2 bg-[var(--background-surface)] px-3 py-2 text-center shadow-sm";

function selectedBorder(selected: boolean | undefined): string {
  return selected ? "border-[var(--primary)]" : "border-[var(--border-ui)]";
}

/** The node's label; a double click turns it into a field, and leaving it or Enter keeps what was typed. */
function NodeLabel({ id, label }: { id: string; label: string | undefined }) {
  const writable = useContext(DiagramWritable);
  const { updateNodeData } = useReactFlow<LoreNode>();
  const [editing, setEditing] = useState<string | null>(null);
  const commit = () => {
    if (editing === null) return;
    updateNodeData(id, { label: editing });
    setEditing(null);
  };
  if (editing !== null) {
    return (
      <input
        autoFocus
        value={editing}
        data-node-label-input=""
        onChange={(event) => setEditing(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => {
          if (event.key === "Enter") commit();
        }}
        className="nodrag w-[140px] rounded-md border border-[var(--primary)] bg-[var(--background-app)] px-1.5 py-0.5 text-center text-[0.8rem] text-[var(--text-primary)] outline-none"
      />
    );
  }
  return (
    <div
      data-node-label=""
      onDoubleClick={() => {
        if (writable) setEditing(label ?? "");
      }}
      className="max-w-[150px] truncate text-[0.82rem] font-bold text-[var(--text-primary)]"
    >
      {label || "Unnamed"}
    </div>
  );
}

function Ports({ incoming, outgoing }: { incoming: boolean; outgoing: boolean }) {
  return (
    <>
      {incoming ? <Handle type="target" position={Position.Top} className="!h-2.5 !w-2.5 !bg-[var(--primary)]" /> : null}
      {outgoing ? <Handle type="source" position={Position.Bottom} className="!h-2.5 !w-2.5 !bg-[var(--primary)]" /> : null}
    </>
  );
}

function BoxNode({ node, caption, incoming, outgoing }: { node: NodeProps<LoreNode>; caption: ReactNode; incoming: boolean; outgoing: boolean }) {
  return (
    <div data-lore-node={node.type} className={cn(BOX, "min-w-[120px]", selectedBorder(node.selected))}>
      <Ports incoming={incoming} outgoing={outgoing} />
      <div className={CAPTION}>{caption}</div>
      <NodeLabel id={node.id} label={node.data.label} />
    </div>
  );
}

const SourceNode = memo(function SourceNode(node: NodeProps<LoreNode>) {
  return <BoxNode node={node} caption="Source" incoming={false} outgoing />;
});

const ConceptNode = memo(function ConceptNode(node: NodeProps<LoreNode>) {
  return <BoxNode node={node} caption="Concept" incoming outgoing />;
});

const OutcomeNode = memo(function OutcomeNode(node: NodeProps<LoreNode>) {
  return <BoxNode node={node} caption="Outcome" incoming outgoing={false} />;
});

const CircleNode = memo(function CircleNode(node: NodeProps<LoreNode>) {
  return (
    <div data-lore-node="circle" className={cn("flex h-[120px] w-[120px] flex-col items-center justify-center rounded-full border-2 bg-[var(--background-surface)] shadow-sm", selectedBorder(node.selected))}>
      <Ports incoming outgoing />
      <div className={CAPTION}>Concept</div>
      <NodeLabel id={node.id} label={node.data.label} />
    </div>
  );
});

const DiamondNode = memo(function DiamondNode(node: NodeProps<LoreNode>) {
  return (
    <div data-lore-node="diamond" className="relative flex h-[100px] w-[100px] items-center justify-center">
      <div className={cn("absolute inset-0 rotate-45 rounded-lg border-2 bg-[var(--background-surface)] shadow-sm", selectedBorder(node.selected))} />
      <Ports incoming outgoing />
      <div className="relative flex flex-col items-center">
        <div className={CAPTION}>Concept</div>
        <NodeLabel id={node.id} label={node.data.label} />
      </div>
    </div>
  );
});

const ImageNode = memo(function ImageNode(node: NodeProps<LoreNode>) {
  const writable = useContext(DiagramWritable);
  const { updateNodeData } = useReactFlow<LoreNode>();
  const stored = typeof node.data.imageUrl === "string" ? node.data.imageUrl : "";
  const picture = shownImageUrl(stored);
  const askAddress = () => {
    if (!writable) return;
    const answer = window.prompt("Enter image URL:", stored || "https://");
    if (answer !== null && answer.trim() !== "") updateNodeData(node.id, { imageUrl: answer.trim() });
  };
  const askLabel = () => {
    if (!writable) return;
    const answer = window.prompt("Enter label:", node.data.label ?? "");
    if (answer !== null) updateNodeData(node.id, { label: answer });
  };
  return (
    <div data-lore-node="image" className={cn(BOX, "min-w-[150px] p-2", selectedBorder(node.selected))}>
      <Ports incoming outgoing />
      {stored ? (
        picture ? (
          <img src={picture} alt="" data-image-node-picture="" onDoubleClick={askAddress} className="mx-auto max-h-[120px] max-w-[180px] rounded-md object-contain" />
        ) : (
          <div data-image-node-picture="" onDoubleClick={askAddress} className="flex h-[80px] items-center justify-center rounded-md bg-[var(--surface-container)] text-[var(--text-tertiary)]">
            <ImageIcon className="h-5 w-5" aria-hidden="true" />
          </div>
        )
      ) : (
        <button
          type="button"
          onClick={askAddress}
          className="nodrag flex h-[80px] w-full flex-col items-center justify-center gap-1 rounded-md bg-[var(--surface-container)] text-[0.72rem] font-bold text-[var(--text-tertiary)]"
        >
          <ImageIcon className="h-5 w-5" aria-hidden="true" />
          Click to add image
        </button>
      )}
      <div data-node-label="" onDoubleClick={askLabel} className="mt-1.5 max-w-[180px] truncate text-[0.8rem] font-bold text-[var(--text-primary)]">
        {node.data.label || "Image Label"}
      </div>
    </div>
  );
});

/** The six node kinds of lore diagrams, by their stored `type`. */
export const LORE_NODE_TYPES: NodeTypes = {
  input: SourceNode,
  default: ConceptNode,
  circle: CircleNode,
  diamond: DiamondNode,
  image: ImageNode,
  output: OutcomeNode,
};
