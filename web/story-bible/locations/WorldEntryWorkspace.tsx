"use client";

import { LayoutGrid, List, Loader2, Plus } from "lucide-react";
import { type ReactNode, useEffect, useMemo, useRef, useState } from "react";
import { askToConfirm, linkMapPoint, mayWrite, readMapPoints, unlinkMapPoint, useEntryDraft, useOpStatus, useShownSaveState, useWindowWidth, withMapPoints, type MapPoint } from "@/web/entry-kit";
import type { WorldElement, WorldElementKind } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { LoadingState, PageHeader, PageIconButton, PageShell, SaveStatusPill } from "@/web/workspace";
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
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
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
  const status = useOpStatus(workspace.error, SAVED_MS);
  const linkStatus = useOpStatus(null, LINK_SAVED_MS);
  const stored = useMemo(() => (open ? readLocationDraft(open, metaKey) : null), [open, metaKey]);
  const entry = useEntryDraft<LocationDraft>({
    entryId: open?.id ?? null,
    stored,
    same: sameLocationDraft,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      if (!fresh || fresh.type !== type) return;
      const updates = locationUpdates(fresh, draft, metaKey);
      if (updates) await workspace.saveWorldElementRecord(id, updates);
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, "Unable to save entry."),
  });
  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);

  useEffect(() => {
    if (!open && mode === "split" && listed.length === 0) setMode("grid");
  }, [open, mode, listed.length]);

  const create = async () => {
    if (!canWrite || creating) return;
    setCreating(true);
    try {
      await status.run(async () => {
        await entry.flush();
        const created = await workspace.createWorldElementRecord(type);
        setSearchText("");
        setOpen(created.id);
        setMode("split");
      }, "Unable to create entry.");
    } finally {
      setCreating(false);
    }
  };

  const remove = async () => {
    if (!canWrite || !open || deleting) return;
    const id = open.id;
    if (!(await askToConfirm(t("world.confirm.delete")))) return;
    setDeleting(true);
    try {
      await status.run(async () => {
        await workspace.deleteWorldElementRecord(id);
        entry.discard(id);
        setOpen(null);
      }, "Unable to delete entry.");
    } finally {
      setDeleting(false);
    }
  };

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

  const busy = entry.saving || creating || deleting || linkStatus.busy;
  // A link or unlink shows "saved" for its own, shorter period.
  const pageState = status.state(busy);
  const pillState = useShownSaveState(pageState === "idle" && linkStatus.state(false) === "saved" ? "saved" : pageState);

  if (workspace.loading && entries.length === 0) {
    return (
      <PageShell padded={false}>
        <LoadingState title="Loading workspace" description="Syncing your project, chapters, and world data from Supabase." />
      </PageShell>
    );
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
