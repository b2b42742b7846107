"use client";

import {
  ArrowUpRight,
  BookOpen,
  ChevronRight,
  Compass,
  Feather,
  FolderOpen,
  Globe,
  Layers,
  Lightbulb,
  Map as MapIcon,
  Plus,
  ScrollText,
  Sparkles,
  Users,
  Clock,
  type LucideIcon,
} from "lucide-react";
import { motion } from "motion/react";
import Link from "next/link";
import { useMemo } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { backdropImages, backdropWords, formatWordCount, projectStats, type ProjectStats } from "./backdrop";
import { HeroBackdrop } from "./Backdrop";

const fadeIn = (delay: number) => ({
  initial: { opacity: 0, y: 12 },
  animate: { opacity: 1, y: 0 },
  transition: { duration: 0.6, delay },
});

interface StatItem {
  key: keyof ProjectStats;
  labelKey: string;
  colour: string;
  icon: LucideIcon;
}

const STATS: StatItem[] = [
  { key: "words", labelKey: "dashboard.stats.words", colour: "#f59e0b", icon: ScrollText },
  { key: "chapters", labelKey: "dashboard.stats.chapters", colour: "#34a853", icon: BookOpen },
  { key: "characters", labelKey: "dashboard.stats.characters", colour: "#4285f4", icon: Users },
  { key: "locations", labelKey: "dashboard.stats.locations", colour: "#9c27b0", icon: Globe },
  { key: "lore", labelKey: "dashboard.stats.lore", colour: "#ea4335", icon: Layers },
  { key: "ideas", labelKey: "dashboard.stats.ideas", colour: "#00bcd4", icon: Lightbulb },
];

interface JumpLink {
  href: string;
  labelKey: string;
  subKey: string;
  colour: string;
  icon: LucideIcon;
  count: keyof ProjectStats | null;
}

const JUMP_LINKS: JumpLink[] = [
  { href: "/dashboard/manuscript", labelKey: "dashboard.nav.manuscript", subKey: "dashboard.sub.manuscript", colour: "#34a853", icon: BookOpen, count: "chapters" },
  { href: "/dashboard/characters", labelKey: "dashboard.nav.characters", subKey: "dashboard.sub.characters", colour: "#4285f4", icon: Users, count: "characters" },
  { href: "/dashboard/lore", labelKey: "dashboard.nav.lore", subKey: "dashboard.sub.lore", colour: "#ea4335", icon: Layers, count: "lore" },
  { href: "/dashboard/locations", labelKey: "dashboard.nav.locations", subKey: "dashboard.sub.locations", colour: "#9c27b0", icon: Globe, count: "locations" },
  { href: "/dashboard/ideas", labelKey: "dashboard.nav.ideas", subKey: "dashboard.sub.ideas", colour: "#00bcd4", icon: Lightbulb, count: "ideas" },
  { href: "/dashboard/maps", labelKey: "dashboard.nav.maps", subKey: "dashboard.sub.maps", colour: "#0288d1", icon: MapIcon, count: null },
  { href: "/dashboard/timelines", labelKey: "dashboard.nav.timelines", subKey: "dashboard.sub.timelines", colour: "#f59e0b", icon: Clock, count: null },
  { href: "/dashboard/files", labelKey: "dashboard.nav.files", subKey: "dashboard.sub.files", colour: "#607d8b", icon: FolderOpen, count: "files" },
];

function NoProject() {
  const { t } = useLanguage();
  return (
    <div className="flex h-full min-h-[60vh] flex-col items-center justify-center gap-4 p-8 text-center" data-home-empty="">
      <span className="flex h-14 w-14 items-center justify-center rounded-2xl bg-[var(--state-layer-primary)] text-[var(--primary)]">
        <Feather className="h-6 w-6" aria-hidden="true" />
      </span>
      <h1 className="text-2xl font-black text-[var(--text-primary)]">{t("dashboard.no_project")}</h1>
      <p className="max-w-sm text-sm text-[var(--text-secondary)]">{t("dashboard.no_project_desc")}</p>
      <Link
        href="/dashboard/projects"
        className="inline-flex items-center gap-2 rounded-full bg-[var(--primary)] px-5 py-2.5 text-sm font-extrabold text-white hover:opacity-90"
      >
        <Plus className="h-4 w-4" aria-hidden="true" />
        {t("dashboard.create_project")}
      </Link>
    </div>
  );
}

function StatsRow({ stats }: { stats: ProjectStats }) {
  const { t } = useLanguage();
  return (
    <motion.dl {...fadeIn(0.32)} className="mt-10 flex flex-wrap border-t border-[var(--border-ui)] pt-6" data-home-stats="">
      {STATS.map((item, index) => {
        const Icon = item.icon;
        const value = item.key === "words" ? formatWordCount(stats.words) : String(stats[item.key]);
        return (
          <motion.div
            key={item.key}
            {...fadeIn(0.36 + 0.04 * index)}
            data-stat={item.key}
            className="flex min-w-[110px] flex-col gap-1 border-[var(--border-ui)] px-4 py-2 first:pl-0 [&:not(:first-child)]:border-l"
          >
            <dt className="flex items-center gap-1.5 text-[0.68rem] font-bold uppercase tracking-[0.14em] text-[var(--text-tertiary)]">
              <Icon className="h-3.5 w-3.5" style={{ color: item.colour }} aria-hidden="true" />
              {t(item.labelKey)}
            </dt>
            <dd className="text-2xl font-black text-[var(--text-primary)]" data-stat-value="">
              {value}
            </dd>
          </motion.div>
        );
      })}
    </motion.dl>
  );
}

function JumpCards({ stats }: { stats: ProjectStats }) {
  const { t } = useLanguage();
  return (
    <section className="mx-auto w-full max-w-[1024px] px-6 py-12 md:px-12" data-home-links="">
      <motion.h2
        initial={{ opacity: 0, y: 8 }}
        whileInView={{ opacity: 1, y: 0 }}
        viewport={{ once: true }}
        className="mb-5 text-[0.72rem] font-black uppercase tracking-[0.16em] text-[var(--text-secondary)]"
      >
        {t("dashboard.jump_to")}
      </motion.h2>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 md:grid-cols-3 lg:grid-cols-4">
        {JUMP_LINKS.map((link, index) => {
          const Icon = link.icon;
          const count = link.count ? stats[link.count] : 0;
          return (
            <motion.div key={link.href} {...fadeIn(0.04 + 0.04 * index)}>
              <Link
                href={link.href}
                data-jump={link.href}
                className="group relative flex h-full flex-col gap-3 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 transition hover:-translate-y-0.5 hover:shadow-md"
              >
                <div className="flex items-center justify-between">
                  <span className="flex h-9 w-9 items-center justify-center rounded-xl" style={{ background: `${link.colour}1f`, color: link.colour }}>
                    <Icon className="h-4 w-4" aria-hidden="true" />
                  </span>
                  <span className="flex items-center gap-2">
                    {count > 0 ? (
                      <span className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.68rem] font-bold text-[var(--text-secondary)]" data-count="">
                        {count}
                      </span>
                    ) : null}
                    <ArrowUpRight className="h-4 w-4 text-[var(--text-tertiary)] transition group-hover:text-[var(--text-primary)]" aria-hidden="true" />
                  </span>
                </div>
                <div>
                  <p className="text-sm font-extrabold text-[var(--text-primary)]">{t(link.labelKey)}</p>
                  <p className="text-xs text-[var(--text-tertiary)]">{t(link.subKey, { count })}</p>
                </div>
              </Link>
            </motion.div>
          );
        })}
      </div>
      <motion.div initial={{ opacity: 0 }} whileInView={{ opacity: 1 }} viewport={{ once: true }} className="mt-6">
        <Link href="/dashboard/projects" className="inline-flex items-center gap-1 text-sm font-bold text-[var(--primary)] hover:underline">
          {t("dashboard.manage_projects")}
          <ChevronRight className="h-4 w-4" aria-hidden="true" />
        </Link>
      </motion.div>
    </section>
  );
}

/** The workspace's first page: the active project's hero over its own words, then links into the modules. */
export function DashboardHomePage() {
  const { t } = useLanguage();
  const { workspace, chapters, worldElements, files } = useDashboardWorkspace();
  const project = workspace?.activeProject ?? null;
  const stats = useMemo(() => projectStats(chapters, worldElements, files), [chapters, worldElements, files]);
  const words = useMemo(() => backdropWords(chapters, worldElements), [chapters, worldElements]);
  const images = useMemo(() => backdropImages(files), [files]);

  if (!project) return <NoProject />;

  return (
    <div className="h-full w-full overflow-y-auto bg-[var(--background-app)]" data-home="">
      <section className="relative flex min-h-[calc(100vh-56px)] flex-col justify-center overflow-hidden border-b border-[var(--border-ui)] px-6 py-16 md:px-12 md:py-20 lg:px-16 lg:py-24">
        <HeroBackdrop words={words} images={images} />
        <div className="relative z-10 max-w-3xl">
          <motion.span
            {...fadeIn(0.05)}
            className="inline-flex items-center gap-2 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)]/70 px-3 py-1 text-[0.7rem] font-bold uppercase tracking-[0.14em] text-[var(--text-secondary)]"
            data-home-genre=""
          >
            <Compass className="h-3.5 w-3.5" aria-hidden="true" />
            {project.genre || t("dashboard.workspace")}
          </motion.span>
          <motion.h1 {...fadeIn(0.1)} className="mt-5 text-[3rem] font-black leading-[0.95] tracking-tight text-[var(--text-primary)] md:text-[4.4rem] lg:text-[5.6rem]">
            {project.title}
          </motion.h1>
          {project.description ? (
            <motion.p {...fadeIn(0.18)} className="mt-5 max-w-2xl text-base text-[var(--text-secondary)] md:text-lg">
              {project.description}
            </motion.p>
          ) : null}
          <motion.div {...fadeIn(0.22)} className="mt-8 flex flex-wrap gap-3">
            <Link
              href="/dashboard/manuscript"
              className="inline-flex items-center gap-2 rounded-full bg-[var(--primary)] px-6 py-3 text-sm font-extrabold text-white hover:opacity-90"
            >
              <Feather className="h-4 w-4" aria-hidden="true" />
              {t("dashboard.continue_writing")}
            </Link>
            <Link
              href="/dashboard/projects"
              className="inline-flex items-center gap-2 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)]/70 px-6 py-3 text-sm font-extrabold text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
            >
              <Sparkles className="h-4 w-4" aria-hidden="true" />
              {t("dashboard.manage_projects")}
            </Link>
          </motion.div>
          <StatsRow stats={stats} />
        </div>
      </section>
      <JumpCards stats={stats} />
    </div>
  );
}
