"use client";

import { ArrowLeft, ArrowRight, Check, LoaderCircle, Monitor, Moon, Sun, X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { LOCALES } from "@/i18n/locales";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { bootstrapWorkspaceForCurrentUser } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { ThemeChoice } from "@/web/foundation/theme/theme-choice";
import { useAppTheme } from "@/web/foundation/theme/useAppTheme";
import { cn } from "@/web/foundation/ui/cn";
import {
  canContinue,
  clampDailyGoal,
  DAILY_GOAL_MAX,
  DAILY_GOAL_MIN,
  DAILY_GOAL_STEP,
  EXPERIENCES,
  filterLocales,
  GENRES,
  INITIAL_ANSWERS,
  MOTIVATIONS,
  ONBOARDING_STEPS,
  passwordTooShort,
  THEMES,
  type OnboardingAnswers,
} from "./onboarding-model";
import { createSignUpFlow } from "./sign-up-flow";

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

const THEME_ICON: Record<ThemeChoice, typeof Sun> = { light: Sun, dark: Moon, system: Monitor };

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage refused: the value is also in the account's metadata.
  }
}

/** The eight-step sign-up wizard. */
export function OnboardingPage() {
  const { t, language, setLanguage } = useLanguage();
  const { setTheme } = useAppTheme();
  const router = useRouter();
  const [answers, setAnswers] = useState<OnboardingAnswers>(INITIAL_ANSWERS);
  const [step, setStep] = useState(1);
  const [direction, setDirection] = useState(0);
  const [languageSearch, setLanguageSearch] = useState("");
  const [error, setError] = useState<string | null>(null);
  const runningRef = useRef(false);
  const routerRef = useRef(router);
  routerRef.current = router;
  // One flow for the page's lifetime: it remembers that the account exists,
  // so "Try Again" after a failed preparation does not sign up twice.
  const flowRef = useRef<ReturnType<typeof createSignUpFlow> | null>(null);
  flowRef.current ??= createSignUpFlow({
    getClient: getSupabase,
    bootstrap: async (options) => {
      const result = await bootstrapWorkspaceForCurrentUser(options);
      if (!result) throw new Error("The new account is not signed in.");
      return result.project.id;
    },
    store,
    navigate: (path) => routerRef.current.replace(path),
    log: (message, error) => console.error(message, error),
  });

  const update = <K extends keyof OnboardingAnswers>(key: K, value: OnboardingAnswers[K]) =>
    setAnswers((current) => ({ ...current, [key]: value }));

  useEffect(() => {
    if (answers.theme === "system") setTheme("system");
    // Applying the theme must not depend on the setter's identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [answers.theme]);

  useEffect(() => {
    let open = true;
    let unsubscribe: (() => void) | null = null;
    void (async () => {
      const client = await getSupabase();
      if (!client || !open) return;
      const { data } = await client.auth.getUser();
      if (!open) return;
      if (data?.user) {
        router.replace("/dashboard");
        return;
      }
      const { data: subscription } = client.auth.onAuthStateChange((_event, session) => {
        if (open && session?.user) router.replace("/dashboard");
      });
      unsubscribe = () => subscription.subscription.unsubscribe();
    })();
    return () => {
      open = false;
      unsubscribe?.();
    };
  }, [router]);

  const signUp = useCallback(async () => {
    if (runningRef.current || !flowRef.current) return;
    runningRef.current = true;
    setError(null);
    try {
      const failure = await flowRef.current.run({ answers, language, chapterTitle: t("workspace.defaultChapterTitle") });
      if (failure) setError(failure);
    } finally {
      runningRef.current = false;
    }
  }, [answers, language, t]);

  const next = () => {
    if (!canContinue(step, answers)) return;
    setDirection(1);
    if (step < ONBOARDING_STEPS) setStep(step + 1);
    else {
      setStep(ONBOARDING_STEPS + 1);
      void signUp();
    }
  };

  const back = () => {
    if (step <= 1) return;
    setDirection(-1);
    setError(null);
    setStep(step - 1);
  };

  const goBackFromError = () => {
    setDirection(-1);
    setError(null);
    setStep(ONBOARDING_STEPS);
  };

  const title = (key: string, subtitle: string) => (
    <div className="mb-6 text-center">
      <h1 className="text-2xl font-black text-[var(--text-primary)] sm:text-3xl">{t(key)}</h1>
      <p className="mt-2 text-sm text-[var(--text-secondary)]">{t(subtitle)}</p>
    </div>
  );

  const choiceCard = (selected: boolean, onClick: () => void, heading: string, description: string, key: string, icon?: ReactNode) => (
    <button
      key={key}
      type="button"
      aria-pressed={selected}
      data-choice={key}
      onClick={onClick}
      className={cn(
        "flex w-full items-center gap-3 rounded-2xl border p-4 text-left transition",
        selected ? "border-[var(--primary)] bg-[var(--state-layer-primary)]" : "border-[var(--border-ui)] hover:bg-[var(--surface-state-hover)]",
      )}
    >
      {icon}
      <span className="flex-1">
        <span className="block font-bold text-[var(--text-primary)]">{heading}</span>
        <span className="block text-sm text-[var(--text-secondary)]">{description}</span>
      </span>
      {selected ? <Check className="h-5 w-5 text-[var(--primary)]" aria-hidden="true" /> : null}
    </button>
  );

  const renderStep = () => {
    switch (step) {
      case 1: {
        const shown = filterLocales(LOCALES, languageSearch);
        return (
          <div>
            {title("onboarding.step.language.title", "onboarding.step.language.subtitle")}
            <input
              type="text"
              value={languageSearch}
              placeholder="Search languages..."
              aria-label="Search languages..."
              onChange={(event) => setLanguageSearch(event.target.value)}
              className="mb-3 h-11 w-full rounded-xl border border-[var(--border-ui)] bg-transparent px-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
            />
            <div className="grid max-h-[400px] grid-cols-2 gap-2 overflow-y-auto sm:grid-cols-3">
              {shown.map((locale) => (
                <button
                  key={locale.code}
                  type="button"
                  data-locale={locale.code}
                  aria-pressed={language === locale.code}
                  onClick={() => setLanguage(locale.code)}
                  className={cn(
                    "relative rounded-xl border p-3 text-left",
                    language === locale.code ? "border-[var(--primary)] bg-[var(--state-layer-primary)]" : "border-[var(--border-ui)] hover:bg-[var(--surface-state-hover)]",
                  )}
                >
                  <span className="block text-sm font-bold text-[var(--text-primary)]">{locale.nativeName}</span>
                  <span className="block text-xs text-[var(--text-tertiary)]">{locale.name}</span>
                  {language === locale.code ? <Check className="absolute right-2 top-2 h-4 w-4 text-[var(--primary)]" aria-hidden="true" /> : null}
                </button>
              ))}
            </div>
          </div>
        );
      }
      case 2:
        return (
          <div className="flex flex-col gap-4">
            {title("onboarding.step.account.title", "onboarding.step.account.subtitle")}
            {(
              [
                ["name", "onboarding.step.account.name", "text", "name"],
                ["email", "onboarding.step.account.email", "email", "email"],
                ["password", "onboarding.step.account.password", "password", "new-password"],
              ] as const
            ).map(([key, label, type, autoComplete]) => (
              <label key={key} className="flex flex-col gap-1.5 text-sm font-semibold text-[var(--text-primary)]">
                {t(label)}
                <input
                  type={type}
                  name={key}
                  autoComplete={autoComplete}
                  value={answers[key]}
                  onChange={(event) => update(key, event.target.value)}
                  className="h-11 rounded-xl border border-[var(--border-ui)] bg-transparent px-3 font-normal outline-none focus:border-[var(--primary)]"
                />
              </label>
            ))}
            <p data-password-hint="" className={cn("text-xs", passwordTooShort(answers.password) ? "text-red-600" : "text-[var(--text-tertiary)]")}>
              {t("onboarding.step.account.password_hint")}
            </p>
            <label className="flex items-start gap-2 text-sm text-[var(--text-secondary)]">
              <input type="checkbox" name="acceptTerms" checked={answers.acceptTerms} onChange={(event) => update("acceptTerms", event.target.checked)} className="mt-0.5" />
              <span>
                {t("onboarding.terms.prefix")}{" "}
                <Link href="/terms" onClick={(event) => event.stopPropagation()} className="font-semibold text-[var(--primary)] underline">
                  {t("onboarding.terms.link")}
                </Link>{" "}
                {t("onboarding.terms.and")}{" "}
                <Link href="/privacy" onClick={(event) => event.stopPropagation()} className="font-semibold text-[var(--primary)] underline">
                  {t("onboarding.privacy.link")}
                </Link>
              </span>
            </label>
            <label className="flex items-center gap-2 text-sm text-[var(--text-secondary)]">
              <input type="checkbox" name="newsletter" checked={answers.newsletter} onChange={(event) => update("newsletter", event.target.checked)} />
              {t("onboarding.newsletter.label")}
            </label>
          </div>
        );
      case 3:
        return (
          <div className="flex flex-col gap-3">
            {title("onboarding.step.experience.title", "onboarding.step.experience.subtitle")}
            {EXPERIENCES.map((value) =>
              choiceCard(
                answers.experience === value,
                () => update("experience", value),
                t(`onboarding.step.experience.${value}`),
                t(`onboarding.step.experience.${value}.desc`),
                value,
              ),
            )}
          </div>
        );
      case 4:
        return (
          <div className="flex flex-col gap-3">
            {title("onboarding.step.motivation.title", "onboarding.step.motivation.subtitle")}
            {MOTIVATIONS.map((value) =>
              choiceCard(
                answers.motivation === value,
                () => update("motivation", value),
                t(`onboarding.step.motivation.${value}.title`),
                t(`onboarding.step.motivation.${value}.desc`),
                value,
              ),
            )}
          </div>
        );
      case 5:
        return (
          <div>
            {title("onboarding.step.goal.title", "onboarding.step.goal.subtitle")}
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
      case 6:
        return (
          <div>
            {title("onboarding.step.genre.title", "onboarding.step.genre.subtitle")}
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
      case 7:
        return (
          <div className="flex flex-col gap-3">
            {title("onboarding.step.theme.title", "onboarding.step.theme.subtitle")}
            {THEMES.map((value) => {
              const Icon = THEME_ICON[value];
              return choiceCard(
                answers.theme === value,
                () => {
                  update("theme", value);
                  setTheme(value);
                },
                t(`onboarding.step.theme.${value}.title`),
                t(`onboarding.step.theme.${value}.desc`),
                value,
                <Icon className="h-5 w-5 text-[var(--text-secondary)]" aria-hidden="true" />,
              );
            })}
          </div>
        );
      case 8:
        return (
          <div>
            {title("onboarding.step.project.title", "onboarding.step.project.subtitle")}
            <input
              type="text"
              autoFocus
              name="projectName"
              value={answers.projectName}
              placeholder={t("onboarding.step.project.input")}
              aria-label={t("onboarding.step.project.input")}
              onChange={(event) => update("projectName", event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter") next();
              }}
              className="h-16 w-full rounded-2xl border border-[var(--border-ui)] bg-transparent px-4 text-center text-2xl font-bold text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
            />
          </div>
        );
      default:
        return error ? (
          <div role="alert" data-onboarding-error="" className="flex flex-col items-center gap-4 text-center">
            <span className="flex h-14 w-14 items-center justify-center rounded-full bg-red-500/10 text-red-600">
              <X className="h-7 w-7" aria-hidden="true" />
            </span>
            <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("onboarding.error.title")}</h1>
            <p className="text-sm text-[var(--text-secondary)]">{error}</p>
            <div className="flex gap-3">
              <button type="button" onClick={goBackFromError} className="h-11 rounded-full border border-[var(--border-ui)] px-5 text-sm font-bold text-[var(--text-primary)]">
                {t("onboarding.error.goBack")}
              </button>
              <button type="button" onClick={() => void signUp()} className="h-11 rounded-full bg-[var(--primary)] px-5 text-sm font-bold text-white">
                {t("onboarding.error.tryAgain")}
              </button>
            </div>
          </div>
        ) : (
          <div role="status" className="flex flex-col items-center gap-4 text-center">
            <LoaderCircle className="h-12 w-12 animate-spin text-[var(--primary)]" aria-hidden="true" />
            <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("onboarding.step.loading.title")}</h1>
            <p className="text-sm text-[var(--text-secondary)]">{t("onboarding.step.loading.subtitle")}</p>
          </div>
        );
    }
  };

  const enabled = canContinue(step, answers);

  return (
    <div data-onboarding-page="" className="flex min-h-[100dvh] w-full flex-col items-center px-4 py-8">
      <div className="w-full max-w-[640px]">
        {step <= ONBOARDING_STEPS ? (
          <div className="mb-8 flex items-center gap-3">
            <button
              type="button"
              aria-label={t("onboarding.back")}
              title={t("onboarding.back")}
              onClick={back}
              className={cn("flex h-9 w-9 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)]", step === 1 && "invisible")}
            >
              <ArrowLeft className="h-5 w-5 text-[var(--text-secondary)]" aria-hidden="true" />
            </button>
            <div className="h-2 flex-1 overflow-hidden rounded-full bg-[var(--surface-container)]">
              <motion.div className="h-full rounded-full bg-[var(--primary)]" animate={{ width: `${(step / ONBOARDING_STEPS) * 100}%` }} transition={{ duration: 0.5 }} />
            </div>
            <span data-step-counter="" className="text-sm font-bold text-[var(--text-secondary)]">
              {step}/{ONBOARDING_STEPS}
            </span>
          </div>
        ) : null}
        <AnimatePresence mode="wait" initial={false} custom={direction}>
          <motion.div
            key={step}
            data-step={step}
            custom={direction}
            initial={{ x: direction > 0 ? 60 : direction < 0 ? -60 : 0, opacity: 0 }}
            animate={{ x: 0, opacity: 1 }}
            exit={{ x: direction > 0 ? -60 : 60, opacity: 0 }}
            transition={{ x: { type: "spring", stiffness: 300, damping: 30 }, opacity: { duration: 0.2 } }}
          >
            {renderStep()}
          </motion.div>
        </AnimatePresence>
        {step <= ONBOARDING_STEPS ? (
          <div className="mt-8 flex justify-end">
            <button
              type="button"
              disabled={!enabled}
              onClick={next}
              className="inline-flex h-12 items-center gap-2 rounded-full bg-[var(--primary)] px-6 text-sm font-bold text-white disabled:cursor-not-allowed disabled:opacity-35"
            >
              {t("onboarding.next")}
              <ArrowRight className="h-4 w-4" aria-hidden="true" />
            </button>
          </div>
        ) : null}
      </div>
    </div>
  );
}
