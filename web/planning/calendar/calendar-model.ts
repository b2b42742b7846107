/**
 * The calendar page's rules without React: the draft of a calendar element,
 * what counts as a change, month navigation, marking and editing events, the
 * agenda strip, and the shared list of a linked timeline.
 */
import type { WorldElement } from "@/web/foundation/data";
import { daysInGregorianMonth, formatIsoDay, parseIsoDay } from "./civil-day";
import {
  type CalendarEvent,
  type CalendarSettings,
  type CalendarSystem,
  DEFAULT_WEEKDAYS,
  customMonthName,
  monthCount,
  paletteColor,
  readInteger,
  storedEvent,
} from "./calendar-system";

export interface CalendarDraft {
  id: string;
  name: string;
  description: string;
  attributes: CalendarSettings;
}

export function readCalendarDraft(element: WorldElement, system: CalendarSystem): CalendarDraft {
  return {
    id: element.id,
    name: typeof element.name === "string" ? element.name : "",
    description: typeof element.description === "string" ? element.description : "",
    attributes: system.readCalendarSettings(element.attributes),
  };
}

/** Name, description and settings as one comparable text (settings in their stored form). */
export function calendarDraftKey(draft: CalendarDraft, system: CalendarSystem): string {
  return JSON.stringify([draft.name, draft.description, system.buildCalendarAttributes(null, draft.attributes)]);
}

function attributesObject(element: WorldElement | null | undefined): Record<string, unknown> {
  const value = element?.attributes as unknown;
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** The events a timeline holds, read as calendar events. */
export function timelineEvents(timeline: WorldElement | null | undefined, system: CalendarSystem): CalendarEvent[] {
  return system.normalizeCalendarEvents(attributesObject(timeline).events);
}

function sharedSortKey(event: CalendarEvent): string {
  return `${event.calendarYear || event.year}-${event.calendarMonth}-${event.calendarDay}-${event.title}`;
}

/** The comparable text of a shared list: events in date-then-title order, stored fields only. */
export function sharedListKey(events: readonly CalendarEvent[]): string {
  const sorted = [...events].sort((a, b) => sharedSortKey(a).localeCompare(sharedSortKey(b)) || a.id.localeCompare(b.id));
  return JSON.stringify(sorted.map(storedEvent));
}

/** The timeline's attributes when a calendar writes its shared list into it. */
export function sharedTimelineAttributes(timeline: WorldElement | null | undefined, calendarId: string, events: readonly CalendarEvent[]) {
  return { ...attributesObject(timeline), calendarId, events: events.map(storedEvent) };
}

/** The number of months navigation walks through: the custom months, or twelve. */
export function monthsInYear(settings: CalendarSettings): number {
  return monthCount(settings);
}

/** One month forward or back; past either end of the year into the next or previous year. */
export function stepMonth(settings: CalendarSettings, delta: 1 | -1): { currentYear: number; currentMonth: number } {
  const months = monthsInYear(settings);
  const month = settings.currentMonth + delta;
  if (month < 1) return { currentYear: settings.currentYear - 1, currentMonth: months };
  if (month > months) return { currentYear: settings.currentYear + 1, currentMonth: 1 };
  return { currentYear: settings.currentYear, currentMonth: month };
}

/** Days in the month on show: the custom month's length, or the Gregorian month's. */
export function daysInShownMonth(settings: CalendarSettings, year: number, month: number): number {
  if (settings.mode === "custom") return Math.max(1, settings.months[month - 1]?.days ?? 1);
  return daysInGregorianMonth(year, Math.min(12, Math.max(1, month)));
}

/** The agenda strip's days around the active day: up to seven, inside the month. */
export function stripDays(activeDay: number, monthDays: number): number[] {
  let first = Math.max(1, activeDay - 3);
  const last = Math.min(monthDays, first + 6);
  if (last === monthDays) first = Math.max(1, monthDays - 6);
  const days: number[] = [];
  for (let d = first; d <= Math.min(monthDays, first + 6); d += 1) days.push(d);
  return days;
}

/** Whether an event's own fields name the day. */
export function eventFieldsOnDay(event: CalendarEvent, year: number, month: number, day: number): boolean {
  return event.calendarMonth === month && event.calendarDay === day && (event.calendarYear || event.year) === String(year);
}

/**
 * The events a day holds, for the grid cell, the agenda and the strip alike:
 * an event is listed on the day the grid shows it on, so whatever a cell
 * shows, that day's agenda can open.
 */
export function eventsOnDay(events: readonly CalendarEvent[], settings: CalendarSettings, system: CalendarSystem, year: number, month: number, day: number): CalendarEvent[] {
  return events.filter((event, position) => {
    const placed = system.placedParts(event, settings, position);
    return placed.year === year && placed.month === month && placed.day === day;
  });
}

/** A new event marked on a day, coloured by how many events are shown. */
export function markEvent(id: string, year: number, month: number, day: number, shownCount: number): CalendarEvent {
  return {
    id,
    title: "",
    dateLabel: `${year}-${String(month).padStart(2, "0")}-${String(day).padStart(2, "0")}`,
    year: String(year),
    description: "",
    locationId: "",
    characterIds: [],
    color: paletteColor(shownCount),
    calendarYear: String(year),
    calendarMonth: month,
    calendarDay: day,
  };
}

/**
 * A Gregorian event whose label is an ISO day (or empty) gets its label
 * rewritten from its fields, so the label never names another day than the
 * one the event is filed under; a label the user wrote in words stays.
 */
function withGregorianLabel(event: CalendarEvent, settings: CalendarSettings): CalendarEvent {
  if (settings.mode === "custom") return event;
  if (event.dateLabel !== "" && parseIsoDay(event.dateLabel) === null) return event;
  const year = readInteger(event.calendarYear || event.year, Number.NaN);
  if (!Number.isFinite(year)) return event;
  return { ...event, dateLabel: formatIsoDay({ year, month: event.calendarMonth, day: event.calendarDay }) };
}

/** A Gregorian day is kept inside its month, so no event is filed on a day that does not exist. */
function clampGregorianDay(event: CalendarEvent, settings: CalendarSettings): CalendarEvent {
  if (settings.mode === "custom") return event;
  const year = readInteger(event.calendarYear || event.year, Number.NaN);
  if (!Number.isFinite(year)) return event;
  const limit = daysInGregorianMonth(year, Math.min(12, Math.max(1, event.calendarMonth)));
  return event.calendarDay > limit ? { ...event, calendarDay: limit } : event;
}

function settle(event: CalendarEvent, settings: CalendarSettings): CalendarEvent {
  return withGregorianLabel(clampGregorianDay(event, settings), settings);
}

/** "Year": sets both year fields. */
export function editEventYear(event: CalendarEvent, text: string, settings: CalendarSettings): CalendarEvent {
  return settle({ ...event, year: text, calendarYear: text }, settings);
}

/**
 * "Month Name": in custom mode a text equal to a month's name (ignoring
 * case) moves the event to that month, any other text changes nothing; in
 * Gregorian mode the text is read as a month number, 1 … 12.
 */
export function editEventMonth(event: CalendarEvent, text: string, settings: CalendarSettings): CalendarEvent {
  if (settings.mode === "custom") {
    const wanted = text.toLocaleLowerCase();
    const index = settings.months.findIndex((month) => month.name.toLocaleLowerCase() === wanted);
    return index < 0 ? event : { ...event, calendarMonth: index + 1 };
  }
  const month = Math.min(12, Math.max(1, readInteger(text, 1)));
  return settle({ ...event, calendarMonth: month }, settings);
}

/** "Days": at least 1; in Gregorian mode at most the month's length. */
export function editEventDay(event: CalendarEvent, text: string, settings: CalendarSettings): CalendarEvent {
  return settle({ ...event, calendarDay: Math.max(1, readInteger(text, 1)) }, settings);
}

/** What the "Month Name" field shows. */
export function monthFieldText(event: CalendarEvent, settings: CalendarSettings): string {
  return settings.mode === "custom" ? customMonthName(settings, Math.max(1, event.calendarMonth)) : String(event.calendarMonth);
}

/** The weekday names typed as one text: split at commas, trimmed, empty ones dropped; none gives the defaults. */
export function parseWeekdays(text: string): string[] {
  const names = text.split(",").map((part) => part.trim()).filter((part) => part !== "");
  return names.length > 0 ? names : [...DEFAULT_WEEKDAYS];
}

/** The month on show by name: the custom month's name (its number when it has none), or the locale's full name. */
export function shownMonthName(settings: CalendarSettings, month: number, locale?: string): string {
  if (settings.mode === "custom") return settings.months[month - 1]?.name || String(month);
  return new Intl.DateTimeFormat(locale, { month: "long", timeZone: "UTC" }).format(Date.UTC(2000, Math.min(12, Math.max(1, month)) - 1, 1));
}
