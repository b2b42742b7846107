"use client";

import { FileText, LayoutGrid, Type, type LucideIcon } from "lucide-react";
import { cn } from "@/web/foundation/ui/cn";

export type NarrowPanel = "editor" | "outline";

/** Pressed-button choice between a few options, drawn as pills. */
export function PillSwitch<T extends string>({ options, value, onChange, className }: { options: { value: T; label: string; icon: LucideIcon }[]; value: T; onChange: (value: T) => void; className?: string }) {
  return (
    <div className={cn("flex text-[0.74rem] font-bold", className)}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={value === option.value}
          onClick={() => onChange(option.value)}
          className={cn("flex items-center gap-1 rounded-full px-3 py-1", value === option.value ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)]")}
        >
          <option.icon className="h-3.5 w-3.5" />
          {option.label}
        </button>
      ))}
    </div>
  );
}

/** The Draft/Outline switch of narrow windows. */
export function NarrowPanelBar({ panel, onPanel }: { panel: NarrowPanel; onPanel: (panel: NarrowPanel) => void }) {
  return (
    <PillSwitch
      options={[
        { value: "editor", label: "Draft", icon: FileText },
        { value: "outline", label: "Outline", icon: LayoutGrid },
      ]}
      value={panel}
      onChange={onPanel}
      className="shrink-0 justify-center gap-1 border-b border-[var(--border-ui)] px-4 py-1.5"
    />
  );
}

/** The status bar under the sheet: the text style and the live counts. */
export function StatusBar({ words, characters, t }: { words: number; characters: number; t: (key: string) => string }) {
  return (
    <div className="flex shrink-0 items-center justify-between border-t border-[var(--border-ui)] px-4 py-1.5 text-[0.72rem] text-[var(--text-tertiary)]">
      <span className="flex items-center gap-1">
        <Type className="h-3.5 w-3.5" />
        {t("ms.normal_text")}
      </span>
      <span data-live-counts="">
        <span data-word-count="">{words}</span> {t("manuscript.words_suffix")} · <span data-char-count="">{characters}</span> {t("ms.chars")}
      </span>
    </div>
  );
}
