"use client";

import { Calendar, Check, ImageIcon, Loader2, Trash2 } from "lucide-react";
import type { ProjectRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton, PageIconButton } from "../page-kit";
import { CoverTile } from "./CoverTile";
import { formatProjectDate, genreLabel } from "./project-model";

export interface ProjectCardProps {
  project: ProjectRow;
  active: boolean;
  activating: boolean;
  canDelete: boolean;
  onActivate: () => void;
  onDelete: () => void;
  onCover: () => void;
}

export function ProjectCard({ project, active, activating, canDelete, onActivate, onDelete, onCover }: ProjectCardProps) {
  const { t, language } = useLanguage();
  return (
    <article
      data-project-card={project.id}
      data-active={active ? "true" : "false"}
      onClick={active ? undefined : onActivate}
      className={cn(
        "flex min-h-[220px] flex-col rounded-[24px] border p-5 transition",
        active
          ? "border-[var(--primary)] bg-[var(--state-layer-primary)] ring-1 ring-[var(--primary)]"
          : "cursor-pointer border-[var(--border-ui)] bg-[var(--background-surface)] hover:-translate-y-[3px] hover:shadow-md",
      )}
    >
      <div className="flex items-start gap-3">
        <CoverTile title={project.title} settings={project.settings} />
        <div className="min-w-0 flex-1">
          <h3 className="truncate text-base font-black text-[var(--text-primary)]" data-project-title="">
            {project.title}
          </h3>
          <p className="truncate text-xs capitalize text-[var(--text-tertiary)]">{genreLabel(project.genre)}</p>
        </div>
        {active ? (
          <span className="inline-flex items-center gap-1 rounded-full bg-[var(--primary)] px-2.5 py-1 text-[0.66rem] font-extrabold uppercase tracking-[0.1em] text-white">
            <Check className="h-3 w-3" aria-hidden="true" />
            {t("projects.activeBadge")}
          </span>
        ) : null}
      </div>
      <p className="mt-4 line-clamp-2 flex-1 text-sm text-[var(--text-secondary)]">{project.description || "No description yet."}</p>
      <p className="mt-3 flex items-center gap-1.5 text-xs text-[var(--text-tertiary)]" data-project-date="">
        <Calendar className="h-3.5 w-3.5" aria-hidden="true" />
        {formatProjectDate(project.updated_at, language)}
      </p>
      {/* The footer's clicks stay here: they must not also activate the card. */}
      <div className="mt-4 flex items-center justify-between gap-2 border-t border-[var(--border-ui)] pt-3" onClick={(event) => event.stopPropagation()}>
        {canDelete ? <PageIconButton icon={<Trash2 aria-hidden="true" />} tooltip="Delete project" variant="danger" onClick={onDelete} /> : <span />}
        {active ? (
          <PageIconButton icon={<ImageIcon aria-hidden="true" />} tooltip="Change cover image" onClick={onCover} />
        ) : (
          <PageButton size="sm" variant="outline" onClick={onActivate} disabled={activating} icon={activating ? <Loader2 className="animate-spin" aria-hidden="true" /> : undefined}>
            {t("projects.setActive")}
          </PageButton>
        )}
      </div>
    </article>
  );
}
