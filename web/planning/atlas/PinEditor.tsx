"use client";

import { BookOpen, Trash2 } from "lucide-react";
import { useState } from "react";
import { LazyRichTextEditor, type MentionItem } from "@/web/editor";
import type { WorldElement } from "@/web/foundation/data";
import { getAttributeText } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { descriptionPreview } from "./atlas-model";
import { PinGlyph } from "./pin-look";
import { ACCENT_SWATCHES, type AtlasWaypoint, PIN_ICONS, PIN_ICON_LABELS, clampCoordinate, linkLocation, pinIcon } from "./waypoints";

export const FIELD =
  "h-9 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 disabled:opacity-60";
export const LABEL = "mb-1 block text-[0.62rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

export interface PinEditorProps {
  pin: AtlasWaypoint;
  locations: readonly WorldElement[];
  canWrite: boolean;
  mentionItems: MentionItem[];
  /** Changes the pin as it is when the change lands (a function of the current pin). */
  onPatch: (change: (pin: AtlasWaypoint) => AtlasWaypoint) => void;
  onRemove: () => void;
  onBack: () => void;
  onOpenLocation: (id: string) => void;
}

/** The selected pin's fields: name, position, icon, colour, linked location and notes. */
export function PinEditor({ pin, locations, canWrite, mentionItems, onPatch, onRemove, onBack, onOpenLocation }: PinEditorProps) {
  const { t } = useLanguage();
  const linked = pin.locationId ? (locations.find((l) => l.id === pin.locationId) ?? null) : null;
  const current = pinIcon(pin.icon_type);
  const accent = pin.color_accent ?? "default";
  const region = linked ? getAttributeText(linked.attributes, "region") : "";

  return (
    <div data-atlas-pin-editor={pin.id} className="flex flex-col gap-4">
      <div className="flex items-center justify-between">
        <h3 className="text-[0.78rem] font-black uppercase tracking-[0.1em] text-[var(--text-secondary)]">{t("maps.waypoint.selected")}</h3>
        {canWrite ? (
          <button type="button" onClick={onRemove} className="inline-flex items-center gap-1 rounded-full px-2 py-1 text-[0.72rem] font-bold text-red-500 hover:bg-red-500/10">
            <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
            {t("characters.actions.remove")}
          </button>
        ) : null}
      </div>
      <label>
        <span className={LABEL}>Waypoint Name</span>
        <input
          key={pin.id}
          autoFocus
          className={FIELD}
          value={pin.name}
          disabled={!canWrite}
          placeholder={t("maps.waypoint.field.name")}
          onChange={(event) => onPatch((p) => ({ ...p, name: event.target.value }))}
        />
      </label>
      <div className="grid grid-cols-2 gap-3">
        {(["x", "y"] as const).map((axis) => (
          <CoordinateField
            key={axis}
            label={`${axis.toUpperCase()} coord (%)`}
            value={pin[axis]}
            disabled={!canWrite}
            onChange={(value) => onPatch((p) => ({ ...p, [axis]: value }))}
          />
        ))}
      </div>
      <div>
        <span className={LABEL}>Pin Icon classification</span>
        <div className="grid grid-cols-4 gap-1.5">
          {PIN_ICONS.map((type) => (
            <button
              key={type}
              type="button"
              disabled={!canWrite}
              aria-pressed={current === type}
              data-pin-icon={type}
              onClick={() => onPatch((p) => ({ ...p, icon_type: type }))}
              className={cn(
                "flex flex-col items-center gap-0.5 rounded-xl border px-1 py-1.5 text-[0.62rem] font-bold",
                current === type ? "border-[var(--primary)] bg-[var(--state-layer-primary)] text-[var(--text-primary)]" : "border-[var(--border-ui)] text-[var(--text-tertiary)]",
              )}
            >
              <PinGlyph type={type} className="h-4 w-4" />
              {PIN_ICON_LABELS[type]}
            </button>
          ))}
        </div>
      </div>
      <div>
        <span className={LABEL}>Pin Accent Color</span>
        <div className="flex gap-2">
          {ACCENT_SWATCHES.map((s) => (
            <button
              key={s.accent}
              type="button"
              title={s.title}
              aria-label={s.title}
              aria-pressed={accent === s.accent}
              disabled={!canWrite}
              onClick={() => onPatch((p) => ({ ...p, color_accent: s.accent }))}
              className={cn("h-6 w-6 rounded-full border-2", accent === s.accent ? "border-[var(--text-primary)]" : "border-transparent")}
              style={{ background: s.swatch }}
            />
          ))}
        </div>
      </div>
      <label>
        <span className={LABEL}>Link to Cast Location</span>
        <select
          className={FIELD}
          aria-label="Link to Cast Location"
          disabled={!canWrite}
          value={pin.locationId ?? ""}
          onChange={(event) => {
            const chosen = locations.find((l) => l.id === event.target.value) ?? null;
            onPatch((p) => linkLocation(p, chosen ? { id: chosen.id, name: chosen.name ?? "", description: chosen.description ?? "" } : null));
          }}
        >
          <option value="">— Select Location —</option>
          {locations.map((location) => (
            <option key={location.id} value={location.id}>
              {location.name || "Untitled"}
            </option>
          ))}
        </select>
      </label>
      {linked ? (
        <div data-atlas-linked="" className="rounded-2xl border border-[var(--border-ui)] bg-[var(--surface-container)] p-3">
          <div className="flex items-start justify-between gap-2">
            <div className="min-w-0">
              <p className={LABEL}>Linked Cast Location</p>
              <p className="truncate text-[0.85rem] font-bold text-[var(--text-primary)]">{linked.name || "Untitled"}</p>
              {region ? <p className="text-[0.72rem] text-[var(--text-tertiary)]">{region}</p> : null}
            </div>
            <button
              type="button"
              title="View in Encyclopedia"
              aria-label="View in Encyclopedia"
              onClick={() => onOpenLocation(linked.id)}
              className="rounded-full p-1.5 text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
            >
              <BookOpen className="h-4 w-4" aria-hidden="true" />
            </button>
          </div>
          <p className="mt-1 line-clamp-2 text-[0.75rem] text-[var(--text-secondary)]">{descriptionPreview(linked.description ?? "")}</p>
        </div>
      ) : null}
      <div className="rounded-2xl border border-[var(--border-ui)] p-2">
        <LazyRichTextEditor
          key={pin.id}
          value={pin.notes}
          onChange={(html) => onPatch((p) => ({ ...p, notes: html }))}
          readOnly={!canWrite}
          placeholder={t("maps.waypoint.field.notes")}
          minHeight="120px"
          mentionItems={mentionItems}
        />
      </div>
      <button type="button" onClick={onBack} className="self-start text-[0.78rem] font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
        {t("world.actions.back_to_list")}
      </button>
    </div>
  );
}

/**
 * A coordinate from 0 to 100 shown with one decimal. While it has the focus
 * the field keeps what is typed ("12." on the way to "12.5"); the pin gets
 * the typed value clamped, an empty field giving 0.
 */
function CoordinateField({ label, value, disabled, onChange }: { label: string; value: number; disabled: boolean; onChange: (value: number) => void }) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <label>
      <span className={LABEL}>{label}</span>
      <input
        type="number"
        min={0}
        max={100}
        step={0.1}
        className={FIELD}
        disabled={disabled}
        value={typed ?? value.toFixed(1)}
        onFocus={() => setTyped(value.toFixed(1))}
        onBlur={() => setTyped(null)}
        onChange={(event) => {
          setTyped(event.target.value);
          onChange(clampCoordinate(event.target.value));
        }}
      />
    </label>
  );
}
