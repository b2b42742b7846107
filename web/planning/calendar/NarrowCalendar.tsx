"use client";

import { ChevronLeft, ChevronRight } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { weekdayMondayFirst } from "./civil-day";
import { daysInShownMonth, eventsOnDay, stripDays } from "./calendar-model";
import type { MonthViewProps } from "./MonthView";

export interface NarrowCalendarProps extends MonthViewProps {
  view: "strip" | "grid";
  onView: (view: "strip" | "grid") => void;
}

function narrowWeekday(year: number, month: number, day: number): string {
  // The locale's narrow name of a Monday-first weekday index (1 January 2024 was a Monday).
  const index = weekdayMondayFirst({ year, month, day });
  return new Intl.DateTimeFormat(undefined, { weekday: "narrow", timeZone: "UTC" }).format(Date.UTC(2024, 0, 1 + index));
}

/** Narrow windows: month switcher, then the agenda strip or a small grid. */
export function NarrowCalendar(props: NarrowCalendarProps) {
  const { settings, system, events, monthName, activeDay, canWrite, view, onView, onStep, onPickDay, onMark, onEdit } = props;
  const { t } = useLanguage();
  const untitled = t("timeline.event.untitled");
  const { currentYear: year, currentMonth: month } = settings;
  const monthDays = daysInShownMonth(settings, year, month);
  const cells = system.buildMonthGrid(settings, year, month);

  const weekdayInitial = (day: number) => {
    if (settings.mode !== "custom") return narrowWeekday(year, month, day);
    const position = cells.findIndex((cell) => cell.day === day);
    const name = settings.weekdays[position % Math.max(1, settings.weekdays.length)] ?? "";
    return name ? name.charAt(0) : "?";
  };
  const dayEvents = eventsOnDay(events, settings, system, activeDay.year, activeDay.month, activeDay.day);
  const switchButton = (value: "strip" | "grid", label: string) => (
    <button type="button" aria-pressed={view === value} onClick={() => onView(value)} className={cn("rounded-full px-3 py-1 text-[0.72rem] font-extrabold", view === value ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)]")}>
      {label}
    </button>
  );

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center gap-2 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-3">
        <button type="button" aria-label={t("calendar.actions.prev_month")} onClick={() => onStep(-1)} className="inline-flex h-8 w-8 items-center justify-center rounded-full border border-[var(--border-ui)]">
          <ChevronLeft className="h-4 w-4" aria-hidden="true" />
        </button>
        <h2 data-month-title="" className="flex-1 text-center text-[0.92rem] font-black">{`${monthName} ${year}`}</h2>
        <button type="button" aria-label={t("calendar.actions.next_month")} onClick={() => onStep(1)} className="inline-flex h-8 w-8 items-center justify-center rounded-full border border-[var(--border-ui)]">
          <ChevronRight className="h-4 w-4" aria-hidden="true" />
        </button>
        <div className="ml-1 flex rounded-full bg-[var(--surface-container)] p-0.5">
          {switchButton("strip", "Agenda")}
          {switchButton("grid", "Grid")}
        </div>
      </div>
      {view === "grid" ? (
        <div className="grid rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-2" style={{ gridTemplateColumns: `repeat(${Math.max(1, settings.weekdays.length)}, minmax(0, 1fr))` }}>
          {settings.weekdays.map((name, i) => (
            <div key={`${name}-${i}`} className="text-center text-[0.66rem] font-black text-[var(--text-tertiary)]">
              {name.charAt(0)}
            </div>
          ))}
          {cells.map((cell) =>
            cell.day === null ? (
              <div key={cell.key} className="min-h-[48px]" />
            ) : (
              <button
                key={cell.key}
                type="button"
                data-day-cell={cell.day}
                onClick={() => {
                  onPickDay(cell.day as number);
                  onView("strip");
                }}
                className="flex min-h-[48px] flex-col items-center gap-1 rounded-xl pt-1 text-[0.75rem] font-bold"
              >
                {cell.day}
                <span className="flex gap-0.5">
                  {eventsOnDay(events, settings, system, cell.year, cell.month, cell.day as number)
                    .slice(0, 3)
                    .map((event) => (
                      <span key={event.id} className="h-1.5 w-1.5 rounded-full" style={{ background: event.color }} />
                    ))}
                </span>
              </button>
            ),
          )}
        </div>
      ) : (
        <>
          <div data-agenda-strip="" className="flex justify-between gap-1">
            {stripDays(activeDay.day, monthDays).map((day) => {
              const busy = eventsOnDay(events, settings, system, year, month, day).length > 0;
              return (
                <button key={day} type="button" data-strip-day={day} onClick={() => onPickDay(day)} className={cn("flex w-11 flex-col items-center gap-0.5 rounded-2xl py-2 text-[0.72rem] font-bold", day === activeDay.day ? "bg-[var(--primary)] text-white" : "bg-[var(--background-surface)]")}>
                  <span data-strip-weekday="">{weekdayInitial(day)}</span>
                  <span className="text-[0.9rem] font-black">{day}</span>
                  <span className={cn("h-1 w-1 rounded-full", busy ? "bg-current" : "bg-transparent")} />
                </button>
              );
            })}
          </div>
          <h3 className="text-[0.8rem] font-black">{`Agenda • ${monthName} ${activeDay.day}`}</h3>
          {dayEvents.length === 0 ? <p className="text-[0.8rem] text-[var(--text-tertiary)]">No events scheduled.</p> : null}
          {dayEvents.map((event) => (
            <button key={event.id} type="button" onClick={() => onEdit(event.id)} className="rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-3 text-left">
              <span className="flex items-center gap-2 text-[0.85rem] font-extrabold">
                <span className="h-2.5 w-2.5 rounded-full" style={{ background: event.color }} />
                {event.title || untitled}
              </span>
              {event.description ? <span className="line-clamp-2 text-[0.76rem] text-[var(--text-tertiary)]">{event.description}</span> : null}
            </button>
          ))}
          {canWrite ? (
            <button type="button" onClick={onMark} className="rounded-full border border-dashed border-[var(--border-ui)] py-3 text-[0.8rem] font-extrabold text-[var(--text-secondary)]">
              {t("calendar.actions.add_event")}
            </button>
          ) : null}
        </>
      )}
    </div>
  );
}
