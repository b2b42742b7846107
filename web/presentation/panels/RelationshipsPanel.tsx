"use client";

import { Network, User } from "lucide-react";
import { elementSummary } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";

const ACCENT = MODULE_STYLES.relationships.accent;

function Circle({ accent, children }: { accent?: string; children: React.ReactNode }) {
  return (
    <span
      className="flex size-[68px] items-center justify-center rounded-full"
      style={accent ? { background: accent, color: "white" } : { background: "rgba(120,120,128,0.14)" }}
    >
      {children}
    </span>
  );
}

/** Every lore diagram, whatever its `diagramType`, as a board. */
export function RelationshipsPanel({ state, onSelect, t }: PanelProps) {
  const boards = state.worldElements.filter((element) => element.type === "lore_diagram");
  if (boards.length === 0) return <EmptyCard icon={MODULE_STYLES.relationships.icon} title={t("view.empty.relationships")} t={t} />;
  return (
    <div className="grid grid-cols-1 gap-5 min-[900px]:grid-cols-2" data-view-panel="relationships">
      {boards.map((board, position) => (
        <Frosted key={board.id} className="p-5">
          <Selectable id={board.id} onSelect={onSelect}>
            <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
              {t("view.relationship.board", { count: position + 1 })}
            </span>
            <span className="mt-1 block text-xl font-bold">{board.name || t("view.relationship.map")}</span>
            <span className="my-5 flex items-center justify-center gap-4" aria-hidden="true">
              <Circle>
                <User size={28} />
              </Circle>
              <Circle accent={ACCENT}>
                <Network size={28} />
              </Circle>
              <Circle>
                <User size={28} />
              </Circle>
            </span>
            <span className="line-clamp-3 block text-sm opacity-75">{elementSummary(board) || t("view.empty.relationshipNotes")}</span>
          </Selectable>
        </Frosted>
      ))}
    </div>
  );
}
