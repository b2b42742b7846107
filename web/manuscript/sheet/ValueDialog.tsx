"use client";

import { Save, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { GOAL_TEXTS } from "./goal-timer";
import type { GoalTimer } from "./useGoalTimer";

export interface ValueDialogProps {
  title: string;
  label: string;
  value: string;
  onValue: (text: string) => void;
  /** Saves; the dialog closes itself through `onClose` when the value is taken. */
  onSave: () => void;
  onClose: () => void;
}

/** A small modal with one number field, "Cancel" and "Save". The backdrop, the close button and "Cancel" close it unchanged. */
export function ValueDialog({ title, label, value, onValue, onSave, onClose }: ValueDialogProps) {
  const inputRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => inputRef.current?.focus(), []);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div role="dialog" aria-modal="true" aria-label={title} className="w-full max-w-sm rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-5 text-[var(--text-primary)] shadow-2xl">
        <div className="mb-4 flex items-center justify-between">
          <h2 className="text-base font-bold">{title}</h2>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-container)]">
            <X className="h-4 w-4" />
          </button>
        </div>
        <label className="flex flex-col gap-1 text-[0.72rem] font-semibold text-[var(--text-secondary)]">
          {label}
          <input
            ref={inputRef}
            type="number"
            value={value}
            onChange={(event) => onValue(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") onSave();
            }}
            className="rounded-lg border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-sm text-[var(--text-primary)]"
          />
        </label>
        <div className="mt-5 flex justify-end gap-2">
          <button type="button" onClick={onClose} className="rounded-lg px-3 py-1.5 text-sm font-semibold text-[var(--text-secondary)] hover:bg-[var(--surface-container)]">
            {GOAL_TEXTS.cancel}
          </button>
          <button type="button" onClick={onSave} className="flex items-center gap-1.5 rounded-lg bg-[var(--primary)] px-3 py-1.5 text-sm font-bold text-white">
            <Save className="h-4 w-4" />
            {GOAL_TEXTS.save}
          </button>
        </div>
      </div>
    </div>
  );
}

/** The timer's and the goal's dialogs, whichever is open. */
export function GoalDialogs({ timer }: { timer: GoalTimer }) {
  if (timer.dialog === "timer")
    return <ValueDialog title={GOAL_TEXTS.setTimer} label={GOAL_TEXTS.minutes} value={timer.timerText} onValue={timer.setTimerText} onSave={() => void timer.saveTimer()} onClose={() => timer.setDialog(null)} />;
  if (timer.dialog === "goal")
    return <ValueDialog title={GOAL_TEXTS.setGoal} label={GOAL_TEXTS.goalLabel} value={timer.goalText} onValue={timer.setGoalText} onSave={() => void timer.saveGoal()} onClose={() => timer.setDialog(null)} />;
  return null;
}
