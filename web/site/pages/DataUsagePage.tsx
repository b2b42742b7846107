"use client";

import Link from "next/link";
import { ArrowLeft, BadgeCheck, BrainCircuit, Database, ShieldCheck, type LucideIcon } from "lucide-react";
import { dataUsageFor, type DataUsageIcon } from "@/content/legal";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { Button } from "@/web/foundation/ui/Button";

const ICONS: Record<DataUsageIcon, LucideIcon> = {
  database: Database,
  "circuit-brain": BrainCircuit,
  "shield-check": ShieldCheck,
  "badge-check": BadgeCheck,
};

/** How Tovik uses data and where it stands on AI: Spanish for the interface language "es", English otherwise. */
export function DataUsagePage() {
  const { language, t } = useLanguage();
  const text = dataUsageFor(language);
  return (
    <div className="mx-auto w-full max-w-5xl px-4 pt-28 pb-20 md:px-8 md:pt-32">
      <Button asChild variant="ghost" className="mb-8 gap-2 rounded-full text-[var(--text-secondary)]">
        <Link href="/">
          <ArrowLeft aria-hidden="true" className="h-4 w-4" />
          {t("common.back")}
        </Link>
      </Button>
      <h1 className="text-5xl font-bold tracking-tight text-[var(--text-primary)] md:text-7xl">{text.title}</h1>
      <p className="mt-6 max-w-3xl text-lg leading-8 text-[var(--text-secondary)]">{text.introduction}</p>
      <div className="mt-12 grid grid-cols-1 gap-6 md:grid-cols-2">
        {text.points.map((point) => {
          const Icon = ICONS[point.icon];
          return (
            <section key={point.title} className="rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-8">
              <span className="mb-5 inline-flex h-12 w-12 items-center justify-center rounded-2xl bg-[var(--primary-container)] text-[var(--primary)]">
                <Icon aria-hidden="true" className="h-6 w-6" />
              </span>
              <h2 className="mb-3 text-xl font-semibold text-[var(--text-primary)]">{point.title}</h2>
              <p className="leading-7 text-[var(--text-secondary)]">{point.text}</p>
            </section>
          );
        })}
      </div>
      <hr className="mt-16 mb-6 border-[var(--border-ui)]" />
      <p className="text-sm italic text-[var(--text-tertiary)]">{text.footnote}</p>
    </div>
  );
}
