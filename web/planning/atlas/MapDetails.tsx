"use client";

import { Image as ImageIcon, Loader2, MapPin, Trash2 } from "lucide-react";
import { LazyRichTextEditor, type MentionItem } from "@/web/editor";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { AtlasDraft } from "./atlas-model";
import { FIELD, LABEL, PinEditor } from "./PinEditor";
import type { AtlasWaypoint } from "./waypoints";

export interface MapDetailsProps {
  entry: WorldElement;
  draft: AtlasDraft;
  pins: readonly AtlasWaypoint[];
  selectedPin: AtlasWaypoint | null;
  imageUrl: string | null;
  locations: readonly WorldElement[];
  mentionItems: MentionItem[];
  canWrite: boolean;
  deleting: boolean;
  onDelete: () => void;
  onField: (change: (draft: AtlasDraft) => AtlasDraft) => void;
  onPickImage: () => void;
  onSelectPin: (id: string | null) => void;
  onPatchPin: (id: string, change: (pin: AtlasWaypoint) => AtlasWaypoint) => void;
  onRemovePin: (id: string) => void;
  onOpenLocation: (id: string) => void;
}

/** The details panel: the map's properties, its pins or the selected pin, and the map's description. */
export function MapDetails(props: MapDetailsProps) {
  const { entry, draft, pins, selectedPin, canWrite, onField } = props;
  const { t } = useLanguage();
  const isLocation = entry.type === "location";
  const setAttribute = (key: "region" | "map_url", value: string) => onField((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));

  return (
    <div data-atlas-details="" className="flex flex-col gap-5 p-4">
      <section className="flex flex-col gap-3">
        <div className="flex items-center justify-between">
          <h3 className="text-[0.78rem] font-black uppercase tracking-[0.1em] text-[var(--text-secondary)]">{t("maps.details.properties")}</h3>
          {canWrite ? (
            <button
              type="button"
              title={t("world.action.delete_title")}
              aria-label={t("world.action.delete_title")}
              disabled={props.deleting}
              onClick={props.onDelete}
              className="rounded-full p-1.5 text-red-500 hover:bg-red-500/10 disabled:opacity-50"
            >
              {props.deleting ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Trash2 className="h-4 w-4" aria-hidden="true" />}
            </button>
          ) : null}
        </div>
        <label>
          <span className={LABEL}>{t("maps.field.name")}</span>
          <input
            className={FIELD}
            value={draft.name}
            disabled={!canWrite}
            placeholder={t("maps.field.name_placeholder")}
            onChange={(event) => {
              const name = event.target.value;
              onField((d) => ({ ...d, name }));
            }}
          />
        </label>
        <label>
          <span className={LABEL}>{t("world.locations.region")}</span>
          <input
            className={FIELD}
            value={draft.attributes.region}
            disabled={!canWrite}
            placeholder={t("maps.field.region_placeholder")}
            onChange={(event) => setAttribute("region", event.target.value)}
          />
        </label>
        <div>
          <span className={LABEL}>{t("maps.field.coordinates")}</span>
          <p className="text-[0.78rem] text-[var(--text-tertiary)]">{t("maps.field.auto")}</p>
        </div>
        <div>
          <div className="flex items-center justify-between">
            <span className={LABEL}>{t("maps.field.image_source")}</span>
            {canWrite ? (
              <button type="button" onClick={props.onPickImage} className="text-[0.72rem] font-bold text-[var(--primary)]">
                {t("maps.field.change")}
              </button>
            ) : null}
          </div>
          <div className="flex items-center gap-2">
            <span className="flex h-10 w-10 shrink-0 items-center justify-center overflow-hidden rounded-lg bg-[var(--surface-container)]">
              {props.imageUrl ? <img src={props.imageUrl} alt="" className="h-full w-full object-cover" /> : <ImageIcon className="h-4 w-4 text-[var(--text-tertiary)]" aria-hidden="true" />}
            </span>
            <span data-atlas-image-source="" className="min-w-0 truncate text-[0.72rem] text-[var(--text-tertiary)]">
              {draft.attributes.map_url || t("maps.field.no_image")}
            </span>
          </div>
        </div>
      </section>

      <section>
        {selectedPin ? (
          <PinEditor
            pin={selectedPin}
            locations={props.locations}
            canWrite={canWrite}
            mentionItems={props.mentionItems}
            onPatch={(change) => props.onPatchPin(selectedPin.id, change)}
            onRemove={() => props.onRemovePin(selectedPin.id)}
            onBack={() => props.onSelectPin(null)}
            onOpenLocation={props.onOpenLocation}
          />
        ) : (
          <PinList pins={pins} onSelect={(id) => props.onSelectPin(id)} />
        )}
      </section>

      <section>
        <span className={LABEL}>{t("maps.field.description")}</span>
        <div className="rounded-2xl border border-[var(--border-ui)] p-2">
          {/* A location's description is co-edited on its own page; here it is shown, never written. */}
          <LazyRichTextEditor
            key={entry.id}
            value={draft.description}
            onChange={(html) => onField((d) => ({ ...d, description: html }))}
            readOnly={!canWrite || isLocation}
            placeholder={t("maps.field.description_placeholder")}
            minHeight="150px"
            mentionItems={props.mentionItems}
          />
        </div>
      </section>
    </div>
  );
}

function PinList({ pins, onSelect }: { pins: readonly AtlasWaypoint[]; onSelect: (id: string) => void }) {
  const { t } = useLanguage();
  return (
    <div>
      <h3 className="mb-2 text-[0.78rem] font-black uppercase tracking-[0.1em] text-[var(--text-secondary)]">{`Waypoints (${pins.length})`}</h3>
      {pins.length === 0 ? (
        <p className="text-[0.78rem] text-[var(--text-tertiary)]">{t("world.map.instruction")}</p>
      ) : (
        <ul data-atlas-pin-list="" className="flex max-h-[300px] flex-col gap-1 overflow-y-auto">
          {pins.map((pin) => (
            <li key={pin.id}>
              <button
                type="button"
                data-atlas-pin-row={pin.id}
                onClick={() => onSelect(pin.id)}
                className="flex w-full items-center gap-2 rounded-xl px-2 py-1.5 text-left hover:bg-[var(--surface-state-hover)]"
              >
                <MapPin className="h-4 w-4 shrink-0 text-[var(--primary)]" aria-hidden="true" />
                <span className="min-w-0 flex-1 truncate text-[0.8rem] font-bold text-[var(--text-primary)]">{pin.name || "Untitled Point"}</span>
                <span className="text-[0.7rem] text-[var(--text-tertiary)]">{`${Math.round(pin.x)},${Math.round(pin.y)}`}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
