"use client";

import { ArrowLeft, LoaderCircle } from "lucide-react";
import { motion } from "motion/react";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { useEffect, useState, type FormEvent } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { LanguageSelect } from "@/web/foundation/language/LanguageSelect";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { ThemeToggle } from "@/web/foundation/theme/ThemeToggle";
import { errorMessage } from "./errors";
import { signInTarget } from "./sign-in-target";

/** E-mail and password sign-in; continues to a same-site `redirect` or to the dashboard. */
export function LoginPage() {
  const { t, language } = useLanguage();
  const router = useRouter();
  const searchParams = useSearchParams();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const redirect = searchParams?.get("redirect") ?? null;

  useEffect(() => {
    let open = true;
    let unsubscribe: (() => void) | null = null;
    const target = signInTarget(redirect, window.location.origin);
    void (async () => {
      const client = await getSupabase();
      if (!client || !open) return;
      const { data, error: userError } = await client.auth.getUser();
      if (!open) return;
      if (data?.user && !userError) {
        router.replace(target);
        return;
      }
      const { data: subscription } = client.auth.onAuthStateChange((event, session) => {
        if (open && event === "SIGNED_IN" && session?.user) router.replace(target);
      });
      unsubscribe = () => subscription.subscription.unsubscribe();
    })();
    return () => {
      open = false;
      unsubscribe?.();
    };
  }, [redirect, router]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setError(null);
    try {
      const client = await getSupabase();
      if (!client) throw new Error("Supabase is not configured.");
      const { error: signInError } = await client.auth.signInWithPassword({ email, password });
      if (signInError) throw signInError;
      router.replace(signInTarget(redirect, window.location.origin));
    } catch (failure) {
      setError(errorMessage(failure, "An error occurred during authentication."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div data-login-page="" className="relative flex min-h-[100dvh] w-full flex-col overflow-hidden">
      <div aria-hidden="true" className="pointer-events-none absolute -left-32 -top-32 h-96 w-96 rounded-full bg-[var(--primary)] opacity-40 blur-3xl dark:opacity-100" />
      <div aria-hidden="true" className="pointer-events-none absolute -bottom-32 -right-32 h-96 w-96 rounded-full bg-[var(--primary)] opacity-40 blur-3xl dark:opacity-100" />
      <div className="relative z-10 flex items-center justify-between gap-3 p-4">
        <Link href="/" className="inline-flex items-center gap-2 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 py-2 text-sm font-semibold text-[var(--text-primary)]">
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
          {language === "es" ? "Volver" : "Back"}
        </Link>
        <div className="flex items-center gap-2">
          <div className="w-44">
            <ThemeToggle />
          </div>
          <LanguageSelect />
        </div>
      </div>
      <div className="relative z-10 flex flex-1 items-center justify-center p-4">
        <motion.div
          initial={{ opacity: 0, y: 20 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.6 }}
          className="w-full max-w-[440px] rounded-[28px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 shadow-2xl"
        >
          <div className="mb-6 flex flex-col items-center gap-2 text-center">
            <img src="/tovik.png" alt="Tovik Logo" className="h-14 w-14" />
            <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("login.title")}</h1>
            <p className="text-sm text-[var(--text-secondary)]">{t("login.subtitle")}</p>
          </div>
          <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4">
            <label className="flex flex-col gap-1.5 text-sm font-semibold text-[var(--text-primary)]">
              {t("login.email")}
              <input
                type="email"
                name="email"
                required
                autoComplete="email"
                placeholder="writer@example.com"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
                className="h-11 rounded-xl border border-[var(--border-ui)] bg-transparent px-3 font-normal outline-none focus:border-[var(--primary)]"
              />
            </label>
            <label className="flex flex-col gap-1.5 text-sm font-semibold text-[var(--text-primary)]">
              {t("login.password")}
              <input
                type="password"
                name="password"
                required
                autoComplete="current-password"
                placeholder="••••••••"
                value={password}
                onChange={(event) => setPassword(event.target.value)}
                className="h-11 rounded-xl border border-[var(--border-ui)] bg-transparent px-3 font-normal outline-none focus:border-[var(--primary)]"
              />
            </label>
            {error ? (
              <div role="alert" data-login-error="" className="flex items-center gap-2 rounded-xl border border-red-500/40 bg-red-500/10 px-3 py-2 text-sm text-red-600">
                <span className="h-2 w-2 shrink-0 animate-pulse rounded-full bg-red-600" aria-hidden="true" />
                <span>{error}</span>
              </div>
            ) : null}
            <button
              type="submit"
              disabled={busy}
              className="flex h-11 items-center justify-center rounded-full bg-[var(--primary)] text-sm font-bold text-white disabled:opacity-60"
            >
              {busy ? <LoaderCircle className="h-5 w-5 animate-spin" aria-label="Signing in" /> : t("login.submit")}
            </button>
          </form>
          <div className="mt-6 border-t border-[var(--border-ui)] pt-4 text-center text-sm text-[var(--text-secondary)]">
            {t("login.footer")}{" "}
            <Link href="/onboarding" className="font-bold text-[var(--primary)]">
              {t("login.footerLink")}
            </Link>
          </div>
        </motion.div>
      </div>
    </div>
  );
}
