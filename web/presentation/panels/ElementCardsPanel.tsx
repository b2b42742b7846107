"use client";

import type { LucideIcon } from "lucide-react";
import { cn } from "@/web/foundation/ui/cn";
import { MODULE_STYLES, type ViewModule } from "../modules";
import type { Panel, PanelProps } from "../panel-types";
import { ElementCard, EmptyCard } from "../parts";

export interface CardsPanelOptions {
  module: ViewModule;
  /** The kind of world element the panel shows. */
  kind: string;
  /** Column classes of the grid. */
  columns: string;
  /** Key of the empty card's title; without one an empty panel shows the generic title of the module. */
  emptyKey?: string;
  icon?: LucideIcon;
}

/** A panel of element cards for one kind: locations, items, ideas and the modules without a showcase of their own. */
export function elementCardsPanel({ module, kind, columns, emptyKey, icon }: CardsPanelOptions): Panel {
  function CardsPanel({ state, onSelect, t }: PanelProps) {
    const elements = state.worldElements.filter((element) => element.type === kind);
    if (elements.length === 0) return <EmptyCard icon={MODULE_STYLES[module].icon} title={t(emptyKey ?? `view.module.${module}.title`)} t={t} />;
    return (
      <div className={cn("grid grid-cols-1 gap-5", columns)} data-view-panel={module}>
        {elements.map((element, position) => (
          <ElementCard key={element.id} element={element} position={position} onSelect={onSelect} t={t} icon={icon} />
        ))}
      </div>
    );
  }
  CardsPanel.displayName = `${module}Panel`;
  return CardsPanel;
}
