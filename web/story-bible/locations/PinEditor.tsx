"use client";

import { X } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";

export interface PinEditorProps {
  note: string;
  /** A bottom sheet over a dimmed backdrop (narrow windows) instead of a card under the map. */
  sheet: boolean;
  canWrite: boolean;
  onNote: (note: string) => void;
  onRemove: () => void;
  onClose: () => void;
}

const AREA =
  "w-full resize-none rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 py-2 text-[0.85rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 read-only:opacity-70";

/** The note of the selected pin: typed into the draft at every keystroke, or the pin removed. */
export function PinEditor({ note, sheet, canWrite, onNote, onRemove, onClose }: PinEditorProps) {
  const { t } = useLanguage();
  const heading = (
    <div className="flex items-center justify-between">
      <span className="text-[0.72rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">{t("world.waypoint.note_label")}</span>
      <button type="button" aria-label="Close" onClick={onClose} className="rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)]">
        <X className="h-4 w-4" aria-hidden="true" />
      </button>
    </div>
  );
  const area = (rows: number) => (
    <textarea autoFocus rows={rows} value={note} readOnly={!canWrite} aria-label={t("world.waypoint.note_label")} data-pin-note="" onChange={(event) => onNote(event.target.value)} className={AREA} />
  );
  const remove = canWrite ? (
    <button type="button" onClick={onRemove} className="rounded-full bg-red-500/10 px-4 py-1.5 text-[0.76rem] font-bold text-red-700 hover:bg-red-500/20 dark:text-red-400">
      {t("world.waypoint.remove")}
    </button>
  ) : null;

  if (!sheet) {
    return (
      <div data-pin-editor="card" className="flex flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--surface-container)] p-4">
        {heading}
        {area(2)}
        <div className="flex justify-end">{remove}</div>
      </div>
    );
  }
  return (
    <div className="fixed inset-0 z-50" data-pin-editor="sheet">
      <div className="absolute inset-0 bg-black/50" data-pin-backdrop="" onClick={onClose} />
      <div className="absolute inset-x-0 bottom-0 flex flex-col gap-3 rounded-t-[28px] bg-[var(--background-surface)] p-5">
        {heading}
        {area(3)}
        <div className="flex justify-end gap-2">
          <button type="button" onClick={onClose} className="rounded-full border border-[var(--border-ui)] px-4 py-1.5 text-[0.76rem] font-bold text-[var(--text-primary)]">
            {t("common.cancel")}
          </button>
          {remove}
        </div>
      </div>
    </div>
  );
}
