"use client";

import { AnimatePresence, motion } from "motion/react";

/** The red banner over an open entry: the workspace's load error, else the page's own. */
export function ErrorBanner({ message }: { message: string | null }) {
  return (
    <AnimatePresence initial={false}>
      {message ? (
        <motion.div
          key="error"
          role="alert"
          data-error-banner=""
          initial={{ opacity: 0, y: -6 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: -6 }}
          transition={{ duration: 0.18 }}
          className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400"
        >
          {message}
        </motion.div>
      ) : null}
    </AnimatePresence>
  );
}
