"use client";

import Link from "next/link";
import { usePathname } from "next/navigation";
import type { ReactNode } from "react";
import { docsArticles } from "@/content/docs";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";

/** Address of an article in the interface language (not the language of the page's address). */
export function docsHref(slug: string, language: string): string {
  return language === "en" ? `/docs/${slug}` : `/${language}/docs/${slug}`;
}

/** The documentation frame: a sticky list of every article beside the page. */
export function DocsLayout({ children }: { children: ReactNode }) {
  const { language } = useLanguage();
  const pathname = usePathname() ?? "";
  const onIndex = pathname === "/docs" || pathname === `/${language}/docs`;
  return (
    <div className="mx-auto flex w-full max-w-[80rem] gap-10 px-4 pt-24 pb-16 md:pt-32 md:px-8">
      <aside className="hidden w-64 shrink-0 md:block">
        <nav className="sticky top-28" aria-label={language === "es" ? "Documentación" : "Documentation"}>
          <h2 className="mb-4 text-xs font-semibold uppercase tracking-wider text-[var(--text-tertiary)]">
            {language === "es" ? "Documentación" : "Documentation"}
          </h2>
          <ul className="flex flex-col gap-0.5">
            {docsArticles.map((article) => {
              const href = docsHref(article.slug, language);
              const active = href === pathname || (onIndex && article.slug === "introduction");
              return (
                <li key={article.slug}>
                  <Link
                    href={href}
                    aria-current={active ? "page" : undefined}
                    className={cn(
                      "block rounded-lg px-3 py-1.5 text-sm transition-colors",
                      active
                        ? "bg-[var(--state-layer-primary)] font-semibold text-[var(--primary)]"
                        : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] hover:text-[var(--text-primary)]",
                    )}
                  >
                    {language === "es" ? article.title.es : article.title.en}
                  </Link>
                </li>
              );
            })}
          </ul>
        </nav>
      </aside>
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}
