// The sign-up wizard's answers and rules, apart from the page so they can be
// checked on their own.
import type { ThemeChoice } from "@/web/foundation/theme/theme-choice";

export const ONBOARDING_STEPS = 8;
export const MIN_PASSWORD_LENGTH = 6;

export type Experience = "" | "beginner" | "intermediate" | "expert";
export type Motivation = "" | "hobby" | "professional" | "learning";
export type Genre = "" | "fantasy" | "scifi" | "romance" | "mystery" | "thriller" | "literary";

export const EXPERIENCES = ["beginner", "intermediate", "expert"] as const;
export const MOTIVATIONS = ["hobby", "professional", "learning"] as const;
export const GENRES = ["fantasy", "scifi", "romance", "mystery", "thriller", "literary"] as const;
export const THEMES: readonly ThemeChoice[] = ["light", "dark", "system"];

export const DAILY_GOAL_MIN = 100;
export const DAILY_GOAL_MAX = 5000;
export const DAILY_GOAL_STEP = 100;

export interface OnboardingAnswers {
  name: string;
  email: string;
  password: string;
  experience: Experience;
  motivation: Motivation;
  dailyGoal: number;
  genre: Genre;
  theme: ThemeChoice;
  projectName: string;
  acceptTerms: boolean;
  newsletter: boolean;
}

export const INITIAL_ANSWERS: OnboardingAnswers = {
  name: "",
  email: "",
  password: "",
  experience: "",
  motivation: "",
  dailyGoal: 500,
  genre: "",
  theme: "system",
  projectName: "",
  acceptTerms: false,
  newsletter: true,
};

/** Whether Continue is enabled on a step (1 to 8). */
export function canContinue(step: number, answers: OnboardingAnswers): boolean {
  switch (step) {
    case 2:
      return answers.name !== "" && answers.email !== "" && answers.password.length >= MIN_PASSWORD_LENGTH && answers.acceptTerms;
    case 3:
      return answers.experience !== "";
    case 4:
      return answers.motivation !== "";
    case 5:
      return answers.dailyGoal > 0;
    case 6:
      return answers.genre !== "";
    case 8:
      return answers.projectName !== "";
    default:
      return step >= 1 && step <= ONBOARDING_STEPS;
  }
}

/** The hint under the password turns red while too few characters are typed. */
export function passwordTooShort(password: string): boolean {
  return password.length > 0 && password.length < MIN_PASSWORD_LENGTH;
}

/** A slider value as a whole number of words within range, in hundreds. */
export function clampDailyGoal(value: number): number {
  if (!Number.isFinite(value)) return INITIAL_ANSWERS.dailyGoal;
  const stepped = Math.round(value / DAILY_GOAL_STEP) * DAILY_GOAL_STEP;
  return Math.min(DAILY_GOAL_MAX, Math.max(DAILY_GOAL_MIN, stepped));
}

/** The account metadata sent with the sign-up request. */
export function signUpMetadata(answers: OnboardingAnswers, language: string): Record<string, string | number | boolean> {
  return {
    name: answers.name,
    language,
    experience_level: answers.experience,
    motivation: answers.motivation,
    daily_goal: answers.dailyGoal,
    theme: answers.theme,
    genre: answers.genre,
    project_name: answers.projectName,
    accept_terms: answers.acceptTerms,
    newsletter: answers.newsletter,
  };
}

export interface LocaleEntry {
  code: string;
  name: string;
  nativeName: string;
}

/** Locales whose code, name or native name contains the search text, ignoring case. */
export function filterLocales<T extends LocaleEntry>(locales: readonly T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...locales];
  return locales.filter((locale) =>
    [locale.code, locale.name, locale.nativeName].some((text) => text.toLowerCase().includes(needle)),
  );
}
