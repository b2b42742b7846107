"use client";

import { Check } from "lucide-react";
import Link from "next/link";
import { LOCALES } from "@/i18n/locales";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { filterLocales, passwordTooShort } from "./model";
import { FIELD_CLASSES, StepTitle, type StepProps } from "./parts";

/** Step 1: the interface language, chosen from a searchable grid; it applies at once. */
export function LanguageStep({ search, onSearch }: { search: string; onSearch: (text: string) => void }) {
  const { language, setLanguage } = useLanguage();
  return (
    <div>
      <StepTitle title="onboarding.step.language.title" subtitle="onboarding.step.language.subtitle" />
      <input
        type="text"
        value={search}
        placeholder="Search languages..."
        aria-label="Search languages..."
        onChange={(event) => onSearch(event.target.value)}
        className={cn(FIELD_CLASSES, "mb-3 h-11 w-full px-3 text-sm text-[var(--text-primary)]")}
      />
      <div className="grid max-h-[400px] grid-cols-2 gap-2 overflow-y-auto sm:grid-cols-3">
        {filterLocales(LOCALES, search).map((locale) => {
          const current = language === locale.code;
          return (
            <button
              key={locale.code}
              type="button"
              data-locale={locale.code}
              aria-pressed={current}
              onClick={() => setLanguage(locale.code)}
              className={cn(
                "relative rounded-xl border p-3 text-left",
                current ? "border-[var(--primary)] bg-[var(--state-layer-primary)]" : "border-[var(--border-ui)] hover:bg-[var(--surface-state-hover)]",
              )}
            >
              <span className="block text-sm font-bold text-[var(--text-primary)]">{locale.nativeName}</span>
              <span className="block text-xs text-[var(--text-tertiary)]">{locale.name}</span>
              {current ? <Check className="absolute right-2 top-2 h-4 w-4 text-[var(--primary)]" aria-hidden="true" /> : null}
            </button>
          );
        })}
      </div>
    </div>
  );
}

const ACCOUNT_FIELDS = [
  ["name", "onboarding.step.account.name", "text", "name"],
  ["email", "onboarding.step.account.email", "email", "email"],
  ["password", "onboarding.step.account.password", "password", "new-password"],
] as const;

/** Step 2: name, address, password, the terms and the newsletter. */
export function AccountStep({ answers, update }: StepProps) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-4">
      <StepTitle title="onboarding.step.account.title" subtitle="onboarding.step.account.subtitle" />
      {ACCOUNT_FIELDS.map(([key, label, type, autoComplete]) => (
        <label key={key} className="flex flex-col gap-1.5 text-sm font-semibold text-[var(--text-primary)]">
          {t(label)}
          <input
            type={type}
            name={key}
            autoComplete={autoComplete}
            value={answers[key]}
            onChange={(event) => update(key, event.target.value)}
            className={cn(FIELD_CLASSES, "h-11 px-3 font-normal")}
          />
        </label>
      ))}
      <p data-password-hint="" className={cn("text-xs", passwordTooShort(answers.password) ? "text-red-600" : "text-[var(--text-tertiary)]")}>
        {t("onboarding.step.account.password_hint")}
      </p>
      <label className="flex items-start gap-2 text-sm text-[var(--text-secondary)]">
        <input type="checkbox" name="acceptTerms" checked={answers.acceptTerms} onChange={(event) => update("acceptTerms", event.target.checked)} className="mt-0.5" />
        <span>
          {t("onboarding.terms.prefix")} <LegalLink href="/terms" label={t("onboarding.terms.link")} /> {t("onboarding.terms.and")}{" "}
          <LegalLink href="/privacy" label={t("onboarding.privacy.link")} />
        </span>
      </label>
      <label className="flex items-center gap-2 text-sm text-[var(--text-secondary)]">
        <input type="checkbox" name="newsletter" checked={answers.newsletter} onChange={(event) => update("newsletter", event.target.checked)} />
        {t("onboarding.newsletter.label")}
      </label>
    </div>
  );
}

/** A link inside the terms box's label that opens the page without ticking the box. */
function LegalLink({ href, label }: { href: string; label: string }) {
  return (
    <Link href={href} onClick={(event) => event.stopPropagation()} className="font-semibold text-[var(--primary)] underline">
      {label}
    </Link>
  );
}
