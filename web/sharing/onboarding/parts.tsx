"use client";

import { Check } from "lucide-react";
import type { ReactNode } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import type { OnboardingAnswers } from "./model";

/** What every step receives: the answers so far and the way to change one. */
export interface StepProps {
  answers: OnboardingAnswers;
  update: <K extends keyof OnboardingAnswers>(key: K, value: OnboardingAnswers[K]) => void;
}

export const FIELD_CLASSES = "rounded-xl border border-[var(--border-ui)] bg-transparent outline-none focus:border-[var(--primary)]";

/** A step's heading and the line under it, both from the table. */
export function StepTitle({ title, subtitle }: { title: string; subtitle: string }) {
  const { t } = useLanguage();
  return (
    <div className="mb-6 text-center">
      <h1 className="text-2xl font-black text-[var(--text-primary)] sm:text-3xl">{t(title)}</h1>
      <p className="mt-2 text-sm text-[var(--text-secondary)]">{t(subtitle)}</p>
    </div>
  );
}

export interface ChoiceCardProps {
  value: string;
  selected: boolean;
  heading: string;
  description: string;
  icon?: ReactNode;
  onChoose: () => void;
}

/** One answer of a step that offers a few cards; the chosen one carries a check mark. */
export function ChoiceCard({ value, selected, heading, description, icon, onChoose }: ChoiceCardProps) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      data-choice={value}
      onClick={onChoose}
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
}
