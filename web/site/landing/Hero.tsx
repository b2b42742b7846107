"use client";

import Link from "next/link";
import { AnimatePresence, motion } from "motion/react";
import { BookOpen, Map, Sparkles, Users } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { SectionDoodles, SketchUnderline } from "./decorations";

export const HERO_WORD_KEYS = ["landing.hero.rotating1", "landing.hero.rotating2", "landing.hero.rotating3", "landing.hero.rotating4"] as const;

const FLOATING_CARDS = [
  { icon: BookOpen, className: "left-[4%] top-40 -rotate-6" },
  { icon: Users, className: "right-[6%] top-56 rotate-6" },
  { icon: Map, className: "left-[10%] bottom-24 rotate-3" },
  { icon: Sparkles, className: "right-[12%] bottom-32 -rotate-3" },
];

export function Hero({ wordIndex }: { wordIndex: number }) {
  const { t } = useLanguage();
  return (
    <section className="relative overflow-hidden px-4 pt-36 pb-16 text-center md:pt-44">
      <SectionDoodles variant="hero" />
      {FLOATING_CARDS.map(({ icon: Icon, className }, index) => (
        <div
          key={index}
          aria-hidden="true"
          className={`absolute hidden h-16 w-16 items-center justify-center rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)]/60 text-[var(--primary)] shadow-lg backdrop-blur lg:flex ${className}`}
        >
          <Icon className="h-7 w-7 opacity-70" />
        </div>
      ))}
      <div className="relative mx-auto max-w-4xl">
        <h1 className="text-5xl font-bold tracking-tight text-[var(--text-primary)] md:text-7xl">
          {t("landing.hero.titleStart")}{" "}
          <span className="relative inline-block font-serif italic font-normal">
            {t("landing.hero.titleFor")}
            <SketchUnderline />
          </span>
          <br />
          <span className="relative inline-flex h-[1.15em] overflow-hidden align-bottom">
            <AnimatePresence mode="wait" initial={false}>
              <motion.span
                key={wordIndex}
                data-hero-word=""
                className="bg-gradient-to-r from-[var(--primary)] to-emerald-400 bg-clip-text text-transparent"
                initial={{ opacity: 0, y: 30, filter: "blur(8px)" }}
                animate={{ opacity: 1, y: 0, filter: "blur(0px)" }}
                exit={{ opacity: 0, y: -30, filter: "blur(8px)" }}
                transition={{ duration: 0.45 }}
              >
                {`${t(HERO_WORD_KEYS[wordIndex])}.`}
              </motion.span>
            </AnimatePresence>
          </span>
        </h1>
        <p className="mx-auto mt-8 max-w-2xl text-lg text-[var(--text-secondary)] md:text-xl">{t("landing.hero.desc")}</p>
        <div className="mt-10 flex flex-col items-center justify-center gap-3 sm:flex-row">
          <Link
            id="open-dashboard"
            href="/login"
            className="inline-flex h-12 items-center rounded-full bg-[var(--primary)] px-7 font-semibold text-[var(--on-primary)] shadow-md hover:opacity-90"
          >
            {t("landing.hero.cta")}
          </Link>
          <Link
            href="/download"
            className="inline-flex h-12 items-center rounded-full border border-[var(--border-strong)] bg-[var(--background-surface)] px-7 font-semibold text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
          >
            Download App
          </Link>
          <Link href="/docs" className="inline-flex h-12 items-center px-4 font-semibold text-[var(--primary)] hover:underline">
            {t("landing.hero.cta.secondary")}
          </Link>
        </div>
      </div>
      <motion.div
        className="relative mx-auto mt-16 max-w-6xl"
        initial={{ opacity: 0, y: 100 }}
        animate={{ opacity: 1, y: 0 }}
        transition={{ duration: 1.2, delay: 0.3, ease: "easeOut" }}
      >
        <img
          src="/dashboard.png"
          alt="Tovik Dashboard"
          width={2880}
          height={1800}
          className="h-auto w-full rounded-2xl border border-[var(--border-ui)] shadow-2xl"
        />
      </motion.div>
    </section>
  );
}
