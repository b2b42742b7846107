"use client";

import Link from "next/link";
import { motion } from "motion/react";
import { Apple, CheckCircle2, Download, Monitor, ShieldCheck, Smartphone, WifiOff, Zap, type LucideIcon } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { SectionDoodles } from "../landing/decorations";
import { DOWNLOAD_HOST } from "../site-config";

interface DownloadEntry {
  system: string;
  subtitle: string;
  file: string;
  label: string;
  size: string;
  icon: LucideIcon;
  badge: string;
  button: string;
}

/** The packages on the download host. The Android package is still the 0.1.0 build, offered under the current version. */
export const DOWNLOADS: readonly DownloadEntry[] = [
  {
    system: "macOS",
    subtitle: "Apple Silicon & Intel",
    file: "Tovik_0.1.3_macos.dmg",
    label: "v0.1.3",
    size: "12.6 MB",
    icon: Apple,
    badge: "bg-neutral-500/10 text-neutral-700 dark:text-neutral-200",
    button: "bg-neutral-900 text-white hover:bg-neutral-800 dark:bg-neutral-100 dark:text-neutral-900 dark:hover:bg-white",
  },
  {
    system: "Windows",
    subtitle: "Windows 10/11 (64-bit)",
    file: "Tovik_0.1.3_x64-setup.exe",
    label: "v0.1.3",
    size: "67.3 MB",
    icon: Monitor,
    badge: "bg-blue-500/10 text-blue-600 dark:text-blue-400",
    button: "bg-blue-600 text-white hover:bg-blue-500",
  },
  {
    system: "Android",
    subtitle: "Android 9.0+ (APK)",
    file: "Tovik_0.1.0.apk",
    label: "v0.1.3",
    size: "74.2 MB",
    icon: Smartphone,
    badge: "bg-emerald-500/10 text-emerald-600 dark:text-emerald-400",
    button: "bg-emerald-600 text-white hover:bg-emerald-500",
  },
];

/**
 * Why the desktop app. Each sentence states something the app does: the
 * privacy blurb names what the privacy policy promises, not a kind of
 * encryption the service does not use.
 */
const BLURBS: readonly { icon: LucideIcon; title: string; text: string }[] = [
  {
    icon: Zap,
    title: "Native Performance",
    text: "A lean native shell around the studio starts fast and keeps memory use low, so your writing never waits on your computer.",
  },
  { icon: WifiOff, title: "Offline First", text: "Write anywhere, anytime. Your work syncs automatically when you're back online." },
  {
    icon: ShieldCheck,
    title: "Privacy Focused",
    text: "Your stories stay yours. No ads, no trackers, and your work is never sold or used to train AI.",
  },
];

function DownloadCard({ entry, position }: { entry: DownloadEntry; position: number }) {
  const Icon = entry.icon;
  return (
    <motion.div
      initial={{ opacity: 0, y: 30 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ delay: 0.2 + 0.1 * position, duration: 0.5 }}
      className="flex flex-col rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 shadow-sm"
    >
      <span className={cn("mb-6 inline-flex h-14 w-14 items-center justify-center rounded-2xl", entry.badge)}>
        <Icon aria-hidden="true" className="h-7 w-7" />
      </span>
      <h2 className="text-2xl font-semibold text-[var(--text-primary)]">{entry.system}</h2>
      <p className="mt-1 text-sm text-[var(--text-secondary)]">{entry.subtitle}</p>
      <a
        href={`${DOWNLOAD_HOST}/${entry.file}`}
        download={entry.file}
        className={cn("mt-8 inline-flex h-12 items-center justify-center gap-2 rounded-full px-6 text-base font-semibold transition-colors", entry.button)}
      >
        <Download aria-hidden="true" className="h-5 w-5" />
        {`Download ${entry.label}`}
      </a>
      <p className="mt-4 flex items-center gap-2 text-xs text-[var(--text-tertiary)]">
        {`Size: ${entry.size}`}
        <CheckCircle2 aria-hidden="true" className="h-3.5 w-3.5 text-emerald-500" />
        Stable
      </p>
    </motion.div>
  );
}

export function DownloadPage() {
  const { t } = useLanguage();
  return (
    <div className="relative w-full overflow-hidden">
      <section className="relative mx-auto max-w-5xl px-4 pt-36 pb-16 text-center md:px-8">
        <SectionDoodles variant="hero" />
        <div aria-hidden="true" className="pointer-events-none absolute left-1/2 top-24 -z-10 h-72 w-[36rem] -translate-x-1/2 rounded-full bg-[var(--primary)] opacity-15 blur-3xl" />
        <motion.div initial={{ opacity: 0, y: 20 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.6 }}>
          <h1 className="text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-6xl">
            Universe building, <br />
            <span className="font-serif italic text-[var(--primary)]">everywhere you go.</span>
          </h1>
          <p className="mx-auto mt-6 max-w-2xl text-lg text-[var(--text-secondary)]">
            Experience Tovik as a lightning-fast native application. Optimized for focus, speed, and cross-platform creativity.
          </p>
        </motion.div>
      </section>
      <section className="mx-auto grid max-w-5xl grid-cols-1 gap-6 px-4 md:grid-cols-3 md:px-8">
        {DOWNLOADS.map((entry, position) => (
          <DownloadCard key={entry.system} entry={entry} position={position} />
        ))}
      </section>
      <section className="mx-auto grid max-w-5xl grid-cols-1 gap-8 px-4 py-20 md:grid-cols-3 md:px-8">
        {BLURBS.map((blurb, index) => {
          const Icon = blurb.icon;
          return (
            <motion.div
              key={blurb.title}
              initial={{ opacity: 0, y: 20 }}
              whileInView={{ opacity: 1, y: 0 }}
              viewport={{ once: true }}
              transition={{ delay: 0.1 * index, duration: 0.5 }}
            >
              <Icon aria-hidden="true" className="mb-4 h-6 w-6 text-[var(--primary)]" />
              <h3 className="mb-2 text-lg font-semibold text-[var(--text-primary)]">{blurb.title}</h3>
              <p className="text-[var(--text-secondary)]">{blurb.text}</p>
            </motion.div>
          );
        })}
      </section>
      <section className="mx-auto mb-16 max-w-5xl px-4 md:px-8">
        <div className="flex flex-col items-center justify-between gap-6 rounded-3xl border border-[var(--border-ui)] bg-[var(--surface-container)] p-8 md:flex-row">
          <div>
            <h3 className="text-xl font-semibold text-[var(--text-primary)]">Prefer the web version?</h3>
            <p className="mt-1 text-[var(--text-secondary)]">You can always access your projects via any browser. No installation required.</p>
          </div>
          <Link href="/login" className="inline-flex h-11 items-center rounded-full bg-[var(--primary)] px-6 font-semibold text-[var(--on-primary)] hover:opacity-90">
            Launch Web App
          </Link>
        </div>
      </section>
      <footer className="border-t border-[var(--border-ui)] py-8 text-center text-sm text-[var(--text-tertiary)]">{t("landing.footer.rights")}</footer>
    </div>
  );
}
