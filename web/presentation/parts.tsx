"use client";

// The building blocks of the presentation: the frosted panel, accent tiles,
// list rows, element cards, metric cards, the composition bars and the empty
// card. Every clickable block selects its record through `onSelect`.
import type { LucideIcon } from "lucide-react";
import { motion } from "motion/react";
import type { ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";
import type { CompositionRow, PresentationItem, Translate } from "./derivations";
import { dateLabel, elementSummary, kindLabel } from "./derivations";
import { kindStyle } from "./modules";
import type { WorldElement } from "@/web/foundation/data";

export function Frosted({ className, children, ...rest }: { className?: string; children: ReactNode } & Record<`data-${string}`, string>) {
  return (
    <section
      {...rest}
      className={cn(
        "rounded-[28px] border border-[rgba(120,120,128,0.22)] bg-[rgba(255,255,255,0.72)] shadow-[0_18px_60px_rgba(15,23,42,0.08)] backdrop-blur-[22px]",
        "dark:border-[rgba(255,255,255,0.1)] dark:bg-[rgba(24,24,27,0.72)] dark:shadow-[0_18px_60px_rgba(0,0,0,0.28)]",
        className,
      )}
    >
      {children}
    </section>
  );
}

export function AccentTile({ icon: Icon, accent, size = 40 }: { icon: LucideIcon; accent: string; size?: number }) {
  return (
    <span
      aria-hidden="true"
      className="flex shrink-0 items-center justify-center rounded-[14px] text-white"
      style={{ width: size, height: size, background: `linear-gradient(135deg, ${accent}, ${accent}cc)` }}
    >
      <Icon size={Math.round(size * 0.5)} />
    </span>
  );
}

export function PanelTitle({ children }: { children: ReactNode }) {
  return <h2 className="mb-4 text-xl font-bold tracking-tight">{children}</h2>;
}

/** A button that fills its block and selects a record. */
export function Selectable({ id, onSelect, className, children, label }: { id: string; onSelect: (id: string) => void; className?: string; children: ReactNode; label?: string }) {
  return (
    <button type="button" data-view-item={id} aria-label={label} onClick={() => onSelect(id)} className={cn("block w-full cursor-pointer text-left", className)}>
      {children}
    </button>
  );
}

/** A row of the pulse and the codex: tile, title, label and date; a presence dot when someone has it open. */
export function ListRow({ item, position, onSelect, present = false }: { item: PresentationItem; position: number; onSelect: (id: string) => void; present?: boolean }) {
  return (
    <Selectable id={item.id} onSelect={onSelect} className={cn("rounded-[16px] px-3 py-2.5", position % 2 === 1 && "bg-[rgba(120,120,128,0.08)]")}>
      <span className="flex items-center gap-3">
        <AccentTile icon={item.icon} accent={item.accent} size={34} />
        <span className="min-w-0 flex-1">
          <span className="block truncate font-semibold">{item.title}</span>
          <span className="block truncate text-xs opacity-60">
            {item.label} / {dateLabel(item.updatedAt)}
          </span>
        </span>
        {present ? (
          <span
            data-presence-dot=""
            aria-hidden="true"
            className="size-6 shrink-0 rounded-full border-2 border-white"
            style={{ background: item.accent }}
          />
        ) : null}
      </span>
    </Selectable>
  );
}

/** A card for one world element: tile, kind and date, name, summary. */
export function ElementCard({ element, position, onSelect, t, icon }: { element: WorldElement; position: number; onSelect: (id: string) => void; t: Translate; icon?: LucideIcon }) {
  const style = kindStyle(element.type);
  return (
    <motion.div initial={{ opacity: 0, y: 16 }} animate={{ opacity: 1, y: 0 }} transition={{ delay: 0.035 * position }}>
      <Frosted className="h-full">
        <Selectable id={element.id} onSelect={onSelect} className="h-full p-5">
          <AccentTile icon={icon ?? style.icon} accent={style.accent} />
          <span className="mt-3 block text-xs font-semibold uppercase tracking-wide opacity-60">
            {kindLabel(element.type, t)} / {dateLabel(element.updated_at)}
          </span>
          <span className="mt-1 block text-lg font-bold">{element.name || t("world.entry.untitled")}</span>
          <span className="mt-2 line-clamp-4 block text-sm opacity-75">{elementSummary(element) || t("view.empty.viewText")}</span>
        </Selectable>
      </Frosted>
    </motion.div>
  );
}

export function MetricCard({ label, value, accent, compact = false }: { label: string; value: ReactNode; accent: string; compact?: boolean }) {
  return (
    <Frosted className={compact ? "p-4" : "p-5"} data-view-metric={label}>
      <span className="block text-xs font-semibold uppercase tracking-wide opacity-60">{label}</span>
      <span className={cn("mt-1 block font-bold tracking-tight", compact ? "text-2xl" : "text-3xl")} style={{ color: accent }}>
        {value}
      </span>
    </Frosted>
  );
}

export function CompositionBars({ rows, t }: { rows: CompositionRow[]; t: Translate }) {
  return (
    <ul className="flex flex-col gap-3">
      {rows.map((row) => (
        <li key={row.key} data-composition-row={row.key}>
          <span className="flex justify-between text-sm">
            <span>{t(row.labelKey)}</span>
            <span className="font-semibold">{row.count}</span>
          </span>
          <span className="mt-1 block h-2 overflow-hidden rounded-full bg-[rgba(120,120,128,0.16)]">
            <span className="block h-full rounded-full" style={{ width: `${row.share * 100}%`, background: row.accent }} />
          </span>
        </li>
      ))}
    </ul>
  );
}

export function EmptyCard({ icon: Icon, title, t }: { icon: LucideIcon; title: string; t: Translate }) {
  return (
    <Frosted className="flex flex-col items-center gap-3 p-10 text-center" data-view-empty="">
      <Icon size={36} aria-hidden="true" className="opacity-50" />
      <h2 className="text-lg font-bold">{title}</h2>
      <p className="text-sm opacity-70">{t("view.empty.editorHint")}</p>
    </Frosted>
  );
}
