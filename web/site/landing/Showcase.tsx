"use client";

import Link from "next/link";
import { AnimatePresence, motion } from "motion/react";
import {
  Archive,
  BookMarked,
  BookOpen,
  Brush,
  CalendarDays,
  Clock,
  Download,
  FileText,
  FolderOpen,
  Gem,
  LayoutDashboard,
  LayoutTemplate,
  Lightbulb,
  Library,
  Map,
  MapPin,
  Network,
  Palette,
  Settings,
  TrendingUp,
  Users,
  UsersRound,
  type LucideIcon,
} from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { SketchUnderline } from "./decorations";

export interface ShowcaseTab {
  key: string;
  icon: LucideIcon;
  /** The tab's picture; the last tab shows the tool grid instead. */
  picture: string | null;
}

export const SHOWCASE_TABS: readonly ShowcaseTab[] = [
  { key: "landing.workspace.tab.manuscript", icon: FileText, picture: "/manuscript.png" },
  { key: "landing.workspace.tab.characters", icon: Users, picture: "/characters dash.png" },
  { key: "landing.workspace.tab.world", icon: Map, picture: "/locations.png" },
  { key: "landing.workspace.tab.calendar", icon: CalendarDays, picture: "/calendar.png" },
  { key: "landing.workspace.tab.bento", icon: LayoutDashboard, picture: null },
];

export const TOOLS: readonly { name: string; icon: LucideIcon }[] = [
  { name: "Dashboard", icon: LayoutDashboard },
  { name: "Manuscript", icon: FileText },
  { name: "Characters", icon: Users },
  { name: "Locations", icon: MapPin },
  { name: "Lore", icon: BookMarked },
  { name: "Items", icon: Gem },
  { name: "Ideas", icon: Lightbulb },
  { name: "Maps", icon: Map },
  { name: "Timelines", icon: Clock },
  { name: "Calendar", icon: CalendarDays },
  { name: "Research", icon: Library },
  { name: "Encyclopedia", icon: BookOpen },
  { name: "Arcs", icon: TrendingUp },
  { name: "Projects", icon: FolderOpen },
  { name: "Files", icon: Archive },
  { name: "Relationships", icon: Network },
  { name: "Collaborators", icon: UsersRound },
  { name: "Settings", icon: Settings },
  { name: "Export", icon: Download },
  { name: "Color Schemes", icon: Palette },
  { name: "Drawing Organizer", icon: Brush },
  { name: "Strip Templates", icon: LayoutTemplate },
];

function ToolGrid() {
  return (
    <div data-tool-grid="" className="grid grid-cols-4 gap-3 p-4 md:grid-cols-6">
      {TOOLS.map(({ name, icon: Icon }) => (
        <div key={name} className="flex flex-col items-center gap-2 rounded-xl bg-[var(--background-surface)] p-3 text-center text-xs text-[var(--text-secondary)]">
          <Icon aria-hidden="true" className="h-5 w-5 text-[var(--primary)]" />
          {name}
        </div>
      ))}
    </div>
  );
}

/** The tabbed tour of the workspace. `active` is 0-based; the page owns it and its 5-second cycle. */
export function Showcase({ active, onSelect }: { active: number; onSelect: (index: number) => void }) {
  const { t } = useLanguage();
  const tab = SHOWCASE_TABS[active];
  const label = t(tab.key);
  const Icon = tab.icon;
  return (
    <>
      <div className="mx-auto max-w-3xl text-center">
        <h2 className="text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">
          <span className="relative inline-block">
            {t("landing.workspace.title")}
            <SketchUnderline />
          </span>
        </h2>
        <p className="mt-6 text-lg text-[var(--text-secondary)]">{t("landing.workspace.desc")}</p>
      </div>
      <div role="tablist" className="mx-auto mt-10 flex w-fit max-w-full flex-wrap justify-center gap-1 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] p-1.5">
        {SHOWCASE_TABS.map((item, index) => (
          <button
            key={item.key}
            type="button"
            role="tab"
            aria-selected={index === active}
            onClick={() => onSelect(index)}
            className={cn(
              "relative rounded-full px-4 py-2 text-sm font-medium transition-colors",
              index === active ? "text-[var(--on-primary)]" : "text-[var(--text-secondary)] hover:text-[var(--text-primary)]",
            )}
          >
            {index === active && (
              <motion.span layoutId="landing-tab" className="absolute inset-0 rounded-full bg-[var(--primary)]" transition={{ type: "spring", stiffness: 400, damping: 30 }} />
            )}
            <span className="relative">{t(item.key)}</span>
          </button>
        ))}
      </div>
      <div role="tabpanel" data-tab-panel={active + 1} className="mx-auto mt-10 max-w-6xl overflow-hidden rounded-3xl border border-[var(--border-ui)] bg-[var(--surface-container)]">
        <AnimatePresence mode="wait" initial={false}>
          <motion.div
            key={active}
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.3 }}
            className="grid grid-cols-1 items-center gap-8 p-6 md:grid-cols-[1fr_2fr] md:p-10"
          >
            <div>
              <span className="mb-4 inline-flex h-12 w-12 items-center justify-center rounded-2xl bg-[var(--primary-container)] text-[var(--primary)]">
                <Icon aria-hidden="true" className="h-6 w-6" />
              </span>
              <h3 className="text-2xl font-semibold text-[var(--text-primary)]">{label}</h3>
              <p className="mt-3 text-[var(--text-secondary)]">{t(`${tab.key}.desc`)}</p>
              <Link href="/login" className="mt-6 inline-flex h-10 items-center rounded-full bg-[var(--primary)] px-5 text-sm font-semibold text-[var(--on-primary)] hover:opacity-90">
                {`Explore ${label}`}
              </Link>
            </div>
            {tab.picture ? (
              <img src={tab.picture} alt={label} width={1920} height={1080} className="h-auto w-full rounded-2xl border border-[var(--border-ui)] shadow-xl" />
            ) : (
              <ToolGrid />
            )}
          </motion.div>
        </AnimatePresence>
      </div>
    </>
  );
}
