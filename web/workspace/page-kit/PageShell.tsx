"use client";

import { motion } from "motion/react";
import type { ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { useCompact } from "./useCompact";

export interface PageShellProps {
  header?: ReactNode;
  children?: ReactNode;
  /** Pixels, or false for no limit. */
  maxWidth?: number | false;
  padded?: boolean;
  className?: string;
}

/** The frame of every workspace page: a fixed header over one scroll body. */
export function PageShell({ header, children, maxWidth = false, padded = true, className }: PageShellProps) {
  const compact = useCompact();
  return (
    <div data-page-shell="" className={cn("flex h-full min-h-0 w-full flex-col overflow-hidden bg-[var(--background-app)]", className)}>
      {header ? <div className="shrink-0">{header}</div> : null}
      <motion.div
        data-page-body=""
        data-compact={compact ? "true" : "false"}
        initial={{ opacity: 0, y: compact ? 12 : 0 }}
        animate={{ opacity: 1, y: 0 }}
        transition={{ duration: 0.35, ease: [0.16, 1, 0.3, 1] }}
        className={cn(
          "mx-auto min-h-0 w-full flex-1",
          padded ? "overflow-y-auto" : "overflow-hidden",
          padded && !compact && "px-8 py-6 md:px-10 md:py-8",
          padded &&
            compact &&
            "rounded-t-[32px] border-x border-t border-[var(--border-ui)] bg-[var(--background-surface)] p-5 pb-[112px] shadow-2xl",
        )}
        style={maxWidth ? { maxWidth } : undefined}
      >
        {children}
      </motion.div>
    </div>
  );
}
