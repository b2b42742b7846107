/**
 * A timeline as the page edits it: the draft read from a `timeline` world
 * element, what counts as a change, and the attributes written back.
 */
import type { WorldElement } from "@/web/foundation/data";
import { dayNumber } from "../calendar/civil-day";
import {
  type CalendarEvent,
  type CalendarSettings,
  type CalendarSystem,
  storedEvent,
} from "../calendar/calendar-system";

export type TimelineScope = "story" | "world" | "character";
export const TIMELINE_SCOPES: readonly TimelineScope[] = ["story", "world", "character"];

export interface TimelineDraft {
  name: string;
  description: string;
  scope: TimelineScope;
  era: string;
  startLabel: string;
  endLabel: string;
  calendarId: string;
  events: CalendarEvent[];
}

function attributesOf(element: Pick<WorldElement, "attributes"> | null | undefined): Record<string, unknown> {
  const attributes = element?.attributes as unknown;
  return typeof attributes === "object" && attributes !== null && !Array.isArray(attributes)
    ? (attributes as Record<string, unknown>)
    : {};
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

export function readTimelineDraft(element: WorldElement, system: CalendarSystem): TimelineDraft {
  const attributes = attributesOf(element);
  const scope = TIMELINE_SCOPES.includes(attributes.scope as TimelineScope) ? (attributes.scope as TimelineScope) : "story";
  return {
    name: text(element.name),
    description: text(element.description),
    scope,
    era: text(attributes.era),
    startLabel: text(attributes.startLabel),
    endLabel: text(attributes.endLabel),
    calendarId: text(attributes.calendarId),
    events: system.normalizeCalendarEvents(attributes.events),
  };
}

/** The calendar the timeline is tied to, when it exists among the project's calendars. */
export function linkedCalendar(draft: Pick<TimelineDraft, "calendarId">, calendars: readonly WorldElement[]): WorldElement | null {
  if (!draft.calendarId) return null;
  return calendars.find((calendar) => calendar.id === draft.calendarId) ?? null;
}

/** The date system in force: the tied calendar's, else the Gregorian defaults. */
export function settingsInForce(
  draft: Pick<TimelineDraft, "calendarId">,
  calendars: readonly WorldElement[],
  system: CalendarSystem,
): CalendarSettings {
  const calendar = linkedCalendar(draft, calendars);
  return calendar ? system.readCalendarSettings(calendar.attributes) : system.createDefaultCalendarSettings();
}

/**
 * The comparable text of a draft: events sorted by their day and their texts
 * trimmed, so that order or surrounding blanks alone are never a change.
 */
export function timelineDraftKey(draft: TimelineDraft, settings: CalendarSettings, system: CalendarSystem): string {
  const events = draft.events
    .map((event) => {
      const day = system.getEventDate(event, settings, 0);
      return { at: dayNumber(day.year, day.month, day.day), event: { ...storedEvent(event), title: event.title.trim(), description: event.description.trim() } };
    })
    .sort((a, b) => a.at - b.at || a.event.id.localeCompare(b.event.id))
    .map((entry) => entry.event);
  return JSON.stringify({ ...draft, events });
}

/** The attributes to store: the freshest stored ones with the timeline's keys written over them. */
export function buildTimelineAttributes(stored: WorldElement | null | undefined, draft: TimelineDraft): Record<string, unknown> {
  return {
    ...attributesOf(stored),
    scope: draft.scope,
    era: draft.era,
    startLabel: draft.startLabel,
    endLabel: draft.endLabel,
    calendarId: draft.calendarId,
    events: draft.events.map(storedEvent),
  };
}

/** The row updates of a save; an empty name is stored as the given fallback. */
export function timelineUpdates(stored: WorldElement | null | undefined, draft: TimelineDraft, untitled: string) {
  return {
    name: draft.name || untitled,
    description: draft.description,
    attributes: buildTimelineAttributes(stored, draft),
  };
}

/** Whether an event matches the narrow layout's search (title, notes or date label). */
export function matchesEventSearch(event: CalendarEvent, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  return [event.title, event.description, event.dateLabel].some((field) => field.toLowerCase().includes(needle));
}
