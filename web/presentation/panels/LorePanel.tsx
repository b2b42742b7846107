"use client";

import { elementItem } from "../derivations";
import type { PanelProps } from "../panel-types";
import { isOpenedByAnyone } from "../presence";
import { Frosted, ListRow, PanelTitle } from "../parts";

/** The codex: one row per lore entry, marked while anyone has it open. */
export function LorePanel({ state, onSelect, activeUsers, t }: PanelProps) {
  const rows = state.worldElements.filter((element) => element.type === "lore").map((element) => elementItem(element, t));
  return (
    <Frosted className="p-5" data-view-panel="lore">
      <PanelTitle>{t("view.section.codexIndex")}</PanelTitle>
      <div className="flex flex-col">
        {rows.map((item, position) => (
          <ListRow key={item.id} item={item} position={position} onSelect={onSelect} present={isOpenedByAnyone(activeUsers, item.id)} />
        ))}
      </div>
    </Frosted>
  );
}
