"use client";

import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { APPEARANCE_TEXTS as T, CANVAS_THEMES, clampPageSide, FONTS, LINE_SPACINGS, MAX_TEXT_SIZE, MIN_TEXT_SIZE, PAGE_PRESETS } from "./appearance";
import type { SheetAppearance } from "./useSheetAppearance";

const choiceClass = (active: boolean) =>
  cn(
    "rounded-lg border px-2 py-1.5 text-[0.78rem] font-semibold",
    active ? "border-[var(--primary)] bg-[var(--primary)] text-white" : "border-[var(--border-ui)] text-[var(--text-secondary)] hover:bg-[var(--surface-container)]",
  );

function Label({ children }: { children: string }) {
  return <p className="mb-1.5 text-[0.7rem] font-bold uppercase tracking-wide text-[var(--text-tertiary)]">{children}</p>;
}

/**
 * A custom page side. The field keeps what is typed while typing (an empty
 * or half-typed number is not a size yet); the size is clamped and stored
 * when the field is left or Enter is pressed.
 */
function PageSideField({ label, value, onCommit }: { label: string; value: number; onCommit: (value: number) => void }) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const commit = () => {
    const clamped = clampPageSide(text);
    setText(String(clamped));
    onCommit(clamped);
  };
  return (
    <label className="flex flex-1 flex-col gap-1 text-[0.72rem] text-[var(--text-secondary)]">
      {label}
      <input
        type="number"
        value={text}
        onChange={(event) => setText(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => {
          if (event.key === "Enter") commit();
        }}
        className="rounded-lg border border-[var(--border-ui)] bg-[var(--background-app)] px-2 py-1 text-[0.8rem] text-[var(--text-primary)]"
      />
    </label>
  );
}

export interface AppearancePanelProps {
  sheet: SheetAppearance;
  focusMode: boolean;
  onClose: () => void;
}

/** Type, canvas and page settings of the sheet, near the window's top right. Closed by its button or a click outside it. */
export function AppearancePanel({ sheet, focusMode, onClose }: AppearancePanelProps) {
  const { appearance, canvas, choose, choosePreset } = sheet;
  const panelRef = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const outside = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (panelRef.current && target && !panelRef.current.contains(target) && !(target as Element).closest?.("[data-appearance-toggle]")) onClose();
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [onClose]);

  return (
    <div
      ref={panelRef}
      role="dialog"
      aria-label={T.heading}
      data-appearance-panel=""
      className={cn(
        "fixed right-4 z-50 max-h-[80vh] w-[300px] overflow-y-auto rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 text-[var(--text-primary)] shadow-2xl",
        focusMode ? "top-20" : "top-16",
      )}
    >
      <div className="mb-3 flex items-center justify-between">
        <h2 className="text-sm font-bold">{T.heading}</h2>
        <button type="button" aria-label="Close" onClick={onClose} className="rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-container)]">
          <X className="h-4 w-4" />
        </button>
      </div>

      <section className="mb-4">
        <Label>{T.textSize}</Label>
        <div className="flex items-center justify-between gap-2">
          <button type="button" className={choiceClass(false)} disabled={appearance.size <= MIN_TEXT_SIZE} onClick={() => choose("size", appearance.size - 1)}>
            {T.smaller}
          </button>
          <span className="text-sm font-bold" data-text-size="">{`${appearance.size}px`}</span>
          <button type="button" className={choiceClass(false)} disabled={appearance.size >= MAX_TEXT_SIZE} onClick={() => choose("size", appearance.size + 1)}>
            {T.larger}
          </button>
        </div>
      </section>

      <section className="mb-4">
        <Label>{T.fontFamily}</Label>
        <div className="grid grid-cols-4 gap-1.5">
          {FONTS.map((font) => (
            <button key={font.id} type="button" aria-pressed={appearance.font === font.id} className={choiceClass(appearance.font === font.id)} style={{ fontFamily: font.family }} onClick={() => choose("font", font.id)}>
              {font.label}
            </button>
          ))}
        </div>
      </section>

      <section className="mb-4">
        <Label>{T.canvasTheme}</Label>
        <div className="grid grid-cols-4 gap-1.5">
          {CANVAS_THEMES.map((theme) => (
            <button
              key={theme.id}
              type="button"
              aria-pressed={canvas === theme.id}
              onClick={() => choose("theme", theme.id)}
              className={cn("flex flex-col items-center gap-1 rounded-lg border p-1.5 text-[0.68rem] font-semibold", canvas === theme.id ? "border-[var(--primary)]" : "border-[var(--border-ui)]")}
            >
              <span className="h-6 w-full rounded-md border" style={{ background: theme.background, borderColor: theme.border }} />
              {theme.label}
            </button>
          ))}
        </div>
      </section>

      <section className="mb-4">
        <Label>{T.preset}</Label>
        <select
          aria-label={T.preset}
          value={appearance.preset}
          onChange={(event) => {
            const preset = PAGE_PRESETS.find((entry) => entry.id === event.target.value);
            choosePreset(event.target.value, preset);
          }}
          className="w-full rounded-lg border border-[var(--border-ui)] bg-[var(--background-app)] px-2 py-1.5 text-[0.8rem]"
        >
          {PAGE_PRESETS.map((preset) => (
            <option key={preset.id} value={preset.id}>
              {preset.label}
            </option>
          ))}
        </select>
        {appearance.preset === "custom" ? (
          <div className="mt-2 flex gap-2">
            <PageSideField label={T.width} value={appearance.width} onCommit={(value) => choose("width", value)} />
            <PageSideField label={T.height} value={appearance.height} onCommit={(value) => choose("height", value)} />
          </div>
        ) : null}
      </section>

      <section className="mb-4 flex items-center justify-between gap-3">
        <div>
          <p className="text-[0.8rem] font-semibold">{T.pageBreaks}</p>
          <p className="text-[0.7rem] text-[var(--text-tertiary)]">{T.pageBreaksNote}</p>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={appearance.pageBreaks}
          aria-label={T.pageBreaks}
          onClick={() => choose("pageBreaks", !appearance.pageBreaks)}
          className={cn("relative h-5 w-9 shrink-0 rounded-full transition-colors", appearance.pageBreaks ? "bg-[var(--primary)]" : "bg-[var(--border-ui)]")}
        >
          <span className={cn("absolute top-0.5 h-4 w-4 rounded-full bg-white transition-all", appearance.pageBreaks ? "left-[18px]" : "left-0.5")} />
        </button>
      </section>

      <section>
        <Label>{T.lineSpacing}</Label>
        <div className="grid grid-cols-3 gap-1.5">
          {LINE_SPACINGS.map((spacing) => (
            <button key={spacing.id} type="button" aria-pressed={appearance.lineSpacing === spacing.id} className={choiceClass(appearance.lineSpacing === spacing.id)} onClick={() => choose("lineSpacing", spacing.id)}>
              {spacing.label}
            </button>
          ))}
        </div>
      </section>
    </div>
  );
}
