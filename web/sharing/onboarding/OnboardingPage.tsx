"use client";

import { ArrowLeft, ArrowRight } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useRouter } from "next/navigation";
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { bootstrapWorkspaceForCurrentUser } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useAppTheme } from "@/web/foundation/theme/useAppTheme";
import { cn } from "@/web/foundation/ui/cn";
import { ExperienceStep, GenreStep, GoalStep, MotivationStep, ProjectStep, ThemeStep } from "./ChoiceSteps";
import { canContinue, INITIAL_ANSWERS, ONBOARDING_STEPS, type OnboardingAnswers } from "./model";
import type { StepProps } from "./parts";
import { AccountStep, LanguageStep } from "./ProfileSteps";
import { createSignUpFlow } from "./sign-up-flow";
import { WorkingStep } from "./WorkingStep";

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage refused: the value is also in the account's metadata.
  }
}

/** Sends a visitor who is (or becomes) signed in on to the dashboard. */
function useSignedInLeavesForDashboard() {
  const router = useRouter();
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
}

/**
 * The sign-up flow of the wizard, one for the page's lifetime: it remembers
 * that the account exists, so "Try Again" after a failed preparation does
 * not sign up twice. Answers the failure to show, or null.
 */
function useSignUp() {
  const router = useRouter();
  const routerRef = useRef(router);
  routerRef.current = router;
  const runningRef = useRef(false);
  const [flow] = useState(() =>
    createSignUpFlow({
      getClient: getSupabase,
      bootstrap: async (options) => {
        const result = await bootstrapWorkspaceForCurrentUser(options);
        if (!result) throw new Error("The new account is not signed in.");
        return result.project.id;
      },
      store,
      navigate: (path) => routerRef.current.replace(path),
      log: (message, error) => console.error(message, error),
    }),
  );
  return useCallback(
    async (input: Parameters<typeof flow.run>[0]): Promise<string | null> => {
      if (runningRef.current) return null;
      runningRef.current = true;
      try {
        return await flow.run(input);
      } finally {
        runningRef.current = false;
      }
    },
    [flow],
  );
}

/** The eight-step sign-up wizard and its last, working step. */
export function OnboardingPage() {
  const { t, language } = useLanguage();
  const { setTheme } = useAppTheme();
  const [answers, setAnswers] = useState<OnboardingAnswers>(INITIAL_ANSWERS);
  const [step, setStep] = useState(1);
  const [direction, setDirection] = useState(0);
  const [languageSearch, setLanguageSearch] = useState("");
  const [error, setError] = useState<string | null>(null);
  const runSignUp = useSignUp();
  useSignedInLeavesForDashboard();

  const update: StepProps["update"] = (key, value) => setAnswers((current) => ({ ...current, [key]: value }));

  useEffect(() => {
    if (answers.theme === "system") setTheme("system");
    // Applying the theme must not depend on the setter's identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [answers.theme]);

  const signUp = async () => {
    setError(null);
    const failure = await runSignUp({ answers, language, chapterTitle: t("workspace.defaultChapterTitle") });
    if (failure) setError(failure);
  };

  const move = (to: number) => {
    setDirection(to > step ? 1 : -1);
    setStep(to);
  };

  const next = () => {
    if (!canContinue(step, answers)) return;
    move(step + 1);
    if (step === ONBOARDING_STEPS) void signUp();
  };

  const back = () => {
    if (step <= 1) return;
    setError(null);
    move(step - 1);
  };

  const props: StepProps = { answers, update };
  const steps: Record<number, ReactNode> = {
    1: <LanguageStep search={languageSearch} onSearch={setLanguageSearch} />,
    2: <AccountStep {...props} />,
    3: <ExperienceStep {...props} />,
    4: <MotivationStep {...props} />,
    5: <GoalStep {...props} />,
    6: <GenreStep {...props} />,
    7: <ThemeStep {...props} />,
    8: <ProjectStep {...props} onSubmit={next} />,
  };
  const asking = step <= ONBOARDING_STEPS;

  return (
    <div data-onboarding-page="" className="flex min-h-[100dvh] w-full flex-col items-center px-4 py-8">
      <div className="w-full max-w-[640px]">
        {asking ? <Progress step={step} onBack={back} /> : null}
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
            {asking ? (
              steps[step]
            ) : (
              <WorkingStep
                error={error}
                onTryAgain={() => void signUp()}
                onGoBack={() => {
                  setError(null);
                  move(ONBOARDING_STEPS);
                }}
              />
            )}
          </motion.div>
        </AnimatePresence>
        {asking ? (
          <div className="mt-8 flex justify-end">
            <button
              type="button"
              disabled={!canContinue(step, answers)}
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

/** The back arrow (invisible on the first step), the progress bar and "n/8". */
function Progress({ step, onBack }: { step: number; onBack: () => void }) {
  const { t } = useLanguage();
  return (
    <div className="mb-8 flex items-center gap-3">
      <button
        type="button"
        aria-label={t("onboarding.back")}
        title={t("onboarding.back")}
        onClick={onBack}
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
  );
}
