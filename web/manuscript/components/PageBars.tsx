"use client";

import { FileText, LayoutGrid, Timer, Type, type LucideIcon } from "lucide-react";
import { cn } from "@/web/foundation/ui/cn";
import { formatRemaining } from "../sheet/goal-timer";
import type { GoalTimer } from "../sheet/useGoalTimer";

export type NarrowPanel = "editor" | "outline" | "goals";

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

/** The Draft/Outline/Goals switch of narrow windows. */
export function NarrowPanelBar({ panel, onPanel }: { panel: NarrowPanel; onPanel: (panel: NarrowPanel) => void }) {
  return (
    <PillSwitch
      options={[
        { value: "editor", label: "Draft", icon: FileText },
        { value: "outline", label: "Outline", icon: LayoutGrid },
        { value: "goals", label: "Goals", icon: Timer },
      ]}
      value={panel}
      onChange={onPanel}
      className="shrink-0 justify-center gap-1 border-b border-[var(--border-ui)] px-4 py-1.5"
    />
  );
}

/** The status bar under the sheet: the text style, the focus timer and the live counts. */
export function StatusBar({ words, characters, timer, t }: { words: number; characters: number; timer: GoalTimer; t: (key: string) => string }) {
  return (
    <div className="flex shrink-0 items-center justify-between border-t border-[var(--border-ui)] px-4 py-1.5 text-[0.72rem] text-[var(--text-tertiary)]">
      <span className="flex items-center gap-3">
        <span className="flex items-center gap-1">
          <Type className="h-3.5 w-3.5" />
          {t("ms.normal_text")}
        </span>
        <span className="flex items-center gap-1.5" data-focus-timer="">
          <Timer className="h-3.5 w-3.5" />
          <button type="button" className="font-mono font-semibold text-[var(--text-secondary)] hover:text-[var(--primary)]" onClick={() => timer.setDialog("timer")} data-timer-time="">
            {formatRemaining(timer.remaining)}
          </button>
          <button type="button" className="rounded-full border border-[var(--border-ui)] px-2 py-0.5 font-semibold text-[var(--text-secondary)] hover:text-[var(--primary)]" onClick={timer.toggle} data-timer-toggle="">
            {timer.running ? t("ms.timer.pause") : t("ms.timer.start")}
          </button>
        </span>
      </span>
      <span data-live-counts="">
        <span data-word-count="">{words}</span> {t("manuscript.words_suffix")} · <span data-char-count="">{characters}</span> {t("ms.chars")}
      </span>
    </div>
  );
}
