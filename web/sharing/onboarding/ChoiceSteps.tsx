"use client";

import { Check, Monitor, Moon, Sun } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { ThemeChoice } from "@/web/foundation/theme/theme-choice";
import { useAppTheme } from "@/web/foundation/theme/useAppTheme";
import { cn } from "@/web/foundation/ui/cn";
import { clampDailyGoal, DAILY_GOAL_MAX, DAILY_GOAL_MIN, DAILY_GOAL_STEP, EXPERIENCES, GENRES, MOTIVATIONS, THEMES } from "./model";
import { ChoiceCard, FIELD_CLASSES, StepTitle, type StepProps } from "./parts";

/** Step 3: beginner, intermediate or expert. */
export function ExperienceStep({ answers, update }: StepProps) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-3">
      <StepTitle title="onboarding.step.experience.title" subtitle="onboarding.step.experience.subtitle" />
      {EXPERIENCES.map((value) => (
        <ChoiceCard
          key={value}
          value={value}
          selected={answers.experience === value}
          heading={t(`onboarding.step.experience.${value}`)}
          description={t(`onboarding.step.experience.${value}.desc`)}
          onChoose={() => update("experience", value)}
        />
      ))}
    </div>
  );
}

/** Step 4: hobby, profession or learning. */
export function MotivationStep({ answers, update }: StepProps) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-3">
      <StepTitle title="onboarding.step.motivation.title" subtitle="onboarding.step.motivation.subtitle" />
      {MOTIVATIONS.map((value) => (
        <ChoiceCard
          key={value}
          value={value}
          selected={answers.motivation === value}
          heading={t(`onboarding.step.motivation.${value}.title`)}
          description={t(`onboarding.step.motivation.${value}.desc`)}
          onChoose={() => update("motivation", value)}
        />
      ))}
    </div>
  );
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
  const { t } = useLanguage();
  const { setTheme } = useAppTheme();
  return (
    <div className="flex flex-col gap-3">
      <StepTitle title="onboarding.step.theme.title" subtitle="onboarding.step.theme.subtitle" />
      {THEMES.map((value) => {
        const Icon = THEME_ICON[value];
        return (
          <ChoiceCard
            key={value}
            value={value}
            selected={answers.theme === value}
            heading={t(`onboarding.step.theme.${value}.title`)}
            description={t(`onboarding.step.theme.${value}.desc`)}
            icon={<Icon className="h-5 w-5 text-[var(--text-secondary)]" aria-hidden="true" />}
            onChoose={() => {
              update("theme", value);
              setTheme(value);
            }}
          />
        );
      })}
    </div>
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
