"use client";

import { ImageOff, MapPin } from "lucide-react";
import { type MouseEvent as ReactMouseEvent, useEffect, useRef, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { type GridKind, scaleText, wheelZoom } from "./atlas-model";
import { GridOverlay } from "./GridOverlay";
import { PinGlyph } from "./pin-look";
import { type AtlasWaypoint, clickPosition, pinColour } from "./waypoints";

export interface MapView {
  zoom: number;
  pan: { x: number; y: number };
}

export interface InteractiveMapProps {
  imageUrl: string | null;
  pins: readonly AtlasWaypoint[];
  selectedId: string | null;
  view: MapView;
  onView: (change: (view: MapView) => MapView) => void;
  grid: { kind: GridKind; size: number; opacity: number };
  panTool: boolean;
  /** No picture: nothing can be placed. */
  disabled: boolean;
  /** Whether clicks may add pins (the active role writes). */
  canPlace: boolean;
  onAddPin: (at: { x: number; y: number }) => void;
  onSelectPin: (id: string) => void;
  noImage: React.ReactNode;
}

/** Typing in a field uses the space bar for text, not for panning. */
function typingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.tagName === "SELECT";
}

/**
 * The map view: the picture whole and centred under one layer that pans and
 * zooms around the centre, the grid over it and the pins at per cent of the
 * picture. A click places a pin unless panning is active; a drag pans while
 * the pan tool is on or the space bar is held, and with the middle or right
 * button at any time.
 */
export function InteractiveMap(props: InteractiveMapProps) {
  const { imageUrl, pins, selectedId, view, onView, grid, panTool, disabled, canPlace } = props;
  const viewRef = useRef<HTMLDivElement>(null);
  const imageRef = useRef<HTMLImageElement>(null);
  const [spaceHeld, setSpaceHeld] = useState(false);
  const [drag, setDrag] = useState<{ from: { x: number; y: number }; pan: { x: number; y: number } } | null>(null);
  const [hover, setHover] = useState<{ x: number; y: number } | null>(null);
  const panning = panTool || spaceHeld;

  useEffect(() => {
    const down = (event: KeyboardEvent) => {
      if (event.code !== "Space" || typingTarget(event.target)) return;
      event.preventDefault();
      setSpaceHeld(true);
    };
    const up = (event: KeyboardEvent) => {
      if (event.code === "Space") setSpaceHeld(false);
    };
    const blur = () => setSpaceHeld(false);
    window.addEventListener("keydown", down);
    window.addEventListener("keyup", up);
    window.addEventListener("blur", blur);
    return () => {
      window.removeEventListener("keydown", down);
      window.removeEventListener("keyup", up);
      window.removeEventListener("blur", blur);
    };
  }, []);

  // The wheel zooms only with Ctrl or Cmd, and then the page must not scroll
  // or zoom itself, which a passive React listener cannot prevent.
  useEffect(() => {
    const element = viewRef.current;
    if (!element) return;
    const wheel = (event: WheelEvent) => {
      if (!(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      onView((v) => ({ ...v, zoom: wheelZoom(v.zoom, event.deltaY) }));
    };
    element.addEventListener("wheel", wheel, { passive: false });
    return () => element.removeEventListener("wheel", wheel);
  }, [onView]);

  const startDrag = (event: ReactMouseEvent) => {
    if (disabled) return;
    if (!(panning || event.button === 1 || event.button === 2)) return;
    event.preventDefault();
    setDrag({ from: { x: event.clientX, y: event.clientY }, pan: view.pan });
  };
  const moveDrag = (event: ReactMouseEvent) => {
    if (!drag) return;
    const pan = { x: event.clientX - (drag.from.x - drag.pan.x), y: event.clientY - (drag.from.y - drag.pan.y) };
    onView((v) => ({ ...v, pan }));
  };
  const endDrag = () => setDrag(null);

  const pointerOnImage = (event: ReactMouseEvent) => {
    const image = imageRef.current;
    if (!image) return null;
    const box = image.getBoundingClientRect();
    return clickPosition({ x: event.clientX, y: event.clientY }, { left: box.left, top: box.top, width: box.width, height: box.height });
  };

  const clickImage = (event: ReactMouseEvent) => {
    if (disabled || panning || drag || !canPlace || event.button !== 0) return;
    const at = pointerOnImage(event);
    if (at) props.onAddPin(at);
  };

  const cursor = disabled ? "cursor-not-allowed" : panning ? (drag ? "cursor-grabbing" : "cursor-grab") : "cursor-crosshair";

  return (
    <div
      ref={viewRef}
      data-atlas-view=""
      data-panning={panning ? "true" : "false"}
      className={cn("relative flex h-full min-h-0 w-full items-center justify-center overflow-hidden bg-[var(--surface-container)] select-none", cursor)}
      onMouseDown={startDrag}
      onMouseMove={moveDrag}
      onMouseUp={endDrag}
      onMouseLeave={() => {
        endDrag();
        setHover(null);
      }}
      onContextMenu={(event) => event.preventDefault()}
    >
      {disabled || !imageUrl ? (
        props.noImage
      ) : (
        <div
          data-atlas-layer=""
          className="relative"
          style={{
            transform: `translate(${view.pan.x}px, ${view.pan.y}px) scale(${view.zoom})`,
            transformOrigin: "center center",
            transition: drag ? "none" : "transform 100ms ease-out",
          }}
        >
          <img
            ref={imageRef}
            src={imageUrl}
            alt=""
            draggable={false}
            data-atlas-image=""
            onClick={clickImage}
            onMouseMove={(event) => setHover(pointerOnImage(event))}
            onMouseLeave={() => setHover(null)}
            className="block max-h-[85vh] max-w-full"
          />
          {grid.kind !== "none" ? <GridOverlay kind={grid.kind} size={grid.size} opacity={grid.opacity} /> : null}
          {pins.map((pin) => (
            <PinMarker key={pin.id} pin={pin} selected={pin.id === selectedId} zoom={view.zoom} onSelect={() => props.onSelectPin(pin.id)} />
          ))}
        </div>
      )}
      {!disabled && imageUrl ? (
        <>
          {hover ? (
            <div data-atlas-pointer="" className="pointer-events-none absolute bottom-3 right-3 rounded-lg bg-black/60 px-2.5 py-1 font-mono text-[0.7rem] text-white">
              {`X: ${hover.x.toFixed(1)}% | Y: ${hover.y.toFixed(1)}%`}
            </div>
          ) : null}
          <div className="pointer-events-none absolute bottom-3 left-3 flex items-center gap-2 rounded-lg bg-black/60 px-2.5 py-1 text-[0.7rem] text-white">
            <span className="font-bold">Map Scale</span>
            <span className="h-1 w-12 rounded-full bg-white" aria-hidden="true" />
            <span data-atlas-scale="">{scaleText(view.zoom)}</span>
          </div>
        </>
      ) : null}
    </div>
  );
}

function PinMarker({ pin, selected, zoom, onSelect }: { pin: AtlasWaypoint; selected: boolean; zoom: number; onSelect: () => void }) {
  const colour = pinColour(pin.color_accent);
  return (
    <button
      type="button"
      data-atlas-pin={pin.id}
      data-selected={selected ? "true" : "false"}
      aria-label={pin.name || "Waypoint"}
      onMouseDown={(event) => {
        // A pin is picked, not dragged; the view's pan starts only outside pins.
        if (event.button === 0) event.stopPropagation();
      }}
      onClick={(event) => {
        event.stopPropagation();
        onSelect();
      }}
      className="group absolute flex flex-col items-center"
      style={{ left: `${pin.x}%`, top: `${pin.y}%`, transform: `translate(-50%, -50%) scale(${(selected ? 1.2 : 1) / zoom})` }}
    >
      <span
        className="flex h-7 w-7 items-center justify-center rounded-full shadow-md"
        style={selected ? { background: "#ffffff", border: `2px solid ${colour}`, color: colour } : { background: colour, color: "#ffffff" }}
      >
        <PinGlyph type={pin.icon_type} className="h-4 w-4" />
      </span>
      <span
        className={cn(
          "absolute top-full mt-1 whitespace-nowrap rounded-md bg-black/70 px-1.5 py-0.5 text-[0.65rem] font-bold text-white",
          selected ? "block" : "hidden group-hover:block",
        )}
      >
        {pin.name || "Waypoint"}
      </span>
    </button>
  );
}

/** What the view shows without a picture. */
export function NoMapImage({ message, action }: { message: string; action: React.ReactNode }) {
  return (
    <div data-atlas-no-image="" className="flex flex-col items-center gap-3 p-8 text-center text-[var(--text-tertiary)]">
      <ImageOff className="h-10 w-10" aria-hidden="true" />
      <p className="text-[0.9rem] font-bold">{message}</p>
      {action}
    </div>
  );
}

/** What the view shows with no map chosen. */
export function NoMapChosen({ message }: { message: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center text-[var(--text-tertiary)]">
      <MapPin className="h-16 w-16" aria-hidden="true" />
      <p className="text-[0.95rem] font-bold">{message}</p>
    </div>
  );
}
