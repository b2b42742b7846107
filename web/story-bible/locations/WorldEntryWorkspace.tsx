"use client";

import { LayoutGrid, List, Loader2, Plus } from "lucide-react";
import { type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { askToConfirm, EntryPageLoading, linkMapPoint, type MapPoint, readMapPoints, unlinkMapPoint, useOpStatus, useShownSaveState, useWindowWidth, useWorldEntryEditing, withMapPoints } from "@/web/entry-kit";
import type { WorldElement, WorldElementKind } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PageHeader, PageIconButton, PageShell, SaveStatusPill } from "@/web/workspace";
import { EntryListPanel } from "../shared/EntryListPanel";
import { useOpenId } from "../shared/useOpenId";
import { LocationDetail } from "./LocationDetail";
import { MIN_ZOOM } from "./MapSection";
import { type LocationDraft, filterEntries, locationUpdates, readLocationDraft, sameLocationDraft } from "./location-model";

export interface WorldEntryWorkspaceProps {
  /** The kind listed and created. */
  type: WorldElementKind;
  title: string;
  icon: ReactNode;
  /** The attribute shown in list rows and edited in the second field. */
  metaKey: string;
  metaLabel: string;
}

const QUIET_MS = 1500;
const SAVED_MS = 2400;
const LINK_SAVED_MS = 2000;
const NARROW_WIDTH = 768;

/**
 * A list-and-detail page over the world elements of one kind: search,
 * create, the open entry's draft saved 1500 ms after the last change, a
 * delete that asks first, and for locations their own map with pins and
 * the linking of atlas pins.
 */
export function WorldEntryWorkspace({ type, title, icon, metaKey, metaLabel }: WorldEntryWorkspaceProps) {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const narrow = useWindowWidth() < NARROW_WIDTH;
  const withMap = type === "location";

  const entries = useMemo(() => workspace.worldElements.filter((e) => e.type === type), [workspace.worldElements, type]);
  const [searchText, setSearchText] = useState("");
  const listed = useMemo(() => filterEntries(entries, searchText), [entries, searchText]);
  const { openId, setOpen } = useOpenId("replace");
  const open = listed.find((e) => e.id === openId) ?? null;
  const [mode, setMode] = useState<"grid" | "split">("grid");
  const [selectedPinId, setSelectedPinId] = useState<string | null>(null);
  const [zoom, setZoom] = useState(MIN_ZOOM);
  const [openedId, setOpenedId] = useState<string | null>(open?.id ?? null);
  if ((open?.id ?? null) !== openedId) {
    setOpenedId(open?.id ?? null);
    setSelectedPinId(null);
  }

  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;
  const read = useCallback((element: WorldElement) => readLocationDraft(element, metaKey), [metaKey]);
  const editing = useWorldEntryEditing<LocationDraft>({
    kind: type,
    open,
    read,
    same: sameLocationDraft,
    updates: (fresh, draft) => locationUpdates(fresh, draft, metaKey),
    quietMs: QUIET_MS,
    savedMs: SAVED_MS,
    errors: { save: "Unable to save entry.", create: "Unable to create entry.", remove: "Unable to delete entry." },
  });
  const { canWrite, status, entry, creating, deleting } = editing;
  const linkStatus = useOpStatus(null, LINK_SAVED_MS);

  useEffect(() => {
    if (!open && mode === "split" && listed.length === 0) setMode("grid");
  }, [open, mode, listed.length]);

  const create = () =>
    editing.create((id) => {
      setSearchText("");
      setOpen(id);
      setMode("split");
    });
  const remove = () => editing.remove(() => setOpen(null), () => askToConfirm(t("world.confirm.delete")));

  const upload = (file: File) => status.run(() => workspace.uploadFileRecord(file), "Upload failed").then((row) => row ?? null);

  const rewriteMap = async (map: WorldElement, change: (points: MapPoint[]) => MapPoint[], failure: string) => {
    const fresh = elements.current.find((e) => e.id === map.id) ?? map;
    const points = change(readMapPoints(fresh.attributes?.waypoints));
    const result = await linkStatus.run(() => workspace.saveWorldElementRecord(map.id, { attributes: withMapPoints(fresh.attributes, points) }), failure);
    if (result === undefined) status.failed(null, failure);
  };
  const link = (map: WorldElement, pointId: string) => {
    if (!open || !canWrite) return;
    const name = entry.draft?.name ?? "";
    void rewriteMap(map, (points) => linkMapPoint(points, pointId, open.id, name), "Failed to sync waypoint");
  };
  const unlink = (map: WorldElement, pointId: string) => {
    if (!canWrite) return;
    void rewriteMap(map, (points) => unlinkMapPoint(points, pointId), "Failed to unlink waypoint");
  };

  const busy = editing.busy || linkStatus.busy;
  // A link or unlink shows "saved" for its own, shorter period.
  const pageState = status.state(busy);
  const pillState = useShownSaveState(pageState === "idle" && linkStatus.state(false) === "saved" ? "saved" : pageState);

  if (workspace.loading && entries.length === 0) {
    return <EntryPageLoading />;
  }

  const singular = title.slice(0, -1);
  const header = (
    <PageHeader
      icon={icon}
      title={title}
      meta={open ? entry.draft?.name || open.name || "Untitled Entry" : `${listed.length}`}
      actions={
        <>
          <SaveStatusPill state={pillState} />
          <div className="hidden items-center gap-1 sm:flex">
            <PageIconButton icon={<LayoutGrid />} tooltip={t("world.view.grid")} active={mode === "grid" && !open} onClick={() => {
                setMode("grid");
                if (open) setOpen(null);
              }}
            />
            <PageIconButton icon={<List />} tooltip={t("world.view.split")} active={mode === "split"} onClick={() => setMode("split")} />
          </div>
          {canWrite ? (
            <button
              type="button"
              onClick={() => void create()}
              disabled={creating}
              className="inline-flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 text-[0.74rem] font-extrabold text-white transition hover:opacity-90 disabled:opacity-40"
            >
              {creating ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Plus className="h-3.5 w-3.5" aria-hidden="true" />}
              {t("world.actions.new_single").replace("{name}", singular)}
            </button>
          ) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <div className={cn("flex h-full min-h-0 w-full")}>
        <EntryListPanel
          rows={listed.map((e) => ({ id: e.id, title: e.name || "Untitled Entry", subtitle: readLocationDraft(e, metaKey).attributes[metaKey] }))}
          icon={icon}
          openId={open?.id ?? null}
          besideOpen={false}
          searchText={searchText}
          searchPlaceholder={t("world.searchPlaceholder")}
          onSearch={setSearchText}
          onOpen={(id) => setOpen(id)}
        />
        {open && entry.draft ? (
          <LocationDetail
            entry={open}
            draft={entry.draft}
            metaKey={metaKey}
            metaLabel={metaLabel}
            withMap={withMap}
            canWrite={canWrite}
            deleting={deleting}
            busy={busy}
            banner={workspace.error ?? status.error}
            narrow={narrow}
            zoom={zoom}
            onZoom={setZoom}
            selectedPinId={selectedPinId}
            onSelectPin={setSelectedPinId}
            onChange={entry.update}
            onBack={() => setOpen(null)}
            onDelete={() => void remove()}
            upload={upload}
            onLink={link}
            onUnlink={unlink}
          />
        ) : null}
      </div>
    </PageShell>
  );
}
