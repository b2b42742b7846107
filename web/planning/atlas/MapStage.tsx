"use client";

import { Crosshair, Hand, ImagePlus, List, Map as MapIcon, PanelLeftClose, PanelLeftOpen, PanelRightClose, PanelRightOpen, ZoomIn, ZoomOut } from "lucide-react";
import type { RefObject } from "react";
import type { MentionItem } from "@/web/editor";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { type AtlasDraft, GRID_OPACITY, GRID_SIZE, type GridKind, ZOOM_STEP, clampZoom, zoomText } from "./atlas-model";
import { InteractiveMap, type MapView, NoMapChosen, NoMapImage } from "./InteractiveMap";
import { MapBrowser } from "./MapBrowser";
import { MapDetails } from "./MapDetails";
import type { AtlasWaypoint } from "./waypoints";

export interface MapStageProps {
  wide: boolean;
  entries: readonly WorldElement[];
  chosen: WorldElement | null;
  draft: AtlasDraft | null;
  pins: readonly AtlasWaypoint[];
  selectedPin: AtlasWaypoint | null;
  imageUrl: string | null;
  locations: readonly WorldElement[];
  mentionItems: MentionItem[];
  canWrite: boolean;
  creating: boolean;
  deleting: boolean;
  search: string;
  onSearch: (text: string) => void;
  searchRef: RefObject<HTMLInputElement | null>;
  browserOpen: boolean;
  onBrowserOpen: (open: boolean) => void;
  detailsOpen: boolean;
  onDetailsOpen: (open: boolean) => void;
  view: MapView;
  onView: (change: (view: MapView) => MapView) => void;
  panTool: boolean;
  onPanTool: (on: boolean) => void;
  grid: { kind: GridKind; size: number; opacity: number };
  onGrid: (grid: { kind: GridKind; size: number; opacity: number }) => void;
  onCreate: () => void;
  onChoose: (id: string) => void;
  onDelete: () => void;
  onField: (change: (draft: AtlasDraft) => AtlasDraft) => void;
  onPickImage: () => void;
  onAddPin: (at: { x: number; y: number }) => void;
  onSelectPin: (id: string | null) => void;
  onPatchPin: (id: string, change: (pin: AtlasWaypoint) => AtlasWaypoint) => void;
  onRemovePin: (id: string) => void;
  onOpenLocation: (id: string) => void;
}

const TOOL = "flex h-8 w-8 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] aria-pressed:bg-[var(--state-layer-primary)] aria-pressed:text-[var(--primary)]";

/** The three parts of the page: the map browser, the map view with its title bar, and the details panel. */
export function MapStage(props: MapStageProps) {
  const { wide, chosen, draft, view, onView, grid, canWrite } = props;
  const { t } = useLanguage();
  const hasImage = props.imageUrl !== null;
  const showBrowser = props.browserOpen;
  const showDetails = chosen !== null && draft !== null && props.detailsOpen;

  const browser = (
    <MapBrowser
      entries={props.entries}
      chosenId={chosen?.id ?? null}
      search={props.search}
      onSearch={props.onSearch}
      searchRef={props.searchRef}
      canWrite={canWrite}
      creating={props.creating}
      onCreate={props.onCreate}
      onChoose={props.onChoose}
    />
  );
  const details =
    chosen && draft ? (
      <MapDetails
        entry={chosen}
        draft={draft}
        pins={props.pins}
        selectedPin={props.selectedPin}
        imageUrl={props.imageUrl}
        locations={props.locations}
        mentionItems={props.mentionItems}
        canWrite={canWrite}
        deleting={props.deleting}
        onDelete={props.onDelete}
        onField={props.onField}
        onPickImage={props.onPickImage}
        onSelectPin={props.onSelectPin}
        onPatchPin={props.onPatchPin}
        onRemovePin={props.onRemovePin}
        onOpenLocation={props.onOpenLocation}
      />
    ) : null;

  return (
    <div className="relative flex h-full min-h-0 w-full">
      {showBrowser && wide ? <aside className="w-[280px] shrink-0 border-r border-[var(--border-ui)]">{browser}</aside> : null}
      {showBrowser && !wide ? (
        <Drawer side="left" onClose={chosen ? () => props.onBrowserOpen(false) : undefined}>
          {browser}
        </Drawer>
      ) : null}

      <main className="flex min-w-0 flex-1 flex-col">
        <div className="flex min-h-12 flex-wrap items-center gap-2 border-b border-[var(--border-ui)] px-3 py-1.5">
          <button
            type="button"
            className={TOOL}
            title={showBrowser ? t("maps.browser.hide") : t("maps.browser.show")}
            aria-label={showBrowser ? t("maps.browser.hide") : t("maps.browser.show")}
            onClick={() => props.onBrowserOpen(!props.browserOpen)}
          >
            {showBrowser ? <PanelLeftClose className="h-4 w-4" aria-hidden="true" /> : <PanelLeftOpen className="h-4 w-4" aria-hidden="true" />}
          </button>
          <div className="min-w-0 flex-1">
            <p data-atlas-title="" className="truncate text-[0.88rem] font-black text-[var(--text-primary)]">
              {(chosen && draft?.name) || t("maps.empty.pick")}
            </p>
            <p className="truncate text-[0.7rem] text-[var(--text-tertiary)]">{(chosen && draft?.attributes.region) || t("maps.empty.pick_desc")}</p>
          </div>
          {chosen && hasImage ? (
            <div className="flex flex-wrap items-center gap-1">
              <button type="button" className={TOOL} aria-pressed={props.panTool} title="Pan Tool (Hold Spacebar to Pan at any time)" aria-label="Pan Tool" onClick={() => props.onPanTool(!props.panTool)}>
                <Hand className="h-4 w-4" aria-hidden="true" />
              </button>
              <button type="button" className={TOOL} title="Zoom Out" aria-label="Zoom Out" onClick={() => onView((v) => ({ ...v, zoom: clampZoom(v.zoom - ZOOM_STEP) }))}>
                <ZoomOut className="h-4 w-4" aria-hidden="true" />
              </button>
              <button
                type="button"
                data-atlas-zoom=""
                title="Reset Zoom & Pan"
                className="min-w-12 rounded-full px-2 text-[0.72rem] font-bold text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
                onClick={() => onView(() => ({ zoom: 1, pan: { x: 0, y: 0 } }))}
              >
                {zoomText(view.zoom)}
              </button>
              <button type="button" className={TOOL} title="Zoom In" aria-label="Zoom In" onClick={() => onView((v) => ({ ...v, zoom: clampZoom(v.zoom + ZOOM_STEP) }))}>
                <ZoomIn className="h-4 w-4" aria-hidden="true" />
              </button>
              <button
                type="button"
                className={TOOL}
                title="Recenter Map Viewport"
                aria-label="Recenter Map Viewport"
                onClick={() => {
                  onView(() => ({ zoom: 1, pan: { x: 0, y: 0 } }));
                  props.onPanTool(false);
                }}
              >
                <Crosshair className="h-4 w-4" aria-hidden="true" />
              </button>
              <select
                aria-label="Grid"
                value={grid.kind}
                onChange={(event) => props.onGrid({ ...grid, kind: event.target.value as GridKind })}
                className="h-8 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-2 text-[0.72rem] text-[var(--text-primary)]"
              >
                <option value="none">none</option>
                <option value="square">square</option>
                <option value="hex">hex</option>
              </select>
              {grid.kind !== "none" ? (
                <>
                  <label className="flex items-center gap-1 text-[0.68rem] text-[var(--text-tertiary)]">
                    Size
                    <input type="range" min={GRID_SIZE.min} max={GRID_SIZE.max} value={grid.size} onChange={(e) => props.onGrid({ ...grid, size: Number(e.target.value) })} className="w-20" />
                  </label>
                  <label className="flex items-center gap-1 text-[0.68rem] text-[var(--text-tertiary)]">
                    Opacity
                    <input
                      type="range"
                      min={GRID_OPACITY.min}
                      max={GRID_OPACITY.max}
                      step={GRID_OPACITY.step}
                      value={grid.opacity}
                      onChange={(e) => props.onGrid({ ...grid, opacity: Number(e.target.value) })}
                      className="w-20"
                    />
                  </label>
                </>
              ) : null}
            </div>
          ) : null}
          {chosen ? (
            <button
              type="button"
              className={TOOL}
              title={props.detailsOpen ? t("maps.details.hide") : t("maps.details.show")}
              aria-label={props.detailsOpen ? t("maps.details.hide") : t("maps.details.show")}
              onClick={() => props.onDetailsOpen(!props.detailsOpen)}
            >
              {props.detailsOpen ? <PanelRightClose className="h-4 w-4" aria-hidden="true" /> : <PanelRightOpen className="h-4 w-4" aria-hidden="true" />}
            </button>
          ) : null}
        </div>
        <div className="relative min-h-0 flex-1">
          {chosen ? (
            <InteractiveMap
              imageUrl={props.imageUrl}
              pins={props.pins}
              selectedId={props.selectedPin?.id ?? null}
              view={view}
              onView={onView}
              grid={grid}
              panTool={props.panTool}
              disabled={!hasImage}
              canPlace={canWrite}
              onAddPin={props.onAddPin}
              onSelectPin={(id) => props.onSelectPin(id)}
              noImage={
                <NoMapImage
                  message={t("maps.noImage")}
                  action={
                    canWrite ? (
                      <button
                        type="button"
                        onClick={props.onPickImage}
                        className="inline-flex items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 py-2 text-[0.78rem] font-bold text-white"
                      >
                        <ImagePlus className="h-4 w-4" aria-hidden="true" />
                        {t("world.map.select_title")}
                      </button>
                    ) : null
                  }
                />
              }
            />
          ) : (
            <NoMapChosen message={t("maps.empty.pick_desc")} />
          )}
          {!wide ? (
            <div className="absolute bottom-4 left-1/2 flex -translate-x-1/2 gap-2">
              <button type="button" onClick={() => props.onBrowserOpen(true)} className="inline-flex items-center gap-1.5 rounded-full bg-[var(--background-surface)] px-4 py-2 text-[0.78rem] font-bold shadow-lg">
                <MapIcon className="h-4 w-4" aria-hidden="true" />
                Maps
              </button>
              {chosen ? (
                <button type="button" onClick={() => props.onDetailsOpen(true)} className="inline-flex items-center gap-1.5 rounded-full bg-[var(--background-surface)] px-4 py-2 text-[0.78rem] font-bold shadow-lg">
                  <List className="h-4 w-4" aria-hidden="true" />
                  Details
                </button>
              ) : null}
            </div>
          ) : null}
        </div>
      </main>

      {showDetails && wide ? <aside className="w-[320px] shrink-0 overflow-y-auto border-l border-[var(--border-ui)]">{details}</aside> : null}
      {showDetails && !wide ? (
        <Drawer side="right" onClose={() => props.onDetailsOpen(false)}>
          {details}
        </Drawer>
      ) : null}
    </div>
  );
}

/** A side drawer over a dimmed backdrop; a tap on the backdrop closes it when it may close. */
function Drawer({ side, onClose, children }: { side: "left" | "right"; onClose?: () => void; children: React.ReactNode }) {
  return (
    <div className="absolute inset-0 z-30 flex">
      <button type="button" aria-label="Close" className="absolute inset-0 bg-black/40" onClick={() => onClose?.()} />
      <div className={cn("relative h-full w-[85%] max-w-[340px] overflow-y-auto bg-[var(--background-surface)] shadow-2xl", side === "right" && "ml-auto")}>{children}</div>
    </div>
  );
}
