"use client";

import { dateLabel } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { Frosted, Selectable } from "../parts";

const ACCENT = MODULE_STYLES.projects.accent;

export function ProjectsPanel({ state, onSelect, t }: PanelProps) {
  return (
    <div className="grid grid-cols-1 gap-5 min-[900px]:grid-cols-2 min-[1536px]:grid-cols-3" data-view-panel="projects">
      {state.projects.map((project) => {
        const active = project.id === state.activeProjectId;
        return (
          <Frosted key={project.id} className="h-full" data-active-project={active ? "true" : "false"}>
            <Selectable
              id={project.id}
              onSelect={onSelect}
              className="h-full rounded-[28px] p-5"
            >
              <span className="block h-full" style={active ? { outline: `2px solid ${ACCENT}`, outlineOffset: 12, borderRadius: 20 } : undefined}>
                <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
                  {project.genre || t("view.common.project")}
                </span>
                <span className="mt-1 block text-xl font-bold">{project.title}</span>
                <span className="mt-2 line-clamp-3 block text-sm opacity-75">{project.description || t("view.empty.projectDescription")}</span>
                <span className="mt-3 block text-xs opacity-60">{t("view.common.updated", { date: dateLabel(project.updated_at) })}</span>
              </span>
            </Selectable>
          </Frosted>
        );
      })}
    </div>
  );
}
