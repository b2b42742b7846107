"use client";

import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { SHARE_ROLES, type ShareRole } from "./sharing-model";

/** A pill-shaped switch; it reports clicks, its position comes from the stored row. */
export function Switch({ on, disabled, label, onToggle }: { on: boolean; disabled: boolean; label: string; onToggle: () => void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      disabled={disabled}
      onClick={onToggle}
      className={cn(
        "relative inline-flex h-6 w-11 shrink-0 items-center rounded-full transition-colors disabled:cursor-not-allowed disabled:opacity-50",
        on ? "bg-[var(--primary)]" : "bg-[var(--border-ui)]",
      )}
    >
      <span className={cn("inline-block h-5 w-5 rounded-full bg-white shadow transition-transform", on ? "translate-x-[22px]" : "translate-x-0.5")} />
    </button>
  );
}

export function RoleSelect({
  value,
  disabled,
  label,
  onChange,
}: {
  value: ShareRole;
  disabled: boolean;
  label: string;
  onChange: (role: ShareRole) => void;
}) {
  const { t } = useLanguage();
  return (
    <select
      aria-label={label}
      value={value}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value === "editor" ? "editor" : "viewer")}
      className="h-9 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-sm font-semibold text-[var(--text-primary)] disabled:cursor-not-allowed disabled:opacity-50"
    >
      {SHARE_ROLES.map((role) => (
        <option key={role} value={role}>
          {t(`collaborators.role.${role}`)}
        </option>
      ))}
    </select>
  );
}

/** A read-only address that selects itself whole when focused, ready to copy. */
export function LinkField({ value, label }: { value: string; label: string }) {
  return (
    <input
      readOnly
      aria-label={label}
      value={value}
      onFocus={(event) => event.currentTarget.select()}
      className="mt-3 h-10 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--surface-container)] px-3 font-mono text-xs text-[var(--text-secondary)]"
    />
  );
}

/** The round badge with a person's initial. */
export function Initial({ letter }: { letter: string }) {
  return (
    <span aria-hidden="true" className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[var(--primary)] text-sm font-black text-white">
      {letter}
    </span>
  );
}
