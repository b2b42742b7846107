"use client";

import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";

export const STEP_LABELS = ["exp.section.format.label", "exp.section.options.label", "exp.section.review.label"] as const;

/** Three free steps; the words show from 640 px on. */
export function StepBar({ step, onStep }: { step: number; onStep: (step: number) => void }) {
  const { t } = useLanguage();
  return (
    <nav className="mb-6 flex items-center justify-center gap-2" aria-label={t("exp.title")}>
      {STEP_LABELS.map((key, index) => (
        <button
          key={key}
          type="button"
          data-step={index}
          aria-current={index === step ? "step" : undefined}
          onClick={() => onStep(index)}
          className={cn(
            "flex items-center gap-2 rounded-full px-3 py-1.5 text-[0.8rem] font-bold transition-colors",
            index === step ? "text-[var(--primary)]" : "text-[var(--text-tertiary)] hover:text-[var(--text-secondary)]",
          )}
        >
          <span
            className={cn(
              "flex h-6 w-6 items-center justify-center rounded-full border text-[0.72rem]",
              index === step ? "border-[var(--primary)] bg-[var(--primary)] text-white" : "border-[var(--border-ui)]",
            )}
          >
            {index + 1}
          </span>
          <span className="hidden sm:inline">{t(key)}</span>
        </button>
      ))}
    </nav>
  );
}
