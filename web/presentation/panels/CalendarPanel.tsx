"use client";

import { calendarCells, pick } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";

const ACCENT = MODULE_STYLES.calendar.accent;

/** One card per calendar with a decorative month: the same 31 days whatever the calendar's months. */
export function CalendarPanel({ state, onSelect, t }: PanelProps) {
  const calendars = state.worldElements.filter((element) => element.type === "calendar");
  if (calendars.length === 0) return <EmptyCard icon={MODULE_STYLES.calendar.icon} title={t("view.empty.calendars")} t={t} />;
  const cells = calendarCells();
  return (
    <div className="grid grid-cols-1 gap-5 min-[900px]:grid-cols-2" data-view-panel="calendar">
      {calendars.map((calendar) => (
        <Frosted key={calendar.id} className="p-5">
          <Selectable id={calendar.id} onSelect={onSelect}>
            <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
              {pick(calendar.attributes, ["currentMonth"], t("view.calendar.month"))} / {pick(calendar.attributes, ["currentYear"], t("view.calendar.year"))}
            </span>
            <span className="mt-1 block text-xl font-bold">{calendar.name || t("view.type.calendar")}</span>
            <span className="mt-4 grid grid-cols-7 gap-1.5">
              {cells.map((cell, position) => (
                <span
                  key={position}
                  data-calendar-cell={cell.day ?? ""}
                  className="flex aspect-square items-center justify-center rounded-[10px] text-xs font-semibold"
                  style={{ background: cell.tinted ? `${ACCENT}33` : "rgba(120,120,128,0.08)", color: cell.tinted ? ACCENT : undefined }}
                >
                  {cell.day ?? ""}
                </span>
              ))}
            </span>
          </Selectable>
        </Frosted>
      ))}
    </div>
  );
}
