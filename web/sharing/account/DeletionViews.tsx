"use client";

import { AlertTriangle, CheckCircle2, Loader2 } from "lucide-react";
import { motion } from "motion/react";
import Link from "next/link";
import type { RefObject } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { CONFIRMATION_PHRASE, phraseMatches } from "./deletion";

const RED_BUTTON =
  "inline-flex w-full items-center justify-center rounded-full bg-red-600 px-5 py-3 text-sm font-extrabold text-white transition hover:bg-red-700 disabled:cursor-not-allowed disabled:opacity-40";
const PLAIN_BUTTON =
  "inline-flex w-full items-center justify-center rounded-full border border-[var(--border-ui)] px-5 py-3 text-sm font-extrabold text-[var(--text-primary)] transition hover:bg-[var(--surface-state-hover)]";

const DELETED_ITEMS = [
  "Your profile and account credentials",
  "All projects, chapters, and manuscripts",
  "All characters, world elements, and lore",
  "All uploaded files and images",
  "All collaboration history",
];

function Heading({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <div className="text-center">
      <h1 className="text-2xl font-black text-[var(--text-primary)]">{title}</h1>
      <p className="mt-1 text-sm text-[var(--text-secondary)]">{subtitle}</p>
    </div>
  );
}

export function ConfirmView({ email, onContinue }: { email: string | null; onContinue: () => void }) {
  return (
    <div className="flex flex-col gap-5">
      <AlertTriangle className="mx-auto h-12 w-12 text-red-600" aria-hidden="true" />
      <Heading title="Delete Account" subtitle="This action is permanent and cannot be undone" />
      {email ? (
        <div className="rounded-2xl border border-[var(--border-ui)] bg-[var(--surface-container)] px-4 py-3 text-sm">
          <p className="text-xs font-bold uppercase tracking-[0.1em] text-[var(--text-tertiary)]">Logged in as</p>
          <p className="font-bold text-[var(--text-primary)]" data-account-email="">
            {email}
          </p>
        </div>
      ) : null}
      <div>
        <p className="text-sm font-bold text-[var(--text-primary)]">The following will be permanently deleted:</p>
        <ul className="mt-2 list-disc pl-5 text-sm text-[var(--text-secondary)]">
          {DELETED_ITEMS.map((item) => (
            <li key={item}>{item}</li>
          ))}
        </ul>
      </div>
      <p className="rounded-2xl border border-amber-500/40 bg-amber-500/10 px-4 py-3 text-sm text-amber-700 dark:text-amber-400">
        There is <strong>no recovery</strong> option. Export your work before proceeding.
      </p>
      <div className="flex flex-col gap-2">
        <button type="button" className={RED_BUTTON} onClick={onContinue}>
          I understand, continue
        </button>
        <Link href="/dashboard/settings" className={PLAIN_BUTTON}>
          Cancel, keep my account
        </Link>
      </div>
    </div>
  );
}

export interface TypingViewProps {
  typed: string;
  onTyped: (value: string) => void;
  onDelete: () => void;
  onBack: () => void;
  inputRef: RefObject<HTMLInputElement | null>;
}

export function TypingView({ typed, onTyped, onDelete, onBack, inputRef }: TypingViewProps) {
  const matches = phraseMatches(typed);
  return (
    <div className="flex flex-col gap-5">
      <Heading title="Confirm Deletion" subtitle="Type the phrase below to confirm" />
      <p className="text-sm text-[var(--text-secondary)]">
        Please type <code className="rounded bg-red-500/10 px-1.5 py-0.5 font-mono text-red-600">{CONFIRMATION_PHRASE}</code> to confirm:
      </p>
      <input
        ref={inputRef}
        name="confirmation"
        value={typed}
        placeholder={CONFIRMATION_PHRASE}
        autoComplete="off"
        data-phrase-state={typed === "" ? "empty" : matches ? "match" : "mismatch"}
        onChange={(event) => onTyped(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && matches) onDelete();
        }}
        className={cn(
          "w-full rounded-2xl border-2 bg-[var(--background-app)] px-4 py-3 text-sm text-[var(--text-primary)] outline-none",
          typed === "" ? "border-[var(--border-ui)]" : matches ? "border-green-500" : "border-red-500",
        )}
      />
      {typed !== "" && !matches ? <p className="text-xs text-red-600">Phrase doesn&apos;t match — keep typing</p> : null}
      <div className="flex flex-col gap-2">
        <button type="button" className={RED_BUTTON} disabled={!matches} onClick={onDelete}>
          Permanently delete account
        </button>
        <button type="button" className={PLAIN_BUTTON} onClick={onBack}>
          Go back
        </button>
      </div>
    </div>
  );
}

export function DeletingView() {
  return (
    <div className="flex flex-col items-center gap-5 py-6" role="status">
      <div className="relative flex h-24 w-24 items-center justify-center">
        <motion.span
          className="absolute inset-0 rounded-full border-2 border-red-500/30 border-t-red-500"
          animate={{ rotate: 360 }}
          transition={{ duration: 2.4, repeat: Infinity, ease: "linear" }}
        />
        <motion.span
          className="absolute inset-3 rounded-full border-2 border-red-500/20 border-b-red-500"
          animate={{ rotate: 360 }}
          transition={{ duration: 0.9, repeat: Infinity, ease: "linear" }}
        />
        <Loader2 className="h-6 w-6 animate-spin text-red-600" aria-hidden="true" />
      </div>
      <Heading title="Deleting account…" subtitle="Removing all your data. This may take a moment." />
    </div>
  );
}

export function DoneView() {
  return (
    <div className="flex flex-col items-center gap-5 py-4">
      <motion.span initial={{ scale: 0 }} animate={{ scale: 1 }} transition={{ type: "spring", delay: 0.1 }}>
        <CheckCircle2 className="h-14 w-14 text-green-600" aria-hidden="true" />
      </motion.span>
      <Heading title="Account deleted" subtitle="Your account and all associated data have been permanently removed. We're sorry to see you go." />
      <Link href="/" className={PLAIN_BUTTON}>
        Go to homepage
      </Link>
    </div>
  );
}

export function ErrorView({ error, onRetry }: { error: string | null; onRetry: () => void }) {
  return (
    <div className="flex flex-col gap-5">
      <AlertTriangle className="mx-auto h-12 w-12 text-amber-500" aria-hidden="true" />
      <Heading title="Deletion failed" subtitle="Something went wrong. Please try again." />
      {error ? (
        <p role="alert" data-deletion-error="" className="rounded-2xl border border-red-500/40 bg-red-500/10 px-4 py-3 text-sm font-semibold text-red-700 dark:text-red-400">
          {error}
        </p>
      ) : null}
      <div className="flex flex-col gap-2">
        <button type="button" className={RED_BUTTON} onClick={onRetry}>
          Try again
        </button>
        <Link href="/dashboard/settings" className={PLAIN_BUTTON}>
          Back to settings
        </Link>
      </div>
    </div>
  );
}
