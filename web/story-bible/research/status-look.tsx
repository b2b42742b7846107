"use client";

import { Archive, BookOpen, CircleCheck, CircleDot, FileText, Film, Globe, Lightbulb, Link2, Mic, type LucideIcon } from "lucide-react";
import { cn } from "@/web/foundation/ui/cn";
import { sourceTypeOf, statusOf } from "./research-model";

const STATUS_ICONS: Record<string, LucideIcon> = { active: CircleDot, lead: Lightbulb, resolved: CircleCheck, archived: Archive };
const SOURCE_ICONS: Record<string, LucideIcon> = { web: Globe, book: BookOpen, article: FileText, interview: Mic, video: Film, other: Link2 };

export function StatusIcon({ value, className }: { value: string; className?: string }) {
  const Icon = STATUS_ICONS[statusOf(value).value];
  return <Icon className={className} aria-hidden="true" />;
}

export function SourceTypeIcon({ value, className }: { value: string; className?: string }) {
  const Icon = SOURCE_ICONS[sourceTypeOf(value).value];
  return <Icon className={className} aria-hidden="true" />;
}

/** A status's icon and label on its tinted colour; `tint` is the background's alpha digits. */
export function StatusBadge({ value, tint, caption }: { value: string; tint: "15" | "18"; caption?: string }) {
  const status = statusOf(value);
  return (
    <span className="inline-flex w-fit items-center gap-2">
      <span
        data-status-badge={status.value}
        className={cn("inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-[0.62rem] font-black uppercase tracking-[0.1em]")}
        style={{ color: status.color, borderColor: `${status.color}40`, background: `${status.color}${tint}` }}
      >
        <StatusIcon value={value} className="h-3 w-3" />
        {status.label}
      </span>
      {caption ? <span className="text-[0.62rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">{caption}</span> : null}
    </span>
  );
}
