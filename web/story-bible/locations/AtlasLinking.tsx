"use client";

import { Link2Off, MapPinned } from "lucide-react";
import { useMemo } from "react";
import { type PlacedPoint, atlasPointsFor, pointText } from "@/web/entry-kit";
import type { WorldElement } from "@/web/foundation/data";
import { roundedPlace } from "./location-model";

export interface AtlasLinkingProps {
  locationId: string;
  elements: readonly WorldElement[];
  canWrite: boolean;
  busy: boolean;
  onLink: (map: WorldElement, pointId: string) => void;
  onUnlink: (map: WorldElement, pointId: string) => void;
}

function pointName(placed: PlacedPoint<WorldElement>): string {
  return pointText(placed.point, "name") || "Waypoint";
}

/** "Map Point Syncing": the atlas pins linked to this location, and a choice of the unlinked ones to link. */
export function AtlasLinking({ locationId, elements, canWrite, busy, onLink, onUnlink }: AtlasLinkingProps) {
  const { linked, unlinked } = useMemo(() => atlasPointsFor(elements, locationId), [elements, locationId]);
  return (
    <div data-atlas-linking="" className="flex flex-col gap-3 rounded-2xl border border-[var(--border-ui)] p-4">
      <div className="flex items-center gap-2 text-[0.82rem] font-extrabold text-[var(--text-primary)]">
        <MapPinned className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
        Map Point Syncing
      </div>
      {linked.length === 0 ? (
        <p className="text-[0.76rem] text-[var(--text-tertiary)]">This location is not currently pinned on any map waypoints.</p>
      ) : (
        <div className="flex flex-col gap-2">
          <span className="text-[0.7rem] font-black uppercase tracking-[0.1em] text-[var(--text-tertiary)]">Pinned on Maps:</span>
          {linked.map((placed) => (
            <div key={`${placed.map.id}:${placed.point.id}`} data-linked-point={placed.point.id} className="flex items-center justify-between gap-3 rounded-xl bg-[var(--surface-container)] px-3 py-2">
              <div className="min-w-0">
                <div className="truncate text-[0.8rem] font-bold text-[var(--text-primary)]">{pointName(placed)}</div>
                <div className="truncate text-[0.7rem] text-[var(--text-tertiary)]">{`Map: ${placed.map.name ?? ""} ${roundedPlace(placed.point)}`}</div>
              </div>
              {canWrite ? (
                <button
                  type="button"
                  disabled={busy}
                  onClick={() => onUnlink(placed.map, placed.point.id)}
                  className="inline-flex shrink-0 items-center gap-1 rounded-full px-3 py-1 text-[0.72rem] font-bold text-red-700 hover:bg-red-500/10 disabled:opacity-50 dark:text-red-400"
                >
                  <Link2Off className="h-3.5 w-3.5" aria-hidden="true" />
                  Unlink
                </button>
              ) : null}
            </div>
          ))}
        </div>
      )}
      {canWrite && unlinked.length > 0 ? (
        <label className="flex flex-col gap-1.5">
          <span className="text-[0.72rem] font-bold text-[var(--text-secondary)]">Link Location to an existing Map Point:</span>
          <select
            value=""
            disabled={busy}
            aria-label="Link Location to an existing Map Point:"
            onChange={(event) => {
              const chosen = unlinked[Number(event.target.value)];
              if (chosen) onLink(chosen.map, chosen.point.id);
            }}
            className="h-10 rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.8rem] text-[var(--text-primary)]"
          >
            <option value="">-- Select Map Waypoint --</option>
            {unlinked.map((placed, index) => (
              <option key={`${placed.map.id}:${placed.point.id}`} value={index}>
                {`${placed.map.name ?? ""} - ${pointName(placed)} ${roundedPlace(placed.point)}`}
              </option>
            ))}
          </select>
        </label>
      ) : null}
    </div>
  );
}
