// The daily word goal and the focus timer, kept per project in its
// `settings` (`dailyGoal`, `timerMinutes`).

export const DEFAULT_DAILY_GOAL = 2000;
export const DEFAULT_TIMER_MINUTES = 25;

/** The goal panel's and dialogs' fixed texts. */
export const GOAL_TEXTS = {
  heading: "Writing Target & Timer",
  description: "Monitor session speed and track targets to finish your story outline.",
  analytics: "Progress Analytics",
  changeGoal: "Change Goal",
  currentWords: "Current Words",
  targetWords: "Target Words",
  progress: "Daily Target progress",
  session: "Focus Session",
  adjustTimer: "Adjust Timer",
  startSession: "Start session",
  pauseSession: "Pause session",
  setTimer: "Set timer",
  minutes: "Minutes",
  setGoal: "Set writing goal",
  goalLabel: "Word count goal",
  cancel: "Cancel",
  save: "Save",
  goals: "Goals",
} as const;

/**
 * A stored setting that counts: a positive finite number, or a text whose
 * integer reading is one. Null otherwise.
 */
export function countingSetting(value: unknown): number | null {
  if (typeof value === "number") return Number.isFinite(value) && value > 0 ? value : null;
  if (typeof value === "string") {
    const parsed = Number.parseInt(value, 10);
    return Number.isFinite(parsed) && parsed > 0 ? parsed : null;
  }
  return null;
}

/** A dialog's field as a positive whole number, or null (the dialog then stays open). */
export function positiveInteger(text: string): number | null {
  const parsed = Number.parseInt(text, 10);
  return Number.isFinite(parsed) && parsed > 0 ? parsed : null;
}

/** Remaining time as minutes and seconds, each at least two digits: 25 minutes show as "25:00". */
export function formatRemaining(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${pad(Math.floor(whole / 60))}:${pad(whole % 60)}`;
}

/** The progress line's percentage and the bar's fill (at most 100) for a goal. */
export function goalProgress(words: number, goal: number): { percent: number; fill: number } {
  const ratio = goal > 0 ? (words / goal) * 100 : 0;
  return { percent: Math.round(ratio), fill: Math.min(100, ratio) };
}

/** The project's settings with one key replaced, the others kept as they are. */
export function withSetting(settings: unknown, key: "dailyGoal" | "timerMinutes", value: number): Record<string, unknown> {
  const base = settings && typeof settings === "object" && !Array.isArray(settings) ? (settings as Record<string, unknown>) : {};
  return { ...base, [key]: value };
}
