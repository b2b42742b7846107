"use client";

import { ArrowRight, CircleAlert, CircleCheck, LoaderCircle, ShieldAlert } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useEffect, useState, type ReactNode } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { FullScreenSpinner } from "../public-project/FullScreenSpinner";
import { INVITE_TEXTS, JOINED_REDIRECT_MS, resolveInvite, signInForInvite, type InviteFlowDeps, type InviteView } from "./invite-flow";


const backend: InviteFlowDeps = {
  async client() {
    const client = await getSupabase();
    if (!client) return null;
    return {
      hasSession: async () => !!(await client.auth.getSession()).data.session,
      acceptInviteLink: async (token: string) => {
        const { data, error } = await client.rpc("accept_invite_link", { p_invite_token: token });
        return { data: data as unknown, error: error as unknown };
      },
    };
  },
};

/** The target of an invite link: joins the project the token names. */
export function InviteAcceptPage() {
  return (
    <Suspense fallback={<FullScreenSpinner />}>
      <InviteView />
    </Suspense>
  );
}

function InviteView() {
  const router = useRouter();
  const token = useSearchParams().get("token");
  const [view, setView] = useState<InviteView>("loading");

  useEffect(() => {
    let current = true;
    setView("loading");
    void resolveInvite(token, backend).then((next) => {
      if (current) setView(next);
    });
    return () => {
      current = false;
    };
  }, [token]);

  useEffect(() => {
    if (view !== "success") return;
    const timer = setTimeout(() => router.push("/dashboard"), JOINED_REDIRECT_MS);
    return () => clearTimeout(timer);
  }, [view, router]);

  return (
    <div className="flex min-h-[100dvh] items-center justify-center bg-[var(--background-app)] p-6">
      <AnimatePresence mode="wait">
        <motion.div
          key={view}
          data-invite-view={view}
          initial={{ opacity: 0, scale: 0.96 }}
          animate={{ opacity: 1, scale: 1 }}
          exit={{ opacity: 0, scale: 0.96 }}
          transition={{ duration: 0.2 }}
          className="flex w-full max-w-md flex-col items-center gap-4 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-10 text-center shadow-xl"
        >
          {view === "loading" ? (
            <Card icon={<LoaderCircle className="h-10 w-10 animate-spin text-[var(--primary)]" />} title={INVITE_TEXTS.loadingTitle} text={INVITE_TEXTS.loadingText} />
          ) : view === "auth" ? (
            <Card
              icon={<ShieldAlert className="h-10 w-10 text-amber-500" />}
              title={INVITE_TEXTS.authTitle}
              text={INVITE_TEXTS.authText}
              action={
                <CardButton onClick={() => router.push(signInForInvite(token ?? ""))}>
                  {INVITE_TEXTS.authButton}
                  <ArrowRight className="h-4 w-4" aria-hidden="true" />
                </CardButton>
              }
            />
          ) : view === "success" ? (
            <Card icon={<CircleCheck className="h-10 w-10 animate-pulse text-[var(--primary)]" />} title={INVITE_TEXTS.successTitle} text={INVITE_TEXTS.successText} />
          ) : (
            <Card
              icon={<CircleAlert className="h-10 w-10 text-red-500" />}
              title={INVITE_TEXTS.errorTitle}
              text={INVITE_TEXTS.errorText}
              action={<CardButton onClick={() => router.push("/dashboard")}>{INVITE_TEXTS.errorButton}</CardButton>}
            />
          )}
        </motion.div>
      </AnimatePresence>
    </div>
  );
}

function Card({ icon, title, text, action }: { icon: ReactNode; title: string; text: string; action?: ReactNode }) {
  return (
    <>
      <span aria-hidden="true">{icon}</span>
      <h1 className="text-xl font-black text-[var(--text-primary)]">{title}</h1>
      <p className="text-sm text-[var(--text-secondary)]">{text}</p>
      {action}
    </>
  );
}

function CardButton({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="mt-2 inline-flex h-11 items-center gap-2 rounded-full bg-[var(--primary)] px-6 text-sm font-extrabold text-white transition hover:opacity-90"
    >
      {children}
    </button>
  );
}
