"use client";

import { Moon, Sun } from "lucide-react";
import { motion } from "motion/react";
import { useEffect, useState } from "react";
import { cn } from "../ui/cn";
import { useThemeStore } from "./ThemeProvider";
import type { ResolvedTheme } from "./theme-choice";

const OPTIONS: readonly { mode: ResolvedTheme; label: string; Icon: typeof Sun }[] = [
  { mode: "light", label: "Light", Icon: Sun },
  { mode: "dark", label: "Dark", Icon: Moon },
];

/** Light/dark switch; a "system" choice shows whichever mode the system resolves to. */
export function ThemeToggle() {
  const { theme, resolvedTheme, setTheme } = useThemeStore();
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);

  // The stored choice is unknown while pre-rendering; an empty frame of the
  // same height avoids showing the wrong side active and a layout jump.
  if (!mounted) return <div className="h-[42px] w-full rounded-full" aria-hidden="true" />;

  const active: ResolvedTheme = theme === "system" ? (resolvedTheme ?? "light") : theme === "dark" ? "dark" : "light";

  return (
    <div className="grid h-[42px] w-full grid-cols-2 gap-1 rounded-full border border-[var(--border-ui)] bg-[var(--surface-container)] p-1">
      {OPTIONS.map(({ mode, label, Icon }) => (
        <button
          key={mode}
          type="button"
          aria-pressed={active === mode}
          onClick={() => setTheme(mode)}
          className="relative flex items-center justify-center gap-2 rounded-full text-sm font-medium text-[var(--text-primary)]"
        >
          {active === mode && (
            <motion.span
              layoutId="theme-active"
              transition={{ type: "spring", stiffness: 300, damping: 30 }}
              className="absolute inset-0 rounded-full bg-[var(--surface-container-low)] shadow-sm"
            />
          )}
          <Icon
            aria-hidden="true"
            className={cn("relative h-4 w-4", active === mode ? "text-[var(--primary)]" : "text-[var(--text-secondary)]")}
          />
          <span className="relative">{label}</span>
        </button>
      ))}
    </div>
  );
}
