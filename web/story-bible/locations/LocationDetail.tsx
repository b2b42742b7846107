"use client";

import { ArrowLeft, Loader2, Trash2 } from "lucide-react";
import { readIdList, readMapPoints } from "@/web/entry-kit";
import type { FileRow, WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PageIconButton, PageSection } from "@/web/workspace";
import { LoreAttachPicker } from "../lore-picker/LoreAttachPicker";
import { useBibleMentionItems } from "../shared/BibleRichText";
import { ErrorBanner } from "../shared/ErrorBanner";
import { AtlasLinking } from "./AtlasLinking";
import { LocationDescription } from "./LocationDescription";
import { MapSection } from "./MapSection";
import { PinEditor } from "./PinEditor";
import { type LocationDraft, addPin, pinNote, removePin, setPinNote } from "./location-model";

export interface LocationDetailProps {
  entry: WorldElement;
  draft: LocationDraft;
  metaKey: string;
  metaLabel: string;
  /** Whether the entry has a map of its own and atlas linking (locations). */
  withMap: boolean;
  canWrite: boolean;
  deleting: boolean;
  /** An upload or an atlas link is under way. */
  busy: boolean;
  banner: string | null;
  narrow: boolean;
  zoom: number;
  onZoom: (zoom: number) => void;
  selectedPinId: string | null;
  onSelectPin: (id: string | null) => void;
  onChange: (change: (draft: LocationDraft) => LocationDraft) => void;
  onBack: () => void;
  onDelete: () => void;
  upload: (file: File) => Promise<FileRow | null>;
  onLink: (map: WorldElement, pointId: string) => void;
  onUnlink: (map: WorldElement, pointId: string) => void;
}

const FIELD =
  "h-10 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.85rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 disabled:opacity-60";
const LABEL = "mb-1.5 block text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

/** The editor of one open entry: name, meta field, lore, the co-edited description, and for locations the map with its pins. */
export function LocationDetail(props: LocationDetailProps) {
  const { entry, draft, metaKey, metaLabel, withMap, canWrite, deleting, busy, banner, narrow, zoom, onZoom, selectedPinId, onSelectPin, onChange, onBack, onDelete, upload, onLink, onUnlink } = props;
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const mentionItems = useBibleMentionItems(workspace.worldElements, entry.project_id);
  const a = draft.attributes;
  const setField = (change: Partial<Omit<LocationDraft, "attributes">>) => onChange((d) => ({ ...d, ...change }));
  const setAttribute = (key: string, value: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));
  const setWaypoints = (change: (waypoints: string) => string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, waypoints: change(d.attributes.waypoints ?? "") } }));
  const selectedPin = selectedPinId === null ? null : (readMapPoints(a.waypoints).find((pin) => pin.id === selectedPinId) ?? null);

  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-location-detail={entry.id}>
      <div className="sticky top-0 z-10 flex h-12 shrink-0 items-center justify-between border-b border-[var(--border-ui)] bg-[var(--background-app)]/90 px-4 backdrop-blur">
        <button type="button" onClick={onBack} className="inline-flex items-center gap-1.5 text-[0.8rem] font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
          {t("world.actions.back_to_list")}
        </button>
        {canWrite ? (
          <PageIconButton icon={deleting ? <Loader2 className="animate-spin" /> : <Trash2 />} tooltip="Delete" variant="danger" disabled={deleting} onClick={onDelete} />
        ) : (
          <span className="rounded-full bg-[var(--surface-container)] px-3 py-1 text-[0.7rem] font-extrabold text-[var(--text-secondary)]">View Only</span>
        )}
      </div>
      <div className="flex flex-col gap-5 p-5 md:p-8">
        <ErrorBanner message={banner} />
        <PageSection>
          <div className="grid gap-4 md:grid-cols-2">
            <label>
              <span className={LABEL}>{t("world.entry.name_label")}</span>
              <input className={FIELD} value={draft.name} placeholder={t("world.entry.name_placeholder")} disabled={!canWrite} onChange={(e) => setField({ name: e.target.value })} />
            </label>
            <label>
              <span className={LABEL}>{metaLabel}</span>
              <input className={FIELD} value={a[metaKey] ?? ""} placeholder={t("world.entry.type_placeholder")} disabled={!canWrite} onChange={(e) => setAttribute(metaKey, e.target.value)} />
            </label>
            <div className="md:col-span-2">
              <span className={LABEL}>{t("world.entry.attached_lore")}</span>
              <LoreAttachPicker attachedLoreIds={readIdList(a.attached_lore)} disabled={!canWrite} onChange={(ids) => setAttribute("attached_lore", JSON.stringify(ids))} />
            </div>
          </div>
        </PageSection>
        <LocationDescription
          locationId={entry.id}
          value={draft.description}
          onChange={(html) => setField({ description: html })}
          readOnly={!canWrite}
          profile={workspace.profile}
          mentionItems={mentionItems}
          upload={upload}
        />
        {withMap ? (
          <MapSection
            mapImage={a.map_image_url ?? ""}
            waypoints={a.waypoints ?? ""}
            zoom={zoom}
            selectedPinId={selectedPinId}
            canWrite={canWrite}
            onZoom={onZoom}
            onMapImage={(value) => setAttribute("map_image_url", value)}
            onAddPin={(x, y) => {
              // The id is made here so the new pin can be selected at once.
              const id = crypto.randomUUID();
              setWaypoints((waypoints) => addPin(waypoints, x, y, t("world.waypoint.new"), id).waypoints);
              onSelectPin(id);
            }}
            onSelectPin={onSelectPin}
          >
            {selectedPin ? (
              <PinEditor
                key={selectedPin.id}
                note={pinNote(selectedPin)}
                sheet={narrow}
                canWrite={canWrite}
                onNote={(note) => setWaypoints((waypoints) => setPinNote(waypoints, selectedPin.id, note))}
                onRemove={() => {
                  setWaypoints((waypoints) => removePin(waypoints, selectedPin.id));
                  onSelectPin(null);
                }}
                onClose={() => onSelectPin(null)}
              />
            ) : null}
            <AtlasLinking locationId={entry.id} elements={workspace.worldElements} canWrite={canWrite} busy={busy} onLink={onLink} onUnlink={onUnlink} />
          </MapSection>
        ) : null}
      </div>
    </div>
  );
}
