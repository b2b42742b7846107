"use client";

import { Map as MapIcon } from "lucide-react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { deleteQuestion, EntryPageLoading, moduleAddress, useConfirm, useEntrySelection, useImageAddress, useWindowWidth, useWorldEntryEditing } from "@/web/entry-kit";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { MediaPickerDialog } from "@/web/manuscript";
import { BiblePage, useBibleMentionItems } from "@/web/story-bible";
import { PageHeader, PageShell, SaveStatusPill } from "@/web/workspace";
import { type AtlasDraft, atlasEntries, atlasUpdates, filterEntries, newMapAttributes, readAtlasDraft, sameAtlasDraft } from "./atlas-model";
import { MapStage } from "./MapStage";
import { type AtlasWaypoint, newWaypoint, readWaypoints, writeWaypoints } from "./waypoints";

const QUIET_MS = 900;
const SAVED_MS = 3000;
/** From this width the browser and the details are columns; below it drawers. */
const WIDE = 1024;

export function AtlasPage() {
  return (
    <BiblePage>
      <AtlasView />
    </BiblePage>
  );
}

/**
 * Reads pin lists through a cache keyed by the stored text, so that an entry
 * stored without an id keeps the one it was given for as long as the text
 * stays the same (selection and keys follow it).
 */
function usePinReader(): (text: string) => AtlasWaypoint[] {
  const cache = useRef(new Map<string, AtlasWaypoint[]>());
  return useCallback((text: string) => {
    const known = cache.current.get(text);
    if (known) return known;
    const pins = readWaypoints(text);
    if (cache.current.size > 50) cache.current.clear();
    cache.current.set(text, pins);
    return pins;
  }, []);
}

function AtlasView() {
  const workspace = useDashboardWorkspace();
  const { t } = useLanguage();
  const router = useRouter();
  const pathname = usePathname();
  const search = useSearchParams().toString();
  const { selectedId: queryId, select } = useEntrySelection([], false);
  const wide = useWindowWidth() >= WIDE;
  const { confirm, dialog } = useConfirm({ confirm: t("common.delete"), cancel: t("common.cancel") });

  const entries = useMemo(() => atlasEntries(workspace.worldElements), [workspace.worldElements]);
  const locations = useMemo(() => workspace.worldElements.filter((e) => e.type === "location"), [workspace.worldElements]);
  const [searchText, setSearchText] = useState("");
  const listed = useMemo(() => filterEntries(entries, searchText), [entries, searchText]);
  const chosen = entries.find((e) => e.id === queryId) ?? null;

  const editing = useWorldEntryEditing<AtlasDraft>({
    kind: "map",
    // Maps, and locations that carry a map.
    edits: (element) => element.type === "map" || element.type === "location",
    open: chosen,
    read: readAtlasDraft,
    same: sameAtlasDraft,
    updates: atlasUpdates,
    created: (row) => ({ attributes: newMapAttributes(row.attributes) }),
    quietMs: QUIET_MS,
    savedMs: SAVED_MS,
    errors: { save: "Unable to save map.", create: "Unable to create map.", remove: "Unable to delete map." },
  });
  const { canWrite, entry, creating, deleting } = editing;
  const draft = entry.draft;

  // View state, not stored.
  const [view, setView] = useState({ zoom: 1, pan: { x: 0, y: 0 } });
  const [panTool, setPanTool] = useState(false);
  const [gridKind, setGridKind] = useState<"none" | "square" | "hex">("none");
  const [gridSize, setGridSize] = useState(40);
  const [gridOpacity, setGridOpacity] = useState(0.4);
  const [selectedPinId, setSelectedPinId] = useState<string | null>(null);
  const [browserOpen, setBrowserOpen] = useState(false);
  const [detailsOpen, setDetailsOpen] = useState(true);
  const [picking, setPicking] = useState(false);
  const searchRef = useRef<HTMLInputElement | null>(null);

  // Another map: the view starts over (grid size and opacity stay).
  const chosenId = chosen?.id ?? null;
  const [viewFor, setViewFor] = useState<string | null>(chosenId);
  if (viewFor !== chosenId) {
    setViewFor(chosenId);
    setView({ zoom: 1, pan: { x: 0, y: 0 } });
    setPanTool(false);
    setGridKind("none");
    setSelectedPinId(null);
  }

  useEffect(() => {
    const key = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        setBrowserOpen(true);
        setTimeout(() => searchRef.current?.focus(), 0);
      }
    };
    window.addEventListener("keydown", key);
    return () => window.removeEventListener("keydown", key);
  }, []);

  const readPins = usePinReader();
  const pins = useMemo(() => (draft ? readPins(draft.attributes.waypoints) : []), [draft, readPins]);
  const selectedPin = pins.find((p) => p.id === selectedPinId) ?? null;
  const image = useImageAddress(draft?.attributes.map_url ?? "", false);

  const mentionItems = useBibleMentionItems(workspace.worldElements, chosen?.project_id);

  const updatePins = useCallback(
    (change: (pins: AtlasWaypoint[]) => AtlasWaypoint[]) =>
      entry.update((d) => ({ ...d, attributes: { ...d.attributes, waypoints: writeWaypoints(change(readPins(d.attributes.waypoints))) } })),
    [entry, readPins],
  );

  const choose = useCallback(
    (id: string | null) => {
      select(id);
      setBrowserOpen(false);
    },
    [select],
  );
  const create = () => editing.create(choose);
  // A location is a story-bible entry with far more than its map; deleting
  // it from here asks first.
  const remove = () =>
    editing.remove(
      () => choose(null),
      chosen?.type === "location" ? () => confirm(deleteQuestion(chosen.name || "Untitled")) : undefined,
    );

  const addPin = (at: { x: number; y: number }) => {
    const pin = newWaypoint(pins, at);
    updatePins((current) => [...current, pin]);
    setSelectedPinId(pin.id);
    setDetailsOpen(true);
  };


  if (workspace.loading && workspace.worldElements.length === 0) {
    return <EntryPageLoading />;
  }

  const header = (
    <PageHeader
      icon={<MapIcon aria-hidden="true" />}
      title={t("maps.title")}
      description={`Browse project maps, place waypoints, and edit map notes inside ${workspace.activeProjectTitle || "your active project"}.`}
      meta={draft?.name || workspace.activeProjectTitle || "Maps"}
      actions={
        <>
          <SaveStatusPill state={editing.shownState} />
          {canWrite ? (
            <button
              type="button"
              onClick={() => void create()}
              disabled={creating}
              className="inline-flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 text-[0.74rem] font-extrabold text-white transition hover:opacity-90 disabled:opacity-40"
            >
              {t("maps.new")}
            </button>
          ) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <MapStage
        wide={wide}
        entries={listed}
        chosen={chosen}
        draft={chosen ? draft : null}
        pins={pins}
        selectedPin={selectedPin}
        imageUrl={image.url}
        locations={locations}
        mentionItems={mentionItems}
        canWrite={canWrite}
        creating={creating}
        deleting={deleting}
        search={searchText}
        onSearch={setSearchText}
        searchRef={searchRef}
        browserOpen={browserOpen || chosen === null}
        onBrowserOpen={setBrowserOpen}
        detailsOpen={detailsOpen}
        onDetailsOpen={setDetailsOpen}
        view={view}
        onView={setView}
        panTool={panTool}
        onPanTool={setPanTool}
        grid={{ kind: gridKind, size: gridSize, opacity: gridOpacity }}
        onGrid={(g) => {
          setGridKind(g.kind);
          setGridSize(g.size);
          setGridOpacity(g.opacity);
        }}
        onCreate={() => void create()}
        onChoose={(id) => choose(id)}
        onDelete={() => void remove()}
        onField={(change) => entry.update(change)}
        onPickImage={() => setPicking(true)}
        onAddPin={addPin}
        onSelectPin={(id) => {
          setSelectedPinId(id);
          if (id) setDetailsOpen(true);
        }}
        onPatchPin={(id, change) => updatePins((current) => current.map((p) => (p.id === id ? change(p) : p)))}
        onRemovePin={(id) => {
          updatePins((current) => current.filter((p) => p.id !== id));
          setSelectedPinId(null);
        }}
        onOpenLocation={(id) => router.push(moduleAddress(pathname, search, "locations", id))}
      />
      {picking && canWrite && draft ? (
        <MediaPickerDialog
          isOpen
          title={t("world.map.select_title")}
          initialImagePath={draft.attributes.map_url || null}
          onClose={() => setPicking(false)}
          onSelect={(path) => {
            entry.update((d) => ({ ...d, attributes: { ...d.attributes, map_url: path } }));
            setPicking(false);
          }}
        />
      ) : null}
      {dialog}
    </PageShell>
  );
}
