"use client";

import Link from "next/link";
import { usePathname } from "next/navigation";
import { useEffect, useState } from "react";
import { motion } from "motion/react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { twinPath } from "../routes";
import { LanguageSwitcher } from "./LanguageSwitcher";
import { headerHidden, NAV_ITEMS, navHref } from "./nav";

/** Whether someone is signed in, followed live; the backend client is loaded only once the header shows. */
function useSignedIn(): boolean {
  const [signedIn, setSignedIn] = useState(false);
  useEffect(() => {
    let ended = false;
    let unsubscribe: (() => void) | undefined;
    void (async () => {
      const { getSupabase } = await import("@/web/foundation/backend/supabase");
      const client = await getSupabase();
      if (!client || ended) return;
      const { data } = client.auth.onAuthStateChange((_event, session) => setSignedIn(session != null));
      unsubscribe = () => data.subscription.unsubscribe();
      if (ended) unsubscribe();
      const { data: current } = await client.auth.getSession();
      if (!ended) setSignedIn(current.session != null);
    })().catch((error: unknown) => console.error("Could not read the session for the site header:", error));
    return () => {
      ended = true;
      unsubscribe?.();
    };
  }, []);
  return signedIn;
}

function useCompact(): boolean {
  const [compact, setCompact] = useState(false);
  useEffect(() => {
    const update = () => setCompact(window.scrollY > 50);
    update();
    window.addEventListener("scroll", update, { passive: true });
    return () => window.removeEventListener("scroll", update);
  }, []);
  return compact;
}

function HeaderBar() {
  const { language, t } = useLanguage();
  const signedIn = useSignedIn();
  const compact = useCompact();
  const [hovered, setHovered] = useState<number | null>(null);
  return (
    <motion.header
      data-site-header=""
      initial={{ y: -100 }}
      animate={{ y: 0 }}
      transition={{ duration: 0.6 }}
      className={cn("fixed inset-x-0 z-40 flex justify-center px-4 transition-[top] duration-500", compact ? "top-2" : "top-4")}
    >
      <div
        className={cn(
          "flex h-14 items-center justify-between gap-4 px-3 transition-all duration-500",
          compact
            ? "w-[90%] rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)]/70 shadow-lg backdrop-blur-xl md:w-[700px]"
            : "w-full max-w-7xl bg-transparent",
        )}
      >
        <Link href={twinPath("/", language)} className="flex items-center gap-2">
          <span className="flex h-9 w-9 items-center justify-center rounded-full bg-[var(--background-surface)] shadow-sm">
            <img src="/tovik.png" alt="Tovik Logo" width={24} height={24} className="h-6 w-6" />
          </span>
          <span className="font-semibold text-[var(--text-primary)]">Tovik</span>
        </Link>
        <nav className="hidden items-center md:flex" onMouseLeave={() => setHovered(null)}>
          {NAV_ITEMS.map((item, index) => (
            <Link
              key={item.href}
              href={navHref(item.href, language)}
              onMouseEnter={() => setHovered(index)}
              className="relative px-3 py-1.5 text-sm font-medium text-[var(--text-secondary)] hover:text-[var(--text-primary)]"
            >
              {hovered === index && (
                <motion.span
                  layoutId="site-nav-hover"
                  className="absolute inset-0 rounded-full bg-[var(--surface-state-active)]"
                  initial={{ opacity: 0 }}
                  animate={{ opacity: 1, transition: { duration: 0.15 } }}
                  exit={{ opacity: 0, transition: { duration: 0.15, delay: 0.2 } }}
                />
              )}
              <span className="relative">{item.label(language, t)}</span>
            </Link>
          ))}
        </nav>
        <div className="flex items-center gap-2">
          <LanguageSwitcher />
          {signedIn ? (
            <Link href="/dashboard" className="inline-flex h-9 items-center rounded-full bg-[var(--primary)] px-4 text-sm font-semibold text-[var(--on-primary)] hover:opacity-90">
              {language === "es" ? "Volver a escribir" : "Back to writing"}
            </Link>
          ) : (
            <>
              <Link href="/login" className="hidden px-3 text-sm font-medium text-[var(--text-secondary)] hover:text-[var(--text-primary)] md:inline">
                {t("header.login")}
              </Link>
              <Link href="/login" className="inline-flex h-9 items-center rounded-full bg-[var(--primary)] px-4 text-sm font-semibold text-[var(--on-primary)] hover:opacity-90">
                {t("header.getStarted")}
              </Link>
            </>
          )}
        </div>
      </div>
    </motion.header>
  );
}

/** The floating top bar of the public site; the application's own pages go without it. */
export function Header() {
  const pathname = usePathname();
  // The server answers an address it has no page for with the landing
  // document, which was rendered for "/": the header decides only once the
  // page is live, so hydration never meets a header the address would hide.
  // The language gate keeps the page invisible until then anyway.
  const [live, setLive] = useState(false);
  useEffect(() => setLive(true), []);
  if (!live || headerHidden(pathname)) return null;
  return <HeaderBar />;
}
