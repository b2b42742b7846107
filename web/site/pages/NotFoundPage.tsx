"use client";

import Link from "next/link";
import { motion } from "motion/react";
import { ArrowLeft, Compass } from "lucide-react";

const WAVE = "M0 50 Q 150 0 300 50 T 600 50 T 900 50 T 1200 50 T 1500 50";

/** A dashed wavy line that slides in from one side and then swings without end. */
function Wave({ index, fromLeft }: { index: number; fromLeft: boolean }) {
  const n = index % 5;
  return (
    <motion.svg
      aria-hidden="true"
      className="absolute left-0 h-24 w-[150%]"
      style={{ top: `${8 + index * 9}%` }}
      viewBox="0 0 1500 100"
      preserveAspectRatio="none"
      initial={{ x: fromLeft ? "-100%" : "100%", opacity: 0 }}
      animate={{ x: fromLeft ? ["-10%", "-20%", "-10%"] : ["-30%", "-20%", "-30%"], opacity: 1 }}
      transition={{ x: { duration: (fromLeft ? 3 : 4) + n, repeat: Infinity, ease: "easeInOut" }, opacity: { duration: 1 } }}
    >
      <path d={WAVE} fill="none" stroke="rgb(16 185 129 / 0.2)" strokeWidth="2" strokeDasharray="8 10" />
    </motion.svg>
  );
}

/** The page for an address that matches nothing: dark whatever the theme, with a way back to the landing page. */
export function NotFoundPage() {
  return (
    <section data-not-found="" className="relative flex min-h-[100dvh] flex-1 items-center justify-center overflow-hidden bg-[#050507] px-6 text-white">
      {Array.from({ length: 10 }, (_, index) => (
        <Wave key={index} index={index} fromLeft={index < 5} />
      ))}
      <div aria-hidden="true" className="absolute left-1/2 top-1/2 -translate-x-1/2 -translate-y-1/2">
        <motion.div
          className="h-72 w-72 rounded-full bg-emerald-500/20 blur-3xl"
          animate={{ scale: [1, 1.5, 1] }}
          transition={{ duration: 4, repeat: Infinity, ease: "easeInOut" }}
        />
        <motion.div
          className="absolute left-1/2 top-1/2 h-2 w-2 rounded-full bg-emerald-400"
          animate={{ x: [0, 60, 0, -60, 0], y: [-60, 0, 60, 0, -60] }}
          transition={{ duration: 8, repeat: Infinity, ease: "linear" }}
        />
        {[0, 1.5].map((delay) => (
          <motion.div
            key={delay}
            className="absolute left-1/2 top-1/2 h-24 w-24 -translate-x-1/2 -translate-y-1/2 rounded-full border border-emerald-400/40"
            animate={{ scale: [1, 3], opacity: [0.6, 0] }}
            transition={{ duration: 3, delay, repeat: Infinity, ease: "easeOut" }}
          />
        ))}
      </div>
      <motion.div className="relative z-10 flex max-w-xl flex-col items-center text-center" initial={{ opacity: 0 }} animate={{ opacity: 1 }} transition={{ duration: 0.6 }}>
        <span className="mb-6 inline-flex items-center gap-2 rounded-full border border-emerald-400/30 bg-emerald-400/10 px-4 py-1.5 text-sm text-emerald-300">
          <Compass aria-hidden="true" className="h-4 w-4" />
          Uncharted Territory
        </span>
        <h1 className="text-8xl font-bold tracking-tight">404</h1>
        <p className="mt-4 text-2xl font-semibold">Lost in the void.</p>
        <p className="mt-4 text-neutral-400">
          The coordinates you entered don&apos;t exist in this universe. The entity you are looking for may have been deleted, moved, or never existed.
        </p>
        <Link href="/" className="mt-10 inline-flex items-center gap-2 rounded-full bg-emerald-500 px-6 py-3 font-semibold text-black hover:bg-emerald-400">
          <ArrowLeft aria-hidden="true" className="h-4 w-4" />
          Return to the known world
        </Link>
      </motion.div>
    </section>
  );
}
