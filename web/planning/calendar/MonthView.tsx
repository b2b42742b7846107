"use client";

import { ChevronLeft, ChevronRight, Pencil, Plus, Trash2 } from "lucide-react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import type { CalendarEvent, CalendarSettings, CalendarSystem } from "./calendar-system";
import { eventsOnDay } from "./calendar-model";

export interface ActiveDay {
  year: number;
  month: number;
  day: number;
}

export interface MonthViewProps {
  settings: CalendarSettings;
  system: CalendarSystem;
  events: CalendarEvent[];
  monthName: string;
  activeDay: ActiveDay;
  synced: boolean;
  canWrite: boolean;
  locations: readonly WorldElement[];
  characters: readonly WorldElement[];
  onStep: (delta: 1 | -1) => void;
  onPickDay: (day: number) => void;
  onMark: () => void;
  onEdit: (eventId: string) => void;
  onDelete: (eventId: string) => void;
}

/** The wide layout: the month grid beside (or above) the agenda of the active day. */
export function MonthView(props: MonthViewProps) {
  const { settings, system, events, monthName, activeDay, synced, onStep, onPickDay } = props;
  const { t } = useLanguage();
  const untitled = t("timeline.event.untitled");
  const cells = system.buildMonthGrid(settings, settings.currentYear, settings.currentMonth);
  const columns = Math.max(1, settings.weekdays.length);
  return (
    <div className="flex flex-col gap-5 lg:flex-row lg:items-start">
      <section data-month-card="" className="min-w-0 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] lg:w-[70%]">
        <div className="flex items-center gap-3 border-b border-[var(--border-ui)] px-4 py-3">
          <button type="button" aria-label={t("calendar.actions.prev_month")} title={t("calendar.actions.prev_month")} onClick={() => onStep(-1)} className="inline-flex h-9 w-9 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)]">
            <ChevronLeft className="h-4 w-4" aria-hidden="true" />
          </button>
          <h2 data-month-title="" className="text-[1rem] font-black">{`${monthName} ${settings.currentYear}`}</h2>
          <button type="button" aria-label={t("calendar.actions.next_month")} title={t("calendar.actions.next_month")} onClick={() => onStep(1)} className="inline-flex h-9 w-9 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)]">
            <ChevronRight className="h-4 w-4" aria-hidden="true" />
          </button>
          <span data-sync-chip="" className="ml-auto rounded-full bg-[var(--surface-container)] px-3 py-1 text-[0.68rem] font-extrabold text-[var(--text-secondary)]">
            {synced ? t("calendar.sync.on") : t("calendar.sync.off")}
          </span>
        </div>
        <div className="grid" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
          {settings.weekdays.map((name, i) => (
            <div key={`${name}-${i}`} className="truncate border-b border-[var(--border-ui)] px-2 py-2 text-center text-[0.68rem] font-black uppercase tracking-[0.08em] text-[var(--text-tertiary)]">
              {name}
            </div>
          ))}
          {cells.map((cell) => {
            if (cell.day === null) return <div key={cell.key} aria-hidden="true" className="min-h-[110px] border-b border-r border-[var(--border-ui)] bg-[var(--surface-container)]/40 opacity-60" />;
            const dayEvents = eventsOnDay(events, settings, system, cell.year, cell.month, cell.day as number);
            const active = cell.day === activeDay.day && cell.month === activeDay.month && cell.year === activeDay.year;
            return (
              <button
                key={cell.key}
                type="button"
                data-day-cell={cell.day}
                aria-pressed={active}
                onClick={() => onPickDay(cell.day as number)}
                className={cn("flex min-h-[110px] flex-col gap-1 border-b border-r border-[var(--border-ui)] p-1.5 text-left", active && "bg-[var(--state-layer-primary)]")}
              >
                <span className="flex items-center justify-between text-[0.75rem] font-extrabold">
                  {cell.day}
                  {dayEvents.length > 0 ? <span className="rounded-full bg-[var(--primary)] px-1.5 text-[0.62rem] text-white">{dayEvents.length}</span> : null}
                </span>
                {dayEvents.slice(0, 2).map((event) => (
                  <span key={event.id} data-event-chip="" className="truncate rounded-md px-1.5 py-0.5 text-[0.66rem] font-bold" style={{ background: `${event.color}1f`, borderLeft: `2.5px solid ${event.color}` }}>
                    {event.title || untitled}
                  </span>
                ))}
                {dayEvents.length > 2 ? <span data-more="" className="text-[0.64rem] font-bold text-[var(--text-tertiary)]">{`+ ${dayEvents.length - 2} more`}</span> : null}
              </button>
            );
          })}
        </div>
      </section>
      <AgendaPanel {...props} />
    </div>
  );
}

function AgendaPanel({ settings, system, events, monthName, activeDay, canWrite, locations, characters, onMark, onEdit, onDelete }: MonthViewProps) {
  const { t } = useLanguage();
  const untitled = t("timeline.event.untitled");
  const dayEvents = eventsOnDay(events, settings, system, activeDay.year, activeDay.month, activeDay.day);
  return (
    <aside data-agenda="" className="flex flex-col gap-3 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-5 lg:sticky lg:top-5 lg:flex-1">
      <div className="flex items-center justify-between">
        <div>
          <h3 className="text-[0.7rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">Agenda</h3>
          <p data-agenda-day="" className="text-[0.95rem] font-black">{`${monthName} ${activeDay.day}, ${activeDay.year}`}</p>
        </div>
        {canWrite ? (
          <button type="button" aria-label={t("calendar.actions.add_event")} onClick={onMark} className="inline-flex h-9 w-9 items-center justify-center rounded-full bg-[var(--primary)] text-white">
            <Plus className="h-4 w-4" aria-hidden="true" />
          </button>
        ) : null}
      </div>
      {dayEvents.length === 0 ? (
        canWrite ? (
          <button type="button" onClick={onMark} className="rounded-2xl border border-dashed border-[var(--border-ui)] py-4 text-[0.8rem] font-extrabold text-[var(--text-secondary)]">
            {t("calendar.actions.add_event")}
          </button>
        ) : null
      ) : (
        dayEvents.map((event) => {
          const location = locations.find((l) => l.id === event.locationId);
          const people = characters.filter((c) => event.characterIds.includes(c.id));
          return (
            <article key={event.id} data-agenda-event="" className="rounded-2xl border border-[var(--border-ui)] p-3">
              <div className="flex items-center gap-2">
                <span className="h-2.5 w-2.5 shrink-0 rounded-full" style={{ background: event.color }} />
                <span className="min-w-0 flex-1 truncate text-[0.85rem] font-extrabold">{event.title || untitled}</span>
                {canWrite ? (
                  <>
                    <button type="button" aria-label="Edit" title="Edit" onClick={() => onEdit(event.id)} className="inline-flex h-7 w-7 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)]">
                      <Pencil className="h-3.5 w-3.5" aria-hidden="true" />
                    </button>
                    <button type="button" aria-label={t("common.delete")} title={t("common.delete")} onClick={() => onDelete(event.id)} className="inline-flex h-7 w-7 items-center justify-center rounded-full text-red-600 hover:bg-red-500/10">
                      <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
                    </button>
                  </>
                ) : null}
              </div>
              {event.description ? <p className="mt-1 line-clamp-3 text-[0.76rem] text-[var(--text-tertiary)]">{event.description}</p> : null}
              {location || people.length > 0 ? (
                <div className="mt-2 flex flex-wrap gap-1 border-t border-[var(--border-ui)] pt-2 text-[0.7rem]">
                  {location ? <span className="font-bold text-[var(--text-secondary)]">{location.name}</span> : null}
                  {people.map((person) => (
                    <span key={person.id} className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 font-bold">
                      {person.name}
                    </span>
                  ))}
                </div>
              ) : null}
            </article>
          );
        })
      )}
    </aside>
  );
}
