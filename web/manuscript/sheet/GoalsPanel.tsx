"use client";

import { formatRemaining, GOAL_TEXTS as T, goalProgress } from "./goal-timer";
import type { GoalTimer } from "./useGoalTimer";

/** Narrow windows' "Goals" panel: progress against the daily goal and the focus session. */
export function GoalsPanel({ words, timer }: { words: number; timer: GoalTimer }) {
  const { percent, fill } = goalProgress(words, timer.goal);
  const link = "text-[0.75rem] font-bold text-[var(--primary)]";
  return (
    <div className="mx-auto flex max-w-md flex-col gap-4" data-goals-panel="">
      <div>
        <h2 className="text-lg font-bold text-[var(--text-primary)]">{T.heading}</h2>
        <p className="text-sm text-[var(--text-tertiary)]">{T.description}</p>
      </div>
      <section className="rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4">
        <div className="mb-3 flex items-center justify-between">
          <h3 className="text-sm font-bold text-[var(--text-primary)]">{T.analytics}</h3>
          <button type="button" className={link} onClick={() => timer.setDialog("goal")}>
            {T.changeGoal}
          </button>
        </div>
        <div className="grid grid-cols-2 gap-2">
          <div className="rounded-xl bg-[var(--surface-container)] p-3">
            <p className="text-[0.7rem] text-[var(--text-tertiary)]">{T.currentWords}</p>
            <p className="text-xl font-bold text-[var(--text-primary)]" data-current-words="">{words}</p>
          </div>
          <div className="rounded-xl bg-[var(--surface-container)] p-3">
            <p className="text-[0.7rem] text-[var(--text-tertiary)]">{T.targetWords}</p>
            <p className="text-xl font-bold text-[var(--text-primary)]" data-target-words="">{timer.goal}</p>
          </div>
        </div>
        <div className="mt-3 flex items-center justify-between text-[0.75rem] text-[var(--text-secondary)]">
          <span>{T.progress}</span>
          <span data-goal-percent="">{`${percent}%`}</span>
        </div>
        <div className="mt-1 h-2 overflow-hidden rounded-full bg-[var(--surface-container)]">
          <div className="h-full rounded-full bg-[var(--primary)]" style={{ width: `${fill}%` }} data-goal-bar="" />
        </div>
      </section>
      <section className="rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 text-center">
        <div className="mb-2 flex items-center justify-between">
          <h3 className="text-sm font-bold text-[var(--text-primary)]">{T.session}</h3>
          <button type="button" className={link} onClick={() => timer.setDialog("timer")}>
            {T.adjustTimer}
          </button>
        </div>
        <p className="my-3 font-mono text-4xl font-bold text-[var(--text-primary)]" data-session-time="">{formatRemaining(timer.remaining)}</p>
        <button type="button" onClick={timer.toggle} className="rounded-full bg-[var(--primary)] px-4 py-2 text-sm font-bold text-white">
          {timer.running ? T.pauseSession : T.startSession}
        </button>
      </section>
    </div>
  );
}
