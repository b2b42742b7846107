"use client";

import { AnimatePresence, motion } from "motion/react";
import { MousePointer2 } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";

export const ACTIVITY_KEYS = ["landing.collaborate.activity1", "landing.collaborate.activity2", "landing.collaborate.activity3"] as const;

const NAME_TAGS = [
  { caption: "is writing", colour: "bg-emerald-500", className: "left-[8%] top-[18%]" },
  { caption: "moving panel", colour: "bg-sky-500", className: "right-[10%] top-[40%]" },
  { caption: "editing details", colour: "bg-amber-500", className: "left-[30%] bottom-[12%]" },
];

/** A mock of a shared editing session: a page with a caret, a panel that moves, a detail card and other people's pointers. */
function SessionMock() {
  return (
    <div aria-hidden="true" className="relative mx-auto h-80 max-w-4xl overflow-hidden rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-xl">
      <div className="absolute left-[6%] top-[12%] w-[45%] space-y-3">
        {[100, 92, 96, 70, 88].map((width, index) => (
          <div key={index} className="h-2.5 rounded-full bg-[var(--surface-container-high)]" style={{ width: `${width}%` }} />
        ))}
        <motion.span
          className="inline-block h-4 w-0.5 bg-emerald-500"
          animate={{ x: [0, 120, 60, 180, 0], opacity: [1, 0, 1, 0, 1] }}
          transition={{ duration: 6, repeat: Infinity }}
        />
      </div>
      <motion.div
        className="absolute right-[8%] top-[14%] h-24 w-40 rounded-xl border-2 border-sky-400/60 bg-sky-400/10"
        animate={{ x: [0, -30, 0], y: [0, 20, 0] }}
        transition={{ duration: 5, repeat: Infinity, ease: "easeInOut" }}
      />
      <motion.div
        className="absolute bottom-[14%] right-[14%] h-20 w-56 rounded-xl border border-amber-400/50 bg-amber-400/10"
        animate={{ scale: [1, 1.04, 1] }}
        transition={{ duration: 2.5, repeat: Infinity }}
      />
      {NAME_TAGS.map((tag, index) => (
        <motion.span
          key={tag.caption}
          className={`absolute rounded-full px-3 py-1 text-xs font-medium text-white shadow ${tag.colour} ${tag.className}`}
          animate={{ y: [0, -8, 0] }}
          transition={{ duration: 3 + index, repeat: Infinity, ease: "easeInOut" }}
        >
          {tag.caption}
        </motion.span>
      ))}
      {[
        { colour: "text-sky-500", path: { x: [40, 260, 180, 40], y: [60, 120, 220, 60] } },
        { colour: "text-amber-500", path: { x: [520, 380, 600, 520], y: [200, 80, 140, 200] } },
      ].map((pointer, index) => (
        <motion.div key={index} className={`absolute left-0 top-0 ${pointer.colour}`} animate={pointer.path} transition={{ duration: 9 + index * 2, repeat: Infinity, ease: "easeInOut" }}>
          <MousePointer2 className="h-5 w-5 fill-current" />
        </motion.div>
      ))}
    </div>
  );
}

export function Collaboration({ activity }: { activity: number }) {
  const { t } = useLanguage();
  return (
    <>
      <div className="mx-auto max-w-3xl text-center">
        <p className="text-sm font-semibold uppercase tracking-wider text-[var(--primary)]">{t("landing.collaborate.kicker")}</p>
        <h2 className="mt-3 text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">Built for Teams.</h2>
        <p className="mt-6 text-lg text-[var(--text-secondary)]">{t("landing.collaborate.desc")}</p>
      </div>
      <div className="mt-12">
        <SessionMock />
      </div>
      <div className="mt-6 flex h-8 justify-center overflow-hidden">
        <AnimatePresence mode="wait" initial={false}>
          <motion.p
            key={activity}
            className="text-sm text-[var(--text-secondary)]"
            initial={{ opacity: 0, y: 20 }}
            animate={{ opacity: 1, y: 0 }}
            exit={{ opacity: 0, y: -20 }}
            transition={{ duration: 0.4 }}
          >
            {t(ACTIVITY_KEYS[activity])}
          </motion.p>
        </AnimatePresence>
      </div>
    </>
  );
}
