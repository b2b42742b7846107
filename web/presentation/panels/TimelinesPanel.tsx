"use client";

import { pick, timelineEvents, viewText, type TimelineEvent } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";

const ACCENT = MODULE_STYLES.timelines.accent;

export function TimelinesPanel({ state, onSelect, t }: PanelProps) {
  const timelines = state.worldElements.filter((element) => element.type === "timeline");
  if (timelines.length === 0) return <EmptyCard icon={MODULE_STYLES.timelines.icon} title={t("view.empty.timelines")} t={t} />;
  return (
    <div className="flex flex-col gap-5" data-view-panel="timelines">
      {timelines.map((timeline) => {
        const stored = timelineEvents(timeline);
        const events: TimelineEvent[] =
          stored.length > 0
            ? stored
            : [
                {
                  id: `${timeline.id}-placeholder`,
                  title: t("view.empty.events"),
                  date: pick(timeline.attributes, ["era", "scope"], t("view.common.draft")),
                  detail: viewText(timeline.description) || t("view.empty.addEvents"),
                },
              ];
        return (
          <Frosted key={timeline.id} className="p-5">
            <Selectable id={timeline.id} onSelect={onSelect}>
              <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
                {t("view.type.timeline")}
              </span>
              <span className="mt-1 block text-xl font-bold">{timeline.name || t("view.empty.untitledTimeline")}</span>
              <span className="mt-4 flex flex-col gap-2">
                {events.map((event, position) => (
                  <span key={event.id} className="flex gap-4 rounded-[14px] bg-[rgba(120,120,128,0.08)] p-3" data-timeline-event="">
                    <span className="w-24 shrink-0 text-sm font-semibold" style={position === 0 ? { color: ACCENT } : undefined}>
                      {event.date || t("view.timeline.beat", { count: position + 1 })}
                    </span>
                    <span className="min-w-0 flex-1">
                      <span className="block font-semibold">{event.title}</span>
                      {event.detail ? <span className="block text-sm opacity-70">{event.detail}</span> : null}
                    </span>
                  </span>
                ))}
              </span>
            </Selectable>
          </Frosted>
        );
      })}
    </div>
  );
}
