/**
 * The date systems of calendars and timelines: calendar settings and events
 * as stored in a world element's attributes, and the date arithmetic between
 * events, Gregorian days and the days of custom calendars. Pure and
 * synchronous; the clock ("the current local year") and the id source are
 * injected so that every result can be reproduced.
 */
import {
  type CivilDay,
  civilDay,
  dayNumber,
  daysInGregorianMonth,
  formatIsoDay,
  localCivilDay,
  parseIsoDay,
  positiveModulo,
  weekdayMondayFirst,
} from "./civil-day";

export type CalendarMode = "gregorian" | "custom";

export interface CalendarMonth {
  name: string;
  days: number;
}

export interface CalendarEvent {
  id: string;
  title: string;
  dateLabel: string;
  year: string;
  description: string;
  locationId: string;
  characterIds: string[];
  color: string;
  calendarYear: string;
  calendarMonth: number;
  calendarDay: number;
}

export interface CalendarSettings {
  mode: CalendarMode;
  linkedTimelineId: string;
  syncTimelineEvents: boolean;
  currentYear: number;
  currentMonth: number;
  weekdays: string[];
  months: CalendarMonth[];
  events: CalendarEvent[];
}

/** A date in a calendar's own terms: year, month from 1, day from 1. */
export interface CalendarDateParts {
  year: number;
  month: number;
  day: number;
}

export interface MonthGridCell {
  key: string;
  year: number;
  month: number;
  day: number | null;
  inCurrentMonth: boolean;
}

export const EVENT_PALETTE: readonly string[] = ["#188038", "#1d4ed8", "#b45309", "#9333ea", "#be185d", "#0f766e"];
export const DEFAULT_WEEKDAYS: readonly string[] = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];
const DEFAULT_MONTH_DAYS = 30;
const DEFAULT_MONTH_COUNT = 12;
const GREGORIAN_MONTH_COUNT = 12;

/** The colour of the n-th event of a list. */
export function paletteColor(index: number): string {
  return EVENT_PALETTE[positiveModulo(index, EVENT_PALETTE.length)];
}

export function defaultMonths(): CalendarMonth[] {
  return Array.from({ length: DEFAULT_MONTH_COUNT }, (_, i) => ({ name: `Month ${i + 1}`, days: DEFAULT_MONTH_DAYS }));
}

const LEADING_INTEGER = /^\s*([+-]?\d+)/;

/**
 * The integer reading shared by every stored number: a whole number as it
 * is, a text by its leading decimal integer ("12th" gives 12), anything else
 * the fallback.
 */
export function readInteger(value: unknown, fallback: number): number {
  if (typeof value === "number") return Number.isInteger(value) ? value : fallback;
  if (typeof value !== "string") return fallback;
  const match = LEADING_INTEGER.exec(value);
  if (!match) return fallback;
  const parsed = Number(match[1]);
  return Number.isSafeInteger(parsed) ? parsed : fallback;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function hasContent(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

function monthLength(month: CalendarMonth | undefined): number {
  return Math.max(1, month?.days ?? 1);
}

/** Sum of the month lengths: the length of a custom year. */
export function yearLength(settings: Pick<CalendarSettings, "months">): number {
  return settings.months.reduce((sum, month) => sum + monthLength(month), 0);
}

/**
 * How many months a year of this calendar has: the custom months, or twelve
 * in Gregorian mode whatever months the settings still keep from a custom
 * spell (a Gregorian year never has a thirteenth month).
 */
export function monthCount(settings: Pick<CalendarSettings, "mode" | "months">): number {
  return settings.mode === "custom" ? Math.max(1, settings.months.length) : GREGORIAN_MONTH_COUNT;
}

function daysBeforeMonth(settings: Pick<CalendarSettings, "months">, month: number): number {
  let sum = 0;
  for (let i = 0; i < month - 1 && i < settings.months.length; i += 1) sum += monthLength(settings.months[i]);
  return sum;
}

/** The name of a custom month, "Month n" when it has none. */
export function customMonthName(settings: Pick<CalendarSettings, "months">, month: number): string {
  const name = settings.months[month - 1]?.name;
  return name ? name : `Month ${month}`;
}

export interface CalendarEnvironment {
  /** Today's local calendar day; only its year and month are read. */
  today: () => CivilDay;
  /** A new random UUID for events made while reading. */
  newId: () => string;
}

export const browserCalendarEnvironment: CalendarEnvironment = {
  today: () => localCivilDay(new Date()),
  newId: () => crypto.randomUUID(),
};

export interface CalendarSystem {
  createDefaultCalendarSettings(): CalendarSettings;
  readCalendarSettings(attributes: unknown): CalendarSettings;
  buildCalendarAttributes(element: { attributes?: unknown } | null | undefined, settings: CalendarSettings): Record<string, unknown>;
  normalizeCalendarEvents(raw: unknown): CalendarEvent[];
  getEventDateParts(event: CalendarEvent, settings: CalendarSettings, offset?: number): CalendarDateParts;
  getEventDate(event: CalendarEvent, settings: CalendarSettings, offset?: number): CivilDay;
  dateToCalendarParts(day: CivilDay, settings: CalendarSettings): CalendarDateParts;
  formatEventDate(event: CalendarEvent, settings: CalendarSettings, offset?: number): string;
  applyDateToEvent(event: CalendarEvent, day: CivilDay, settings: CalendarSettings): CalendarEvent;
  buildMonthGrid(settings: CalendarSettings, year: number, month: number): MonthGridCell[];
  isEventOnDay(event: CalendarEvent, settings: CalendarSettings, year: number, month: number, day: number, offset?: number): boolean;
  placedParts(event: CalendarEvent, settings: CalendarSettings, offset?: number): CalendarDateParts;
}

/** Writes an event with exactly its eleven stored fields, in stored order. */
export function storedEvent(event: CalendarEvent): CalendarEvent {
  return {
    id: event.id,
    title: event.title,
    dateLabel: event.dateLabel,
    year: event.year,
    description: event.description,
    locationId: event.locationId,
    characterIds: [...event.characterIds],
    color: event.color,
    calendarYear: event.calendarYear,
    calendarMonth: event.calendarMonth,
    calendarDay: event.calendarDay,
  };
}

function yearText(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return undefined;
}

function textOr(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function createCalendarSystem(env: CalendarEnvironment = browserCalendarEnvironment): CalendarSystem {
  const currentYear = () => env.today().year;

  function createDefaultCalendarSettings(): CalendarSettings {
    const today = env.today();
    return {
      mode: "gregorian",
      linkedTimelineId: "",
      syncTimelineEvents: false,
      currentYear: today.year,
      currentMonth: today.month,
      weekdays: [...DEFAULT_WEEKDAYS],
      months: defaultMonths(),
      events: [],
    };
  }

  function normalizeCalendarEvents(raw: unknown): CalendarEvent[] {
    if (!Array.isArray(raw)) return [];
    const events: CalendarEvent[] = [];
    raw.forEach((entry: unknown, index) => {
      if (!isPlainObject(entry)) return;
      const storedYear = yearText(entry.year);
      events.push({
        id: typeof entry.id === "string" && entry.id !== "" ? entry.id : env.newId(),
        title: textOr(entry.title),
        dateLabel: textOr(entry.dateLabel),
        year: storedYear ?? "",
        description: textOr(entry.description),
        locationId: textOr(entry.locationId),
        characterIds: Array.isArray(entry.characterIds)
          ? entry.characterIds.filter((id): id is string => typeof id === "string")
          : [],
        color: typeof entry.color === "string" && entry.color !== "" ? entry.color : paletteColor(index),
        calendarYear: yearText(entry.calendarYear) ?? (typeof entry.year === "string" ? entry.year : ""),
        calendarMonth: readInteger(entry.calendarMonth, 1),
        calendarDay: readInteger(entry.calendarDay, 1),
      });
    });
    return events;
  }

  function readCalendarSettings(attributes: unknown): CalendarSettings {
    const stored = isPlainObject(attributes) ? attributes : {};
    const today = env.today();

    let months: CalendarMonth[] = [];
    if (Array.isArray(stored.months)) {
      stored.months.forEach((entry: unknown, index) => {
        if (!isPlainObject(entry)) return;
        months.push({
          name: hasContent(entry.name) ? entry.name : `Month ${index + 1}`,
          days: Math.max(1, readInteger(entry.days, DEFAULT_MONTH_DAYS)),
        });
      });
    }
    if (months.length === 0) months = defaultMonths();

    const storedWeekdays = Array.isArray(stored.weekdays) ? stored.weekdays.filter(hasContent) : [];
    const weekdays = storedWeekdays.length > 0 ? storedWeekdays : [...DEFAULT_WEEKDAYS];

    const mode: CalendarMode = stored.mode === "custom" ? "custom" : "gregorian";
    const sync = stored.syncTimelineEvents;
    return {
      mode,
      linkedTimelineId: typeof stored.linkedTimelineId === "string" ? stored.linkedTimelineId : "",
      syncTimelineEvents: !(sync === false || sync === 0 || sync === "" || sync === null || sync === undefined),
      currentYear: readInteger(stored.currentYear, today.year),
      currentMonth: clamp(readInteger(stored.currentMonth, today.month), 1, monthCount({ mode, months })),
      weekdays,
      months,
      events: normalizeCalendarEvents(stored.events),
    };
  }

  function buildCalendarAttributes(
    element: { attributes?: unknown } | null | undefined,
    settings: CalendarSettings,
  ): Record<string, unknown> {
    const base = element && isPlainObject(element.attributes) ? element.attributes : {};
    return {
      ...base,
      mode: settings.mode,
      linkedTimelineId: settings.linkedTimelineId,
      syncTimelineEvents: settings.syncTimelineEvents,
      currentYear: settings.currentYear,
      currentMonth: settings.currentMonth,
      weekdays: [...settings.weekdays],
      months: settings.months.map((month) => ({ name: month.name, days: month.days })),
      events: settings.events.map(storedEvent),
    };
  }

  function getEventDateParts(event: CalendarEvent, settings: CalendarSettings, offset = 0): CalendarDateParts {
    const months = monthCount(settings);
    if (settings.mode === "custom" && Number.isFinite(event.calendarMonth) && Number.isFinite(event.calendarDay)) {
      return {
        year: readInteger(event.calendarYear !== "" ? event.calendarYear : event.year, currentYear()),
        month: clamp(event.calendarMonth, 1, months),
        day: Math.max(1, event.calendarDay),
      };
    }
    if (event.dateLabel !== "") {
      const labelled = parseIsoDay(event.dateLabel);
      if (labelled) return labelled;
    }
    const month = Number.isFinite(event.calendarMonth) && event.calendarMonth !== 0 ? event.calendarMonth : 1;
    const day = Number.isFinite(event.calendarDay) && event.calendarDay !== 0 ? event.calendarDay : 1 + offset;
    return {
      year: readInteger(event.year !== "" ? event.year : event.calendarYear, currentYear()),
      month: clamp(month, 1, months),
      day: Math.max(1, day),
    };
  }

  function getEventDate(event: CalendarEvent, settings: CalendarSettings, offset = 0): CivilDay {
    const parts = getEventDateParts(event, settings, offset);
    if (settings.mode === "custom") {
      const month = clamp(parts.month, 1, monthCount(settings));
      const dayInMonth = Math.min(Math.max(parts.day, 1), monthLength(settings.months[month - 1]));
      const k = daysBeforeMonth(settings, month) + dayInMonth - 1;
      return civilDay(dayNumber(parts.year, 1, 1) + k);
    }
    return civilDay(dayNumber(parts.year, parts.month, parts.day));
  }

  function dateToCalendarParts(day: CivilDay, settings: CalendarSettings): CalendarDateParts {
    const length = Math.max(1, yearLength(settings));
    let n = dayNumber(day.year, day.month, day.day) - dayNumber(day.year, 1, 1);
    let year = day.year + Math.floor(n / length);
    n = positiveModulo(n, length);
    for (let i = 0; i < settings.months.length; i += 1) {
      const days = monthLength(settings.months[i]);
      if (n < days) return { year, month: i + 1, day: n + 1 };
      n -= days;
    }
    // Unreachable while n < the year's length; kept for an empty month list.
    year += 1;
    return { year, month: 1, day: 1 };
  }

  function customLabel(settings: CalendarSettings, parts: CalendarDateParts): string {
    return `${parts.day} ${customMonthName(settings, parts.month)} ${parts.year}`;
  }

  function formatEventDate(event: CalendarEvent, settings: CalendarSettings, offset = 0): string {
    if (settings.mode === "custom") return customLabel(settings, getEventDateParts(event, settings, offset));
    if (event.dateLabel !== "") return event.dateLabel;
    return formatIsoDay(getEventDate(event, settings, offset));
  }

  function applyDateToEvent(event: CalendarEvent, day: CivilDay, settings: CalendarSettings): CalendarEvent {
    if (settings.mode === "custom") {
      const parts = dateToCalendarParts(day, settings);
      return {
        ...event,
        dateLabel: customLabel(settings, parts),
        year: String(parts.year),
        calendarYear: String(parts.year),
        calendarMonth: parts.month,
        calendarDay: parts.day,
      };
    }
    const normal = civilDay(dayNumber(day.year, day.month, day.day));
    return {
      ...event,
      dateLabel: formatIsoDay(normal),
      year: String(normal.year),
      calendarYear: String(normal.year),
      calendarMonth: normal.month,
      calendarDay: normal.day,
    };
  }

  function buildMonthGrid(settings: CalendarSettings, year: number, month: number): MonthGridCell[] {
    const cells: MonthGridCell[] = [];
    let lead: number;
    let days: number;
    let shownMonth: number;
    if (settings.mode === "custom") {
      shownMonth = clamp(month, 1, monthCount(settings));
      const week = Math.max(1, settings.weekdays.length);
      // (year × L + days before the month) mod W, kept small for far years.
      const length = yearLength(settings);
      lead = positiveModulo(
        positiveModulo(year, week) * positiveModulo(length, week) + daysBeforeMonth(settings, shownMonth),
        week,
      );
      days = monthLength(settings.months[shownMonth - 1]);
    } else {
      shownMonth = month;
      const gregorianMonth = clamp(month, 1, GREGORIAN_MONTH_COUNT);
      lead = weekdayMondayFirst({ year, month: gregorianMonth, day: 1 });
      days = daysInGregorianMonth(year, gregorianMonth);
    }
    for (let i = 0; i < lead; i += 1) {
      cells.push({ key: `blank-${year}-${shownMonth}-${i}`, year, month: shownMonth, day: null, inCurrentMonth: false });
    }
    for (let d = 1; d <= days; d += 1) {
      cells.push({ key: `${year}-${shownMonth}-${d}`, year, month: shownMonth, day: d, inCurrentMonth: true });
    }
    return cells;
  }

  function isEventOnDay(
    event: CalendarEvent,
    settings: CalendarSettings,
    year: number,
    month: number,
    day: number,
    offset = 0,
  ): boolean {
    const parts = getEventDateParts(event, settings, offset);
    return parts.year === year && parts.month === month && parts.day === day;
  }

  /**
   * The day of the calendar's own grid on which an event is shown: its date
   * parts brought onto a day that exists (a Gregorian day past the month's
   * end runs on into the next month; a custom day past it stays on the
   * month's last day), so every stored event has a cell to be opened from.
   */
  function placedParts(event: CalendarEvent, settings: CalendarSettings, offset = 0): CalendarDateParts {
    const parts = getEventDateParts(event, settings, offset);
    if (settings.mode === "custom") {
      const month = clamp(parts.month, 1, monthCount(settings));
      return { year: parts.year, month, day: Math.min(parts.day, monthLength(settings.months[month - 1])) };
    }
    return civilDay(dayNumber(parts.year, parts.month, parts.day));
  }

  return {
    placedParts,
    createDefaultCalendarSettings,
    readCalendarSettings,
    buildCalendarAttributes,
    normalizeCalendarEvents,
    getEventDateParts,
    getEventDate,
    dateToCalendarParts,
    formatEventDate,
    applyDateToEvent,
    buildMonthGrid,
    isEventOnDay,
  };
}

/** The calendar system on the real clock and random ids. */
export const calendarSystem: CalendarSystem = createCalendarSystem();
