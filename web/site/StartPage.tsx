"use client";

import Link from "next/link";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { ThemeToggle } from "@/web/foundation/theme/ThemeToggle";

// Placeholder for the landing page until the public site is built. The link
// to the workspace keeps its id: the desktop host's tests click it.
export function StartPage() {
  const { t } = useLanguage();
  return (
    <section id="tovik-start" className="flex flex-1 flex-col items-center justify-center gap-4 p-8 text-center">
      <h1 className="text-3xl font-semibold text-[var(--text-primary)]">{t("app.name")}</h1>
      <p className="text-[var(--text-secondary)]">{t("app.description")}</p>
      <div className="flex gap-3">
        <Link
          href="/dashboard"
          id="open-dashboard"
          className="rounded-full bg-[var(--primary)] px-5 py-2 text-sm font-semibold text-[var(--on-primary)]"
        >
          {t("landing.hero.cta")}
        </Link>
        <Link href="/docs" className="rounded-full px-5 py-2 text-sm font-semibold text-[var(--primary)]">
          {t("landing.hero.cta.secondary")}
        </Link>
      </div>
      <div className="w-56">
        <ThemeToggle />
      </div>
    </section>
  );
}
