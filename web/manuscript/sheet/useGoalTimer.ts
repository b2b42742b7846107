"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { countingSetting, DEFAULT_DAILY_GOAL, DEFAULT_TIMER_MINUTES, positiveInteger, withSetting } from "./goal-timer";

export type GoalDialog = "timer" | "goal" | null;

export interface GoalTimerOptions {
  /** The active project's id and settings. */
  projectId: string | null;
  settings: unknown;
  /** Saves the project's settings; a failure is not reported (the value holds on the page). */
  saveSettings: (settings: Record<string, unknown>) => Promise<unknown>;
}

/**
 * The daily goal and the focus timer of the active project. Pausing keeps
 * the remaining time; it goes back to the full length only when the timer
 * runs out or the project's stored length changes.
 */
export function useGoalTimer({ projectId, settings, saveSettings }: GoalTimerOptions) {
  const [goal, setGoal] = useState(DEFAULT_DAILY_GOAL);
  const [goalText, setGoalText] = useState(String(DEFAULT_DAILY_GOAL));
  const [timerText, setTimerText] = useState(String(DEFAULT_TIMER_MINUTES));
  const [remaining, setRemaining] = useState(DEFAULT_TIMER_MINUTES * 60);
  const [running, setRunning] = useState(false);
  const [dialog, setDialog] = useState<GoalDialog>(null);
  const settingsRef = useRef(settings);
  settingsRef.current = settings;

  const storedGoal = countingSetting((settings as Record<string, unknown> | null)?.dailyGoal);
  const storedMinutes = countingSetting((settings as Record<string, unknown> | null)?.timerMinutes);

  useEffect(() => {
    if (storedGoal === null) return;
    setGoal(storedGoal);
    setGoalText(String(storedGoal));
  }, [projectId, storedGoal]);

  // A new project or a new stored length starts the timer over.
  useEffect(() => {
    if (storedMinutes === null) return;
    setTimerText(String(storedMinutes));
    setRemaining(storedMinutes * 60);
  }, [projectId, storedMinutes]);

  useEffect(() => {
    if (!running) return;
    if (remaining <= 0) {
      // Run out: the timer stops and, when the project has a length, is full again.
      setRunning(false);
      if (storedMinutes !== null) setRemaining(storedMinutes * 60);
      return;
    }
    const tick = setTimeout(() => setRemaining((seconds) => Math.max(0, seconds - 1)), 1000);
    return () => clearTimeout(tick);
  }, [running, remaining, storedMinutes]);

  const toggle = useCallback(() => setRunning((value) => !value), []);

  /** "Save" of "Set timer": false (the dialog stays) unless the field holds a positive number. */
  const saveTimer = useCallback(() => {
    const minutes = positiveInteger(timerText);
    if (minutes === null) return false;
    setRemaining(minutes * 60);
    setDialog(null);
    void saveSettings(withSetting(settingsRef.current, "timerMinutes", minutes)).catch(() => undefined);
    return true;
  }, [timerText, saveSettings]);

  const saveGoal = useCallback(() => {
    const words = positiveInteger(goalText);
    if (words === null) return false;
    setGoal(words);
    setDialog(null);
    void saveSettings(withSetting(settingsRef.current, "dailyGoal", words)).catch(() => undefined);
    return true;
  }, [goalText, saveSettings]);

  return { goal, goalText, setGoalText, timerText, setTimerText, remaining, running, toggle, dialog, setDialog, saveTimer, saveGoal };
}

export type GoalTimer = ReturnType<typeof useGoalTimer>;
