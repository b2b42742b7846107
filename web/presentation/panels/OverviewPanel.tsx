"use client";

import { compositionRows, groupDigits } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { CompositionBars, Frosted, ListRow, MetricCard, PanelTitle, Selectable } from "../parts";

/** The first item of the filtered index leads; the next seven form the pulse. */
export const PULSE_FIRST = 1;
export const PULSE_END = 8;

export function OverviewPanel({ state, counts, filtered, onSelect, t }: PanelProps) {
  const accent = MODULE_STYLES.dashboard.accent;
  const latest = filtered[0];
  const entries = state.worldElements.length;
  return (
    <div className="flex flex-col gap-5" data-view-panel="dashboard">
      <Frosted className="p-6 min-[900px]:p-8">
        <span className="inline-block rounded-full px-3 py-1 text-xs font-semibold" style={{ background: `${accent}1f`, color: accent }}>
          {t("view.overview.projectState")}
        </span>
        <h2 className="mt-3 text-3xl font-bold tracking-tight">{state.projectTitle}</h2>
        <p className="mt-2 max-w-3xl opacity-75">
          {t("view.overview.summary", { words: groupDigits(counts.words), chapters: counts.chapters, entries })}
        </p>
        {latest ? (
          <Selectable id={latest.id} onSelect={onSelect} className="mt-5 max-w-md rounded-[20px] bg-[rgba(120,120,128,0.1)] p-4">
            <span className="block text-xs font-semibold uppercase tracking-wide opacity-60" data-latest-update="">
              {t("view.overview.latestChange")}
            </span>
            <span className="mt-1 block truncate font-bold">{latest.title}</span>
          </Selectable>
        ) : null}
      </Frosted>
      <div className="grid grid-cols-2 gap-5 min-[1200px]:grid-cols-4">
        <MetricCard label={t("view.metric.words")} value={groupDigits(counts.words)} accent={accent} />
        <MetricCard label={t("view.metric.characters")} value={counts.characters} accent={MODULE_STYLES.characters.accent} />
        <MetricCard label={t("view.metric.worldEntries")} value={entries} accent={MODULE_STYLES.lore.accent} />
        <MetricCard label={t("view.metric.files")} value={counts.files} accent={MODULE_STYLES.files.accent} />
      </div>
      <div className="grid gap-5 min-[1200px]:grid-cols-[3fr_2fr]">
        <Frosted className="p-5" data-project-pulse="">
          <PanelTitle>{t("view.section.projectPulse")}</PanelTitle>
          <div className="flex flex-col">
            {filtered.slice(PULSE_FIRST, PULSE_END).map((item, position) => (
              <ListRow key={item.id} item={item} position={position} onSelect={onSelect} />
            ))}
          </div>
        </Frosted>
        <Frosted className="p-5">
          <PanelTitle>{t("view.section.composition")}</PanelTitle>
          <CompositionBars rows={compositionRows(counts)} t={t} />
        </Frosted>
      </div>
    </div>
  );
}
