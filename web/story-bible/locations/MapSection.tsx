"use client";

import { ImagePlus, MapPin, RefreshCw, Trash2 } from "lucide-react";
import { type MouseEvent, type ReactNode, useRef, useState } from "react";
import { type MapPoint, readMapPoints, useImageAddress } from "@/web/entry-kit";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { MediaPickerDialog } from "@/web/manuscript";
import { PageButton, PageSection } from "@/web/workspace";
import { pinNote, pointInFrame } from "./location-model";

export const MIN_ZOOM = 1;
export const MAX_ZOOM = 3;

export interface MapSectionProps {
  mapImage: string;
  waypoints: string;
  zoom: number;
  selectedPinId: string | null;
  canWrite: boolean;
  onZoom: (zoom: number) => void;
  onMapImage: (value: string) => void;
  /** A click on the map frame at (x, y) per cent. */
  onAddPin: (x: number, y: number) => void;
  onSelectPin: (id: string) => void;
  /** The pin editor and the atlas linking, shown under the map. */
  children?: ReactNode;
}

/**
 * "Map Configuration": the location's own map image in a 16:9 view that
 * scrolls when zoomed, its pins, the zoom slider, and the map chooser.
 */
export function MapSection({ mapImage, waypoints, zoom, selectedPinId, canWrite, onZoom, onMapImage, onAddPin, onSelectPin, children }: MapSectionProps) {
  const { t } = useLanguage();
  const [picking, setPicking] = useState(false);
  const image = useImageAddress(mapImage, false);
  const pins = readMapPoints(waypoints);
  const frame = useRef<HTMLDivElement>(null);

  const click = (event: MouseEvent<HTMLDivElement>) => {
    if (!canWrite || !frame.current) return;
    const { x, y } = pointInFrame(frame.current.getBoundingClientRect(), event.clientX, event.clientY);
    onAddPin(x, y);
  };

  const actions =
    mapImage && canWrite ? (
      <div className="flex items-center gap-2">
        <PageButton size="sm" icon={<RefreshCw />} onClick={() => setPicking(true)}>
          Replace Map
        </PageButton>
        <PageButton size="sm" variant="danger" icon={<Trash2 />} onClick={() => onMapImage("")}>
          Remove Map
        </PageButton>
      </div>
    ) : null;

  return (
    <PageSection title={t("world.map.config")} action={actions}>
      <div className="flex flex-col gap-4" data-location-map="">
        {mapImage ? (
          <>
            <div className="aspect-video w-full overflow-auto rounded-2xl border border-[var(--border-ui)] bg-[var(--surface-container)]" data-map-view="">
              <div
                ref={frame}
                data-map-frame=""
                onClick={click}
                style={{ width: `${zoom * 100}%`, transition: "width 0.2s cubic-bezier(0.2, 0.8, 0.2, 1)" }}
                className={cn("relative aspect-video", canWrite ? "cursor-crosshair" : "cursor-default")}
              >
                {image.url ? <img src={image.url} alt="" draggable={false} data-map-image="" className="pointer-events-none h-full w-full select-none object-contain" /> : null}
                {pins.map((pin) => (
                  <Pin key={pin.id} pin={pin} selected={pin.id === selectedPinId} onSelect={() => onSelectPin(pin.id)} />
                ))}
              </div>
            </div>
            <label className="flex items-center gap-3 text-[0.78rem] font-bold text-[var(--text-secondary)]">
              <span className="shrink-0" data-zoom-label="">{`Zoom Map (${zoom.toFixed(1)}x)`}</span>
              <input
                type="range"
                min={MIN_ZOOM}
                max={MAX_ZOOM}
                step={0.1}
                value={zoom}
                aria-label="Zoom Map"
                onChange={(event) => onZoom(Number(event.target.value))}
                className="w-full accent-[var(--primary)]"
              />
            </label>
            <p className="text-[0.76rem] text-[var(--text-tertiary)]">{t("world.map.instruction")}</p>
          </>
        ) : canWrite ? (
          <button
            type="button"
            onClick={() => setPicking(true)}
            className="flex aspect-video w-full flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed border-[var(--border-ui)] text-center hover:bg-[var(--surface-state-hover)]"
          >
            <ImagePlus className="h-7 w-7 text-[var(--text-tertiary)]" aria-hidden="true" />
            <span className="text-[0.88rem] font-bold text-[var(--text-primary)]">Upload Map Image or Select from Files</span>
            <span className="text-[0.74rem] text-[var(--text-tertiary)]">Supports PNG, JPG, WebP formats (click to upload or select)</span>
          </button>
        ) : (
          <div className="flex aspect-video w-full items-center justify-center rounded-2xl border-2 border-dashed border-[var(--border-ui)] text-[0.82rem] text-[var(--text-tertiary)]">
            {t("world.noMap")}
          </div>
        )}
        {children}
      </div>
      {picking && canWrite ? (
        <MediaPickerDialog
          isOpen
          title={t("world.map.select_title")}
          initialImagePath={mapImage || null}
          onClose={() => setPicking(false)}
          onSelect={(path) => {
            onMapImage(path);
            setPicking(false);
          }}
        />
      ) : null}
    </PageSection>
  );
}

function Pin({ pin, selected, onSelect }: { pin: MapPoint; selected: boolean; onSelect: () => void }) {
  const note = pinNote(pin);
  return (
    <button
      type="button"
      data-map-pin={pin.id}
      title={note || undefined}
      aria-label={note || "Waypoint"}
      onClick={(event) => {
        event.stopPropagation();
        onSelect();
      }}
      style={{ left: `${pin.x}%`, top: `${pin.y}%` }}
      className={cn(
        "absolute flex h-6 w-6 -translate-x-1/2 -translate-y-1/2 items-center justify-center rounded-full text-[var(--primary)] drop-shadow transition-transform hover:scale-110",
        selected && "scale-125 text-red-600",
      )}
    >
      <MapPin className="h-6 w-6" aria-hidden="true" />
    </button>
  );
}
