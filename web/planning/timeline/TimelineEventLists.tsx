"use client";

import { Pencil, Plus, Trash2 } from "lucide-react";
import type { MouseEvent as ReactMouseEvent } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { PageIconButton, SearchField } from "@/web/workspace";
import type { CalendarEvent, CalendarSettings, CalendarSystem } from "../calendar/calendar-system";
import type { PointerAnchor } from "./TimelineChart";

/** An event with its list position, in the order the line shows them. */
export interface OrderedEvent {
  event: CalendarEvent;
  position: number;
}

interface ListProps {
  ordered: OrderedEvent[];
  settings: CalendarSettings;
  system: CalendarSystem;
  untitled: string;
  canWrite: boolean;
  onOpen: (eventId: string, anchor: PointerAnchor | null) => void;
  onDelete: (eventId: string) => void;
}

const anchorOf = (event: ReactMouseEvent) => ({ top: Math.round(event.clientY), left: Math.round(event.clientX) });

/** The table of every event in line order (wide windows). */
export function TimelineTable({ ordered, settings, system, untitled, canWrite, onOpen, onDelete }: ListProps) {
  const { t } = useLanguage();
  const head = "px-4 py-3 text-left text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";
  return (
    <div className="overflow-x-auto rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)]">
      <table className="w-full border-collapse" data-timeline-table="">
        <thead>
          <tr className="border-b border-[var(--border-ui)]">
            <th className={head}>{t("calendar.fields.event_date")}</th>
            <th className={head}>{t("timeline.fields.event_title")}</th>
            <th className={head}>{t("timeline.fields.event_notes")}</th>
            <th className={cn(head, "text-right")}>Actions</th>
          </tr>
        </thead>
        <tbody>
          {ordered.length === 0 ? (
            <tr>
              <td colSpan={4} className="px-4 py-6 text-center text-[0.82rem] text-[var(--text-tertiary)]">
                {t("timeline.line.empty")}
              </td>
            </tr>
          ) : (
            ordered.map(({ event, position }) => (
              <tr key={event.id} className="group border-b border-[var(--border-ui)] last:border-0">
                <td className="px-4 py-3 text-[0.8rem] font-bold">
                  <span className="mr-2 inline-block h-2.5 w-2.5 rounded-full" style={{ background: event.color }} />
                  {system.formatEventDate(event, settings, position)}
                </td>
                <td className="px-4 py-3 text-[0.82rem] font-extrabold">{event.title || untitled}</td>
                <td className="px-4 py-3 text-[0.8rem] text-[var(--text-secondary)]">{event.description || "—"}</td>
                <td className="px-4 py-2 text-right">
                  {canWrite ? (
                    <span className="inline-flex gap-1 opacity-0 transition group-hover:opacity-100 group-focus-within:opacity-100 max-md:opacity-100">
                      <button
                        type="button"
                        title="Edit"
                        aria-label="Edit"
                        onClick={(e) => onOpen(event.id, anchorOf(e))}
                        className="inline-flex h-8 w-8 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
                      >
                        <Pencil className="h-4 w-4" aria-hidden="true" />
                      </button>
                      <PageIconButton size="sm" variant="danger" icon={<Trash2 />} tooltip={t("common.delete")} onClick={() => onDelete(event.id)} />
                    </span>
                  ) : null}
                </td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    </div>
  );
}

interface NarrowProps extends Omit<ListProps, "onDelete"> {
  search: string;
  onSearch: (text: string) => void;
  onAdd: (() => void) | null;
}

/** The vertical list of narrow windows, filtered by a search. */
export function NarrowEventList({ ordered, settings, system, untitled, onOpen, search, onSearch, onAdd }: NarrowProps) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-4">
      <div className="sticky top-0 z-10 bg-[var(--background-surface)] pb-2">
        <SearchField value={search} onChange={onSearch} placeholder="Search events..." />
      </div>
      {ordered.length === 0 ? (
        <p className="text-[0.82rem] text-[var(--text-tertiary)]">{t("timeline.line.empty")}</p>
      ) : (
        <ol className="relative ml-2 flex flex-col gap-4 border-l-2 border-[var(--border-ui)] pl-6" data-timeline-narrow="">
          {ordered.map(({ event, position }) => (
            <li key={event.id} className="relative">
              <button
                type="button"
                aria-label={event.title || untitled}
                onClick={(e) => onOpen(event.id, anchorOf(e))}
                className="absolute -left-[35px] top-3 h-[18px] w-[18px] rounded-full border-2 border-[var(--background-surface)]"
                style={{ background: event.color }}
              />
              <button type="button" onClick={(e) => onOpen(event.id, anchorOf(e))} className="w-full rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-3 text-left">
                <span className="inline-block rounded-full px-2 py-0.5 text-[0.66rem] font-extrabold" style={{ background: `${event.color}1f`, color: event.color }}>
                  {system.formatEventDate(event, settings, position)}
                </span>
                <div className="mt-1 text-[0.85rem] font-extrabold text-[var(--text-primary)]">{event.title || untitled}</div>
                {event.description ? <div className="line-clamp-3 text-[0.76rem] text-[var(--text-tertiary)]">{event.description}</div> : null}
              </button>
            </li>
          ))}
        </ol>
      )}
      {onAdd ? (
        <button type="button" onClick={onAdd} className="inline-flex items-center justify-center gap-2 rounded-full border border-dashed border-[var(--border-ui)] py-3 text-[0.8rem] font-extrabold text-[var(--text-secondary)]">
          <Plus className="h-4 w-4" aria-hidden="true" />
          {t("timeline.actions.add_event")}
        </button>
      ) : null}
    </div>
  );
}
