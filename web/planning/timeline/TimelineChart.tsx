"use client";

import { useEffect, useMemo, useRef, type MouseEvent as ReactMouseEvent } from "react";
import type { CivilDay } from "../calendar/civil-day";
import { civilDay } from "../calendar/civil-day";
import type { CalendarEvent, CalendarSettings, CalendarSystem } from "../calendar/calendar-system";
import { customMonthName } from "../calendar/calendar-system";
import { CHART, TRACK_HEIGHT, centredOffset, dragOffset, layoutTrack, xToDay } from "./geometry";

export interface PointerAnchor {
  top: number;
  left: number;
}

export interface TimelineChartProps {
  timelineId: string;
  events: CalendarEvent[];
  settings: CalendarSettings;
  system: CalendarSystem;
  today: CivilDay;
  selectedId: string | null;
  untitled: string;
  /** Null for roles that may not add events. */
  onCreateAt: ((day: CivilDay, anchor: PointerAnchor) => void) | null;
  onOpenEvent: (eventId: string, anchor: PointerAnchor) => void;
}

function gregorianMonthShort(month: number): string {
  // Only the month's name is asked of the locale; no date arithmetic here.
  return new Intl.DateTimeFormat(undefined, { month: "short", timeZone: "UTC" }).format(Date.UTC(2000, month - 1, 1));
}

/** The tick's two labels: the month (custom name or the locale's short name) over the year. */
function tickLabels(dayNumberValue: number, settings: CalendarSettings, system: CalendarSystem): [string, string] {
  const day = civilDay(dayNumberValue);
  if (settings.mode === "custom") {
    const parts = system.dateToCalendarParts(day, settings);
    const name = settings.months[parts.month - 1]?.name ? customMonthName(settings, parts.month) : `M${parts.month}`;
    return [name, String(parts.year)];
  }
  return [gregorianMonthShort(day.month), String(day.year)];
}

const anchorOf = (event: ReactMouseEvent) => ({ top: Math.round(event.clientY), left: Math.round(event.clientX) });

/** The horizontal line of a timeline: ticks, event dots and cards, dragged sideways, clicked to add. */
export function TimelineChart(props: TimelineChartProps) {
  const { timelineId, events, settings, system, today, selectedId, untitled, onCreateAt, onOpenEvent } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const drag = useRef({ dragging: false, startX: 0, startOffset: 0, moved: false });
  const layout = useMemo(
    () => layoutTrack(events, (event, position) => system.getEventDate(event, settings, position), today),
    [events, settings, system, today],
  );

  // A newly shown timeline, or a new width, starts centred.
  useEffect(() => {
    const element = scroller.current;
    if (element) element.scrollLeft = centredOffset(layout.width, element.clientWidth);
  }, [timelineId, layout.width]);

  // A vertical wheel turn scrolls sideways (the listener must be able to cancel the page's scroll).
  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      if (event.deltaY !== 0 && event.deltaX === 0) {
        event.preventDefault();
        element.scrollLeft += event.deltaY;
      }
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, []);

  const endDrag = () => {
    drag.current.dragging = false;
    scroller.current?.style.setProperty("cursor", "grab");
  };

  const handlers = {
    onMouseDown: (event: ReactMouseEvent) => {
      if (event.button !== 0 || !scroller.current) return;
      drag.current = { dragging: true, startX: event.clientX, startOffset: scroller.current.scrollLeft, moved: false };
      scroller.current.style.cursor = "grabbing";
    },
    onMouseMove: (event: ReactMouseEvent) => {
      if (!drag.current.dragging || !scroller.current) return;
      const next = dragOffset(drag.current.startOffset, drag.current.startX, event.clientX);
      scroller.current.scrollLeft = next.offset;
      if (next.moved) drag.current.moved = true;
    },
    onMouseUp: () => {
      endDrag();
      // The click that follows this release still sees the flag; it clears after it.
      setTimeout(() => (drag.current.moved = false), 0);
    },
    onMouseLeave: endDrag,
  };

  const onTrackClick = (event: ReactMouseEvent<HTMLDivElement>) => {
    if (drag.current.moved || !onCreateAt) return;
    const rect = event.currentTarget.getBoundingClientRect();
    onCreateAt(xToDay(event.clientX - rect.left, layout.range, layout.width), anchorOf(event));
  };

  const openEvent = (eventId: string) => (event: ReactMouseEvent) => {
    event.stopPropagation();
    if (drag.current.moved) return;
    onOpenEvent(eventId, anchorOf(event));
  };

  const ordered = [...layout.placed].sort((a, b) => Number(a.event.id === selectedId) - Number(b.event.id === selectedId));

  return (
    <div
      ref={scroller}
      data-timeline-scroller=""
      className="w-full select-none overflow-x-auto overflow-y-hidden [scrollbar-width:none] [&::-webkit-scrollbar]:hidden"
      style={{ cursor: "grab" }}
      {...handlers}
    >
      <div
        data-timeline-track=""
        data-range-start={layout.range.start}
        data-range-length={layout.length}
        onClick={onTrackClick}
        className="relative"
        style={{ width: layout.width, height: TRACK_HEIGHT }}
      >
        <div className="absolute left-0 right-0 rounded-full bg-[var(--border-ui)]" style={{ top: CHART.lineTop, height: CHART.lineHeight }} />
        {layout.tickDays.map((tick) => {
          const x = ((tick - layout.range.start) / layout.length) * layout.width;
          const [month, year] = tickLabels(tick, settings, system);
          return (
            <div key={tick} data-timeline-tick="">
              <div className="absolute bg-[var(--text-tertiary)]/50" style={{ left: x - CHART.tickWidth / 2, top: CHART.tickTop, width: CHART.tickWidth, height: CHART.tickHeight }} />
              <div
                className="absolute text-center text-[0.66rem] font-bold leading-tight text-[var(--text-tertiary)]"
                style={{ left: x - CHART.tickLabelMinWidth / 2, top: CHART.tickTop + CHART.tickLabelGap, minWidth: CHART.tickLabelMinWidth }}
              >
                <div>{month}</div>
                <div>{year}</div>
              </div>
            </div>
          );
        })}
        {ordered.map(({ event, position, x, above }) => {
          const selected = event.id === selectedId;
          const connector = above ? CHART.connectorAbove : CHART.connectorBelow;
          return (
            <div key={event.id} data-timeline-event={event.id} data-selected={selected ? "true" : "false"} style={{ zIndex: selected ? 2 : 1 }} className="absolute inset-0 pointer-events-none">
              <div
                className="absolute"
                style={{ left: x - CHART.connectorWidth / 2, top: connector.top, width: CHART.connectorWidth, height: connector.height, background: selected ? event.color : "var(--border-ui)" }}
              />
              <button
                type="button"
                aria-label={event.title || untitled}
                onClick={openEvent(event.id)}
                className="pointer-events-auto absolute rounded-full border-2 border-[var(--background-surface)] shadow"
                style={{ left: x - CHART.dotSize / 2, top: CHART.dotTop, width: CHART.dotSize, height: CHART.dotSize, background: event.color }}
              />
              <button
                type="button"
                data-timeline-card=""
                onClick={openEvent(event.id)}
                className="pointer-events-auto absolute rounded-2xl border bg-[var(--background-surface)] p-3 text-left shadow-sm"
                style={{ left: x - CHART.cardWidth / 2, top: above ? CHART.cardTopAbove : CHART.cardTopBelow, width: CHART.cardWidth, borderColor: selected ? event.color : "var(--border-ui)" }}
              >
                <div className="truncate text-[0.8rem] font-extrabold text-[var(--text-primary)]">{event.title || untitled}</div>
                <div className="truncate text-[0.7rem] font-bold" style={{ color: event.color }}>
                  {system.formatEventDate(event, settings, position)}
                </div>
                {event.description ? <div className="line-clamp-2 text-[0.72rem] text-[var(--text-tertiary)]">{event.description}</div> : null}
              </button>
            </div>
          );
        })}
      </div>
    </div>
  );
}
