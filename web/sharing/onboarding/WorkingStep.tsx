"use client";

import { LoaderCircle, X } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";

export interface WorkingStepProps {
  /** The failure of the last attempt; none while the account is being made. */
  error: string | null;
  onGoBack: () => void;
  onTryAgain: () => void;
}

/** The last step: a spinner while the account and its workspace are made, or what went wrong. */
export function WorkingStep({ error, onGoBack, onTryAgain }: WorkingStepProps) {
  const { t } = useLanguage();
  if (!error) {
    return (
      <div role="status" className="flex flex-col items-center gap-4 text-center">
        <LoaderCircle className="h-12 w-12 animate-spin text-[var(--primary)]" aria-hidden="true" />
        <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("onboarding.step.loading.title")}</h1>
        <p className="text-sm text-[var(--text-secondary)]">{t("onboarding.step.loading.subtitle")}</p>
      </div>
    );
  }
  return (
    <div role="alert" data-onboarding-error="" className="flex flex-col items-center gap-4 text-center">
      <span className="flex h-14 w-14 items-center justify-center rounded-full bg-red-500/10 text-red-600">
        <X className="h-7 w-7" aria-hidden="true" />
      </span>
      <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("onboarding.error.title")}</h1>
      <p className="text-sm text-[var(--text-secondary)]">{error}</p>
      <div className="flex gap-3">
        <button type="button" onClick={onGoBack} className="h-11 rounded-full border border-[var(--border-ui)] px-5 text-sm font-bold text-[var(--text-primary)]">
          {t("onboarding.error.goBack")}
        </button>
        <button type="button" onClick={onTryAgain} className="h-11 rounded-full bg-[var(--primary)] px-5 text-sm font-bold text-white">
          {t("onboarding.error.tryAgain")}
        </button>
      </div>
    </div>
  );
}
