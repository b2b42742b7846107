"use client";

import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useId, type FormEvent, type ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton } from "../page-kit";

export interface DialogFrameProps {
  open: boolean;
  title: ReactNode;
  subtitle: ReactNode;
  titleClassName?: string;
  /** Backdrop, cross and Cancel do nothing while this is false (an operation is running). */
  closable: boolean;
  onClose: () => void;
  onSubmit: () => void;
  cancelLabel: string;
  submit: ReactNode;
  children?: ReactNode;
  name: string;
}

/** The one frame of the page's dialogs: backdrop, card, title, fields and a footer. */
export function DialogFrame({ open, title, subtitle, titleClassName, closable, onClose, onSubmit, cancelLabel, submit, children, name }: DialogFrameProps) {
  const titleId = useId();
  const close = () => {
    if (closable) onClose();
  };
  const submitForm = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <AnimatePresence>
      {open ? (
        <motion.div
          key={name}
          className="fixed inset-0 z-50 flex items-center justify-center p-4"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          onKeyDown={(event) => {
            if (event.key === "Escape") close();
          }}
        >
          <div className="absolute inset-0 bg-black/60 backdrop-blur-sm" data-dialog-backdrop="" onClick={close} />
          <motion.form
            role="dialog"
            aria-modal="true"
            aria-labelledby={titleId}
            data-dialog={name}
            onSubmit={submitForm}
            className="relative w-full max-w-[448px] rounded-[32px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-6 shadow-2xl"
            initial={{ opacity: 0, scale: 0.95, y: 15 }}
            animate={{ opacity: 1, scale: 1, y: 0 }}
            exit={{ opacity: 0, scale: 0.95, y: 15 }}
          >
            <div className="mb-5 flex items-start justify-between gap-3">
              <div>
                <h2 id={titleId} className={cn("text-lg font-black text-[var(--text-primary)]", titleClassName)}>
                  {title}
                </h2>
                <p className="mt-1 text-sm text-[var(--text-secondary)]">{subtitle}</p>
              </div>
              <button
                type="button"
                aria-label={cancelLabel}
                onClick={close}
                disabled={!closable}
                className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] disabled:opacity-40"
              >
                <X className="h-4 w-4" aria-hidden="true" />
              </button>
            </div>
            <div className="flex flex-col gap-4">{children}</div>
            <div className="mt-6 flex justify-end gap-2">
              <PageButton variant="ghost" onClick={close} disabled={!closable}>
                {cancelLabel}
              </PageButton>
              {submit}
            </div>
          </motion.form>
        </motion.div>
      ) : null}
    </AnimatePresence>
  );
}

export const FIELD_CLASS =
  "h-11 w-full rounded-2xl border border-[var(--border-ui)] bg-[var(--background-app)] px-4 text-sm text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)] focus:border-[var(--primary)]/60";

export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1.5 text-[0.72rem] font-bold uppercase tracking-[0.1em] text-[var(--text-secondary)]">
      {label}
      {children}
    </label>
  );
}
