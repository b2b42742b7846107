"use client";

import { Search } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { ReactNode, Ref } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { iconButtonTitle, saveStatusText, type SaveState, type SaveStatusLabels } from "./labels";
import { RingSpinner } from "./Spinner";

export interface PageSectionProps {
  title?: ReactNode;
  icon?: ReactNode;
  action?: ReactNode;
  children?: ReactNode;
  className?: string;
  bodyClassName?: string;
  noPadding?: boolean;
}

export function PageSection({ title, icon, action, children, className, bodyClassName, noPadding = false }: PageSectionProps) {
  return (
    <section
      className={cn(
        "overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-sm transition-shadow hover:shadow-md",
        className,
      )}
    >
      {title || action ? (
        <div className="flex items-center justify-between gap-3 border-b border-[var(--border-ui)] bg-[var(--surface-container)]/30 px-5 py-3.5">
          <div className="flex min-w-0 items-center gap-2">
            {icon ? <span className="text-[var(--text-tertiary)] [&_svg]:h-3.5 [&_svg]:w-3.5">{icon}</span> : null}
            {title ? <h2 className="truncate text-[0.68rem] font-black uppercase tracking-[0.12em] text-[var(--text-secondary)]">{title}</h2> : null}
          </div>
          {action ? <div className="shrink-0">{action}</div> : null}
        </div>
      ) : null}
      <div className={cn(!noPadding && "p-6 md:p-8", bodyClassName)}>{children}</div>
    </section>
  );
}

export type PageButtonVariant = "default" | "primary" | "outline" | "ghost" | "danger";
export type PageControlSize = "sm" | "md" | "lg";

const BUTTON_SIZES: Record<PageControlSize, string> = {
  sm: "h-8 px-4 text-[0.74rem] gap-2 [&_svg]:h-[13px] [&_svg]:w-[13px]",
  md: "h-[38px] px-5 text-[0.82rem] gap-2 [&_svg]:h-[15px] [&_svg]:w-[15px]",
  lg: "h-11 px-6 text-[0.88rem] gap-2.5 [&_svg]:h-[17px] [&_svg]:w-[17px]",
};

const BUTTON_VARIANTS: Record<PageButtonVariant, string> = {
  default: "border border-[var(--border-ui)] bg-[var(--background-surface)] text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]",
  primary: "bg-[var(--primary)] text-white hover:opacity-90",
  outline: "border border-[var(--border-ui)] bg-transparent text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]",
  ghost: "bg-transparent text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
  danger: "bg-red-500/10 text-red-700 hover:bg-red-500/20 dark:text-red-400",
};

export interface PageButtonProps {
  children?: ReactNode;
  onClick?: () => void;
  disabled?: boolean;
  variant?: PageButtonVariant;
  size?: PageControlSize;
  icon?: ReactNode;
  className?: string;
  type?: "button" | "submit" | "reset";
}

export function PageButton({ children, onClick, disabled, variant = "default", size = "md", icon, className, type = "button" }: PageButtonProps) {
  return (
    <button
      type={type}
      onClick={onClick}
      disabled={disabled}
      className={cn(
        "inline-flex shrink-0 items-center justify-center rounded-full font-extrabold transition active:scale-[0.96] disabled:cursor-not-allowed disabled:opacity-35 disabled:active:scale-100",
        BUTTON_SIZES[size],
        BUTTON_VARIANTS[variant],
        className,
      )}
    >
      {icon}
      {children}
    </button>
  );
}

export type PageIconButtonVariant = "default" | "primary" | "danger" | "ghost";

const ICON_SIZES: Record<PageControlSize, string> = {
  sm: "h-8 w-8 [&_svg]:h-4 [&_svg]:w-4",
  md: "h-9 w-9 [&_svg]:h-[17px] [&_svg]:w-[17px]",
  lg: "h-10 w-10 [&_svg]:h-5 [&_svg]:w-5",
};

export interface PageIconButtonProps {
  icon: ReactNode;
  onClick?: () => void;
  active?: boolean;
  disabled?: boolean;
  tooltip?: string;
  shortcut?: string;
  variant?: PageIconButtonVariant;
  size?: PageControlSize;
  className?: string;
}

export function PageIconButton({ icon, onClick, active, disabled, tooltip, shortcut, variant = "default", size = "md", className }: PageIconButtonProps) {
  const title = iconButtonTitle(tooltip, shortcut);
  const look: Record<PageIconButtonVariant, string> = {
    default: active ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
    primary: "bg-[var(--primary)] text-white hover:opacity-90",
    danger: "text-red-600 hover:bg-red-500/10",
    ghost: "text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)]",
  };
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active === undefined ? undefined : active}
      onClick={onClick}
      disabled={disabled}
      className={cn(
        "inline-flex shrink-0 items-center justify-center rounded-full transition active:scale-[0.93] disabled:cursor-not-allowed disabled:opacity-35",
        ICON_SIZES[size],
        look[variant],
        className,
      )}
    >
      {icon}
    </button>
  );
}

const PILL_LOOK: Record<SaveState, { pill: string; dot: string; pulse: boolean }> = {
  saving: { pill: "bg-gray-500/[0.08] text-gray-500", dot: "h-2 w-2 bg-gray-500", pulse: true },
  saved: { pill: "bg-[var(--state-layer-primary)] text-[var(--primary)]", dot: "h-2 w-2 bg-[var(--primary)]", pulse: true },
  error: { pill: "bg-red-500/[0.08] text-red-600", dot: "h-2 w-2 bg-red-600", pulse: false },
  idle: { pill: "bg-[var(--surface-container)] text-[var(--text-tertiary)]", dot: "h-1.5 w-1.5 bg-[var(--text-tertiary)] opacity-60", pulse: false },
};

export function SaveStatusPill({ state, label }: { state: SaveState; label?: SaveStatusLabels }) {
  const text = saveStatusText(state, label);
  const look = text === null ? null : PILL_LOOK[state];
  return (
    <AnimatePresence mode="wait" initial={false}>
      {text !== null && look ? (
        <motion.span
          key={state}
          data-save-state={state}
          initial={{ opacity: 0, scale: 0.95 }}
          animate={{ opacity: 1, scale: 1 }}
          exit={{ opacity: 0, scale: 0.95 }}
          transition={{ duration: 0.16 }}
          className={cn("inline-flex items-center gap-2 rounded-full px-3 py-1 text-[0.66rem] font-extrabold uppercase tracking-[0.12em]", look.pill)}
        >
          <span className="relative flex items-center justify-center">
            {look.pulse ? <span className={cn("absolute animate-ping rounded-full opacity-60", look.dot)} /> : null}
            <span className={cn("relative rounded-full", look.dot)} />
          </span>
          {text}
        </motion.span>
      ) : null}
    </AnimatePresence>
  );
}

export function LoadingState({ title = "Loading workspace", description = "Pulling the latest project data." }: { title?: string; description?: string }) {
  return (
    <div role="status" className="flex h-full min-h-[200px] w-full flex-col items-center justify-center gap-3 p-8 text-center">
      <RingSpinner size={40} />
      <p className="text-[0.95rem] font-bold text-[var(--text-primary)]">{title}</p>
      <p className="max-w-[320px] text-[0.8rem] text-[var(--text-tertiary)]">{description}</p>
    </div>
  );
}

export interface SearchFieldProps {
  value: string;
  onChange: (text: string) => void;
  placeholder?: string;
  shortcutHint?: string;
  inputRef?: Ref<HTMLInputElement>;
  className?: string;
}

export function SearchField({ value, onChange, placeholder = "Search…", shortcutHint, inputRef, className }: SearchFieldProps) {
  return (
    <div className={cn("relative w-full", className)}>
      <Search className="pointer-events-none absolute left-4 top-1/2 h-4 w-4 -translate-y-1/2 text-[var(--text-tertiary)]" aria-hidden="true" />
      <input
        ref={inputRef}
        type="text"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        onChange={(event) => onChange(event.target.value)}
        className="h-10 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] pl-11 pr-12 text-[0.82rem] font-bold text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)] focus:border-[var(--primary)]/60 focus:shadow-[var(--focus-ring)]"
      />
      {shortcutHint ? (
        <kbd className="pointer-events-none absolute right-3 top-1/2 hidden -translate-y-1/2 rounded-md border border-[var(--border-ui)] px-1.5 py-0.5 text-[0.66rem] font-bold text-[var(--text-tertiary)] sm:inline-block">
          {shortcutHint}
        </kbd>
      ) : null}
    </div>
  );
}

export interface EmptyStateProps {
  icon?: ReactNode;
  title?: ReactNode;
  description?: ReactNode;
  action?: ReactNode;
  className?: string;
}

export function EmptyState({ icon, title, description, action, className }: EmptyStateProps) {
  return (
    <div
      className={cn(
        "flex flex-col items-center justify-center gap-3 rounded-[24px] border border-dashed border-[var(--border-ui)] bg-[var(--background-surface)]/50 px-6 py-16 text-center",
        className,
      )}
    >
      {icon ? (
        <span className="flex h-12 w-12 items-center justify-center rounded-2xl border border-[var(--border-ui)] text-[var(--text-secondary)] [&_svg]:h-5 [&_svg]:w-5">{icon}</span>
      ) : null}
      {title ? <p className="text-[0.95rem] font-bold text-[var(--text-primary)]">{title}</p> : null}
      {description ? <p className="max-w-[384px] text-[0.82rem] text-[var(--text-tertiary)]">{description}</p> : null}
      {action}
    </div>
  );
}
