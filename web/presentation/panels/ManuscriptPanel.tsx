"use client";

import { getChapterText } from "@/web/foundation/data";
import { averageWords, chapterNumber, firstLine, groupDigits, viewText } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { Frosted, MetricCard, Selectable } from "../parts";

export function ManuscriptPanel({ state, counts, onSelect, t }: PanelProps) {
  const accent = MODULE_STYLES.manuscript.accent;
  return (
    <div className="flex flex-col gap-5" data-view-panel="manuscript">
      <div className="grid grid-cols-3 gap-4">
        <MetricCard compact label={t("view.metric.chapters")} value={counts.chapters} accent={accent} />
        <MetricCard compact label={t("view.metric.totalWords")} value={groupDigits(counts.words)} accent={accent} />
        <MetricCard compact label={t("view.metric.avgChapter")} value={groupDigits(averageWords(counts.words, counts.chapters))} accent={accent} />
      </div>
      <Frosted className="p-3">
        {state.chapters.map((chapter, index) => {
          const line = firstLine(viewText(getChapterText(chapter.content)));
          return (
            <Selectable key={chapter.id} id={chapter.id} onSelect={onSelect} className="rounded-[18px] px-4 py-3 hover:bg-[rgba(120,120,128,0.08)]">
              <span className="flex items-center gap-4">
                <span className="w-8 text-lg font-bold tabular-nums" style={{ color: accent }}>
                  {chapterNumber(index)}
                </span>
                <span className="min-w-0 flex-1">
                  <span className="block truncate font-semibold">{chapter.title || t("manuscript.chapter.untitled")}</span>
                  <span className="block truncate text-sm opacity-65">{line || t("view.empty.noText")}</span>
                </span>
                <span className="shrink-0 rounded-full bg-[rgba(120,120,128,0.12)] px-3 py-1 text-xs font-semibold">
                  {t("view.count.words", { count: groupDigits(chapter.word_count || 0) })}
                </span>
              </span>
            </Selectable>
          );
        })}
      </Frosted>
    </div>
  );
}
