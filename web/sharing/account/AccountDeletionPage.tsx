"use client";

import { ArrowLeft } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useEffect, useRef, useState } from "react";
import { builtInBackendConfig, getSupabase } from "@/web/foundation/backend/supabase";
import { deleteAccount, phraseMatches } from "./deletion";
import { ConfirmView, DeletingView, DoneView, ErrorView, TypingView } from "./DeletionViews";
import { deletionClient, forgetDevice, SUPPORT_ADDRESS } from "./device-session";

type View = "confirm" | "typing" | "deleting" | "done" | "error";

/** Deleting the signed-in account after a warning and a typed phrase. */
export function AccountDeletionPage() {
  const router = useRouter();
  const [view, setView] = useState<View>("confirm");
  const [typed, setTyped] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [email, setEmail] = useState<string | null>(null);
  const userId = useRef<string | null>(null);
  const inputRef = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    let live = true;
    void (async () => {
      const client = await getSupabase();
      if (!client || !live) return;
      const { data } = await client.auth.getUser();
      if (!live) return;
      if (!data.user) {
        router.replace("/login");
        return;
      }
      userId.current = data.user.id;
      setEmail(data.user.email ?? null);
    })();
    return () => {
      live = false;
    };
  }, [router]);

  const startTyping = () => {
    setView("typing");
    setTimeout(() => inputRef.current?.focus(), 100);
  };

  const remove = async () => {
    if (!phraseMatches(typed)) return;
    setView("deleting");
    setError(null);
    const client = await getSupabase();
    const outcome = await deleteAccount({
      client: client ? deletionClient(client) : null,
      backendOrigin: builtInBackendConfig().url,
      fetch: (input, init) => fetch(input, init),
      forgetLocally: () => forgetDevice(userId.current),
    });
    if (outcome.ok) {
      setView("done");
    } else {
      setError(outcome.error);
      setView("error");
    }
  };

  const retry = () => {
    setTyped("");
    setError(null);
    setView("typing");
  };

  const back = () => {
    setTyped("");
    setView("confirm");
  };

  return (
    <motion.main
      className="relative flex min-h-[calc(100vh-64px)] flex-col items-center justify-center overflow-hidden px-4 py-12"
      initial={{ opacity: 0, y: 20 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ duration: 0.4 }}
      data-account-deletion={view}
    >
      <div className="pointer-events-none absolute left-1/2 top-1/2 h-[480px] w-[480px] -translate-x-1/2 -translate-y-1/2 rounded-full bg-red-500/10 blur-3xl" aria-hidden="true" />
      <div className="relative w-full max-w-md">
        {view !== "deleting" && view !== "done" ? (
          <Link href="/dashboard/settings" className="mb-4 inline-flex items-center gap-1.5 text-sm font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
            <ArrowLeft className="h-4 w-4" aria-hidden="true" />
            Back to Settings
          </Link>
        ) : null}
        <div className="rounded-[28px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-6 shadow-2xl">
          <AnimatePresence mode="wait">
            <motion.div key={view} initial={{ opacity: 0, y: 8 }} animate={{ opacity: 1, y: 0 }} exit={{ opacity: 0, y: -8 }} transition={{ duration: 0.25 }}>
              {view === "confirm" ? <ConfirmView email={email} onContinue={startTyping} /> : null}
              {view === "typing" ? <TypingView typed={typed} onTyped={setTyped} onDelete={() => void remove()} onBack={back} inputRef={inputRef} /> : null}
              {view === "deleting" ? <DeletingView /> : null}
              {view === "done" ? <DoneView /> : null}
              {view === "error" ? <ErrorView error={error} onRetry={retry} /> : null}
            </motion.div>
          </AnimatePresence>
        </div>
        {view !== "done" ? (
          <p className="mt-4 text-center text-sm text-[var(--text-tertiary)]">
            Need help?{" "}
            <a href={`mailto:${SUPPORT_ADDRESS}`} target="_blank" rel="noopener noreferrer" className="font-bold text-[var(--primary)] hover:underline">
              Contact support
            </a>
          </p>
        ) : null}
      </div>
    </motion.main>
  );
}
