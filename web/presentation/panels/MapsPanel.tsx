"use client";

import { MapPin } from "lucide-react";
import type { WorldElement } from "@/web/foundation/data";
import { elementSummary, mapEntries, mapImageValue, type Translate } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";
import { useSignedImage } from "../useSignedImage";

const ACCENT = MODULE_STYLES.maps.accent;

function MapPlate({ element, position, onSelect, t }: { element: WorldElement; position: number; onSelect: (id: string) => void; t: Translate }) {
  const image = useSignedImage(mapImageValue(element.attributes));
  return (
    <Frosted className="overflow-hidden">
      <Selectable id={element.id} onSelect={onSelect}>
        <span className="relative block aspect-video bg-[rgba(100,210,255,0.12)]">
          {image ? (
            <img src={image} alt="" className="absolute inset-0 size-full object-cover" data-map-image="" />
          ) : (
            <span className="absolute inset-0 flex items-center justify-center" style={{ color: ACCENT }}>
              <MapPin size={42} aria-hidden="true" />
            </span>
          )}
        </span>
        <span className="block p-5">
          <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
            {t("view.map.plate", { count: position + 1 })}
          </span>
          <span className="mt-1 block text-lg font-bold">{element.name || t("view.empty.untitledMap")}</span>
          <span className="mt-1 line-clamp-3 block text-sm opacity-75">{elementSummary(element) || t("view.empty.mapNotes")}</span>
        </span>
      </Selectable>
    </Frosted>
  );
}

/** The map elements and the locations with maps of their own. */
export function MapsPanel({ state, onSelect, t }: PanelProps) {
  const maps = mapEntries(state.worldElements);
  if (maps.length === 0) return <EmptyCard icon={MODULE_STYLES.maps.icon} title={t("view.empty.maps")} t={t} />;
  return (
    <div className="grid grid-cols-1 gap-5 min-[900px]:grid-cols-2 min-[1536px]:grid-cols-3" data-view-panel="maps">
      {maps.map((element, position) => (
        <MapPlate key={element.id} element={element} position={position} onSelect={onSelect} t={t} />
      ))}
    </div>
  );
}
