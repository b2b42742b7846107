"use client";

import { Check, Monitor, Moon, Sun } from "lucide-react";
import type { ReactNode } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { ThemeChoice } from "@/web/foundation/theme/theme-choice";
import { useAppTheme } from "@/web/foundation/theme/useAppTheme";
import { cn } from "@/web/foundation/ui/cn";
import { clampDailyGoal, DAILY_GOAL_MAX, DAILY_GOAL_MIN, DAILY_GOAL_STEP, EXPERIENCES, GENRES, MOTIVATIONS, THEMES } from "./model";
import { ChoiceCard, FIELD_CLASSES, StepTitle, type StepProps } from "./parts";

interface CardsStepProps<V extends string> {
  /** The step's part of its translation keys, as in "onboarding.step.<name>.title". */
  name: "experience" | "motivation" | "theme";
  values: readonly V[];
  chosen: string;
  onChoose: (value: V) => void;
  /** The key of a card's heading; "<step>.<value>.title" unless given. */
  headingKey?: (value: V) => string;
  icon?: (value: V) => ReactNode;
}

/** A step that offers a few cards, each an answer with a heading and a line. */
function CardsStep<V extends string>({ name, values, chosen, onChoose, headingKey, icon }: CardsStepProps<V>) {
  const { t } = useLanguage();
  const base = `onboarding.step.${name}`;
  return (
    <div className="flex flex-col gap-3">
      <StepTitle title={`${base}.title`} subtitle={`${base}.subtitle`} />
      {values.map((value) => (
        <ChoiceCard
          key={value}
          value={value}
          selected={chosen === value}
          heading={t(headingKey ? headingKey(value) : `${base}.${value}.title`)}
          description={t(`${base}.${value}.desc`)}
          icon={icon?.(value)}
          onChoose={() => onChoose(value)}
        />
      ))}
    </div>
  );
}

/** Step 3: beginner, intermediate or expert. */
export function ExperienceStep({ answers, update }: StepProps) {
  return (
    <CardsStep
      name="experience"
      values={EXPERIENCES}
      chosen={answers.experience}
      headingKey={(value) => `onboarding.step.experience.${value}`}
      onChoose={(value) => update("experience", value)}
    />
  );
}

/** Step 4: hobby, profession or learning. */
export function MotivationStep({ answers, update }: StepProps) {
  return <CardsStep name="motivation" values={MOTIVATIONS} chosen={answers.motivation} onChoose={(value) => update("motivation", value)} />;
}

/** Step 5: words a day, on a slider in hundreds. */
export function GoalStep({ answers, update }: StepProps) {
  const { t } = useLanguage();
  return (
    <div>
      <StepTitle title="onboarding.step.goal.title" subtitle="onboarding.step.goal.subtitle" />
      <p data-goal="" className="mb-6 text-center text-6xl font-black text-[var(--primary)]">
        {answers.dailyGoal}
      </p>
      <input
        type="range"
        aria-label={t("onboarding.step.goal.title")}
        min={DAILY_GOAL_MIN}
        max={DAILY_GOAL_MAX}
        step={DAILY_GOAL_STEP}
        value={answers.dailyGoal}
        onChange={(event) => update("dailyGoal", clampDailyGoal(Number(event.target.value)))}
        className="w-full accent-[var(--primary)]"
      />
      <div className="mt-2 flex justify-between text-xs text-[var(--text-tertiary)]">
        <span>100</span>
        <span>5000+</span>
      </div>
    </div>
  );
}

// Genre tiles are drawn as colour fields: pictures from an outside image
// service would tell a third party about every sign-up.
const GENRE_LOOK: Record<(typeof GENRES)[number], string> = {
  fantasy: "from-violet-600 to-indigo-900",
  scifi: "from-cyan-500 to-blue-900",
  romance: "from-rose-400 to-pink-800",
  mystery: "from-slate-500 to-slate-900",
  thriller: "from-red-600 to-zinc-900",
  literary: "from-amber-500 to-orange-900",
};

/** Step 6: the genre of the first project. */
export function GenreStep({ answers, update }: StepProps) {
  const { t } = useLanguage();
  return (
    <div>
      <StepTitle title="onboarding.step.genre.title" subtitle="onboarding.step.genre.subtitle" />
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3">
        {GENRES.map((value) => (
          <button
            key={value}
            type="button"
            data-choice={value}
            aria-pressed={answers.genre === value}
            onClick={() => update("genre", value)}
            className={cn(
              "relative flex h-28 items-end rounded-2xl bg-gradient-to-br p-3 text-left text-sm font-bold text-white",
              GENRE_LOOK[value],
              answers.genre === value && "ring-4 ring-[var(--primary)]",
            )}
          >
            {t(`onboarding.step.genre.${value}`)}
            {answers.genre === value ? <Check className="absolute right-2 top-2 h-5 w-5" aria-hidden="true" /> : null}
          </button>
        ))}
      </div>
    </div>
  );
}

const THEME_ICON: Record<ThemeChoice, typeof Sun> = { light: Sun, dark: Moon, system: Monitor };

/** Step 7: light, dark or the system's; a choice applies at once. */
export function ThemeStep({ answers, update }: StepProps) {
  const { setTheme } = useAppTheme();
  return (
    <CardsStep
      name="theme"
      values={THEMES}
      chosen={answers.theme}
      icon={(value) => {
        const Icon = THEME_ICON[value];
        return <Icon className="h-5 w-5 text-[var(--text-secondary)]" aria-hidden="true" />;
      }}
      onChoose={(value) => {
        update("theme", value);
        setTheme(value);
      }}
    />
  );
}

/** Step 8: the first project's title; Enter acts as Continue. */
export function ProjectStep({ answers, update, onSubmit }: StepProps & { onSubmit: () => void }) {
  const { t } = useLanguage();
  return (
    <div>
      <StepTitle title="onboarding.step.project.title" subtitle="onboarding.step.project.subtitle" />
      <input
        type="text"
        autoFocus
        name="projectName"
        value={answers.projectName}
        placeholder={t("onboarding.step.project.input")}
        aria-label={t("onboarding.step.project.input")}
        onChange={(event) => update("projectName", event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") onSubmit();
        }}
        className={cn(FIELD_CLASSES, "h-16 w-full rounded-2xl px-4 text-center text-2xl font-bold text-[var(--text-primary)]")}
      />
    </div>
  );
}
