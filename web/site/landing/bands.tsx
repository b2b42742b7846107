"use client";

import Link from "next/link";
import { motion } from "motion/react";
import { Check, Globe, Monitor, Smartphone } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { SectionDoodles } from "./decorations";

const FIGURES = [1, 2, 3, 4].map((n) => ({ value: `landing.stats.s${n}.value`, label: `landing.stats.s${n}.label` }));

export function Figures() {
  const { t } = useLanguage();
  return (
    <div className="mx-auto grid max-w-5xl grid-cols-2 gap-8 md:grid-cols-4">
      {FIGURES.map((figure, index) => (
        <motion.div
          key={figure.value}
          className="text-center"
          initial={{ opacity: 0, y: 20 }}
          whileInView={{ opacity: 1, y: 0 }}
          viewport={{ once: true }}
          transition={{ delay: 0.1 * index, duration: 0.5 }}
        >
          <p className="text-4xl font-bold text-[var(--text-primary)] md:text-5xl">{t(figure.value)}</p>
          <p className="mt-2 text-sm text-[var(--text-secondary)]">{t(figure.label)}</p>
        </motion.div>
      ))}
    </div>
  );
}

const PRICING_FEATURES = [1, 2, 3, 4, 5].map((n) => `landing.pricing.feature${n}`);

export function Pricing() {
  const { t } = useLanguage();
  return (
    <div className="relative">
      <SectionDoodles variant="bento" />
      <div className="mx-auto max-w-3xl text-center">
        <h2 className="text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">{t("landing.pricing.title")}</h2>
        <p className="mt-6 text-lg text-[var(--text-secondary)]">{t("landing.pricing.desc")}</p>
      </div>
      <div className="relative mx-auto mt-12 max-w-md rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 shadow-xl">
        <p className="text-sm font-semibold uppercase tracking-wider text-[var(--primary)]">Free Forever</p>
        <p className="mt-4 text-6xl font-bold text-[var(--text-primary)]">$0</p>
        <p className="mt-4 text-[var(--text-secondary)]">No credit card required. Everything you need to start building your universe.</p>
        <Link href="/login" className="mt-8 flex h-12 items-center justify-center rounded-full bg-[var(--primary)] font-semibold text-[var(--on-primary)] hover:opacity-90">
          {t("landing.pricing.cta")}
        </Link>
        <ul className="mt-8 space-y-3">
          {PRICING_FEATURES.map((key) => (
            <li key={key} className="flex items-center gap-3 text-[var(--text-primary)]">
              <Check aria-hidden="true" className="h-5 w-5 text-[var(--primary)]" />
              {t(key)}
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}

const PLATFORMS = [
  { id: "web", icon: Globe, download: true },
  { id: "desktop", icon: Monitor, download: true },
  { id: "mobile", icon: Smartphone, download: false },
];

export function Platforms() {
  const { t } = useLanguage();
  return (
    <>
      <div className="mx-auto max-w-3xl text-center">
        <h2 className="text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">{t("landing.platforms.title")}</h2>
        <p className="mt-6 text-lg text-[var(--text-secondary)]">{t("landing.platforms.desc")}</p>
      </div>
      <div className="mx-auto mt-12 grid max-w-5xl grid-cols-1 gap-6 md:grid-cols-3">
        {PLATFORMS.map(({ id, icon: Icon, download }) => (
          <div key={id} className="flex flex-col rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-8">
            <Icon aria-hidden="true" className="h-8 w-8 text-[var(--primary)]" />
            <h3 className="mt-4 text-xl font-semibold text-[var(--text-primary)]">{t(`landing.platforms.${id}.title`)}</h3>
            <p className="mt-2 flex-1 text-[var(--text-secondary)]">{t(`landing.platforms.${id}.desc`)}</p>
            {download ? (
              <Link href="/download" className="mt-6 inline-flex h-10 w-fit items-center rounded-full bg-[var(--primary)] px-5 text-sm font-semibold text-[var(--on-primary)] hover:opacity-90">
                Download App
              </Link>
            ) : (
              <span className="mt-6 inline-flex h-10 w-fit items-center rounded-full border border-[var(--border-ui)] px-5 text-sm text-[var(--text-tertiary)]">
                Coming soon
              </span>
            )}
          </div>
        ))}
      </div>
    </>
  );
}

export function Footer() {
  const { t } = useLanguage();
  const column = (title: string, links: [string, string][]) => (
    <div>
      <h3 className="mb-4 text-sm font-semibold text-[var(--text-primary)]">{title}</h3>
      <ul className="space-y-2">
        {links.map(([label, href]) => (
          <li key={href}>
            <Link href={href} className="text-sm text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
              {label}
            </Link>
          </li>
        ))}
      </ul>
    </div>
  );
  return (
    <footer className="relative border-t border-[var(--border-ui)] px-4 pt-16 pb-10 md:px-8">
      <SectionDoodles variant="cta" />
      <div className="relative mx-auto grid max-w-6xl grid-cols-1 gap-10 md:grid-cols-[2fr_1fr_1fr]">
        <div>
          <div className="flex items-center gap-3">
            {/* The logo is decorative next to the product name. */}
            <img src="/tovik.png" alt="" width={32} height={32} className="h-8 w-8" />
            <span className="text-lg font-semibold text-[var(--text-primary)]">Tovik</span>
          </div>
          <p className="mt-4 max-w-sm text-sm text-[var(--text-secondary)]">{t("landing.footer.desc")}</p>
        </div>
        {column(t("landing.footer.product"), [
          [t("landing.footer.features"), "/login"],
          [t("landing.footer.docs"), "/docs"],
          [t("landing.footer.blog"), "/blog"],
        ])}
        {column(t("landing.footer.legal"), [
          ["Privacy Policy", "/privacy"],
          ["Terms of Service", "/terms"],
          ["Data Usage & AI", "/data-usage"],
        ])}
      </div>
      <div className="relative mx-auto mt-12 flex max-w-6xl flex-col justify-between gap-2 border-t border-[var(--border-ui)] pt-6 text-xs text-[var(--text-tertiary)] md:flex-row">
        <span>{t("landing.footer.rights")}</span>
        <span>{t("landing.footer.productBy")}</span>
      </div>
    </footer>
  );
}
