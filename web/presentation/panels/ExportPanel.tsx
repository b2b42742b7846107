"use client";

import { compositionRows } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { CompositionBars, Frosted, MetricCard, PanelTitle } from "../parts";

/** What an export would hold, in counts, and how the project's material is spread. */
export function ExportPanel({ state, counts, t }: PanelProps) {
  const accent = MODULE_STYLES.export.accent;
  return (
    <div className="flex flex-col gap-5" data-view-panel="export">
      <div className="grid grid-cols-2 gap-5 min-[1200px]:grid-cols-4">
        <MetricCard label={t("view.export.manuscript")} value={t("view.count.chapters", { count: counts.chapters })} accent={accent} />
        <MetricCard label={t("view.export.worldBible")} value={t("view.count.entries", { count: state.worldElements.length })} accent={accent} />
        <MetricCard label={t("view.export.characterPack")} value={t("view.count.profiles", { count: counts.characters })} accent={accent} />
        <MetricCard label={t("view.export.mediaAssets")} value={t("view.count.files", { count: counts.files })} accent={accent} />
      </div>
      <Frosted className="p-5">
        <PanelTitle>{t("view.export.readiness")}</PanelTitle>
        <CompositionBars rows={compositionRows(counts)} t={t} />
      </Frosted>
    </div>
  );
}
