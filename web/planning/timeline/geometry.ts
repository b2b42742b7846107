/**
 * The geometry of a timeline's track: which days it shows, where its ticks
 * stand, how wide it is and where each event sits. Pure functions over day
 * numbers, so the chart, the list and the tests agree on one placement.
 */
import { type CivilDay, civilDay, dayNumber } from "../calendar/civil-day";

/** Days before the earliest and after the latest event, at least. */
export const MIN_MARGIN_DAYS = 3650;
export const TRACK_HEIGHT = 480;
export const MIN_TRACK_WIDTH = 1200;
export const WIDTH_PER_TICK = 170;
export const WIDTH_PER_EVENT = 150;
/** A mouse drag moves the track by this factor of the pointer's movement. */
export const DRAG_FACTOR = 1.5;
/** A drag that moved the track more than this swallows the click after it. */
export const DRAG_CLICK_THRESHOLD = 10;

/** Vertical placement of the chart's parts, in px from the track's top. */
export const CHART = {
  lineTop: 238,
  lineHeight: 4,
  tickTop: 226,
  tickWidth: 2,
  tickHeight: 28,
  tickLabelGap: 32,
  tickLabelMinWidth: 72,
  dotTop: 232,
  dotSize: 16,
  cardWidth: 220,
  cardTopAbove: 110,
  cardTopBelow: 280,
  connectorAbove: { top: 194, height: 38 },
  connectorBelow: { top: 248, height: 32 },
  connectorWidth: 2,
} as const;

export interface DayRange {
  /** First day shown, as a day number. */
  start: number;
  /** Last day shown, as a day number. */
  end: number;
}

const toNumber = (day: CivilDay) => dayNumber(day.year, day.month, day.day);

/** Whole days from the range's start to its end, at least one. */
export function rangeLength(range: DayRange): number {
  return Math.max(1, range.end - range.start);
}

/**
 * The days the track shows: ten years each side of today without events;
 * otherwise the events with a margin of twice their span, ten years at least.
 */
export function visibleRange(eventDays: readonly CivilDay[], today: CivilDay): DayRange {
  if (eventDays.length === 0) {
    const t = toNumber(today);
    return { start: t - MIN_MARGIN_DAYS, end: t + MIN_MARGIN_DAYS };
  }
  const numbers = eventDays.map(toNumber);
  const first = Math.min(...numbers);
  const last = Math.max(...numbers);
  const margin = Math.max(MIN_MARGIN_DAYS, 2 * (last - first));
  return { start: first - margin, end: last + margin };
}

/** The spacing of ticks, in days, for a range of the given length. */
export function tickStep(length: number): number {
  if (length <= 7300) return 365;
  if (length <= 18250) return 1825;
  if (length <= 36500) return 3650;
  return 18250;
}

/** The tick days: every step from the start, and the end when the last step falls short of it. */
export function ticks(range: DayRange): number[] {
  const length = rangeLength(range);
  const step = tickStep(length);
  const days: number[] = [];
  for (let offset = 0; offset <= length; offset += step) days.push(range.start + offset);
  if (days[days.length - 1] < range.start + length) days.push(range.start + length);
  return days;
}

export function trackWidth(tickCount: number, eventCount: number): number {
  return Math.max(MIN_TRACK_WIDTH, WIDTH_PER_TICK * tickCount, WIDTH_PER_EVENT * eventCount);
}

/** The x of a day on the track, the day first clamped into the range. */
export function dayToX(day: number, range: DayRange, width: number): number {
  const length = rangeLength(range);
  const clamped = Math.min(range.start + length, Math.max(range.start, day));
  return ((clamped - range.start) / length) * width;
}

/**
 * The day under a horizontal position of the track: the moment start + p × R
 * (p the position's share of the width, clamped to 0 … 1), taken as the day
 * it falls on.
 */
export function xToDay(x: number, range: DayRange, width: number): CivilDay {
  const share = width > 0 ? Math.min(1, Math.max(0, x / width)) : 0;
  return civilDay(Math.floor(range.start + share * rangeLength(range)));
}

/** Events at even list positions hang above the line, odd ones below. */
export function hangsAbove(listPosition: number): boolean {
  return listPosition % 2 === 0;
}

/** The scroll offset that centres a track of the given width. */
export function centredOffset(width: number, visibleWidth: number): number {
  return Math.max(0, width / 2 - visibleWidth / 2);
}

/** How a mouse drag moves the track; `moved` once it went further than the threshold. */
export function dragOffset(startOffset: number, startX: number, x: number): { offset: number; moved: boolean } {
  const delta = DRAG_FACTOR * (x - startX);
  return { offset: startOffset - delta, moved: Math.abs(delta) > DRAG_CLICK_THRESHOLD };
}

export interface TrackLayout<E> {
  range: DayRange;
  length: number;
  step: number;
  tickDays: number[];
  width: number;
  /** Events with their day, x and side, in drawing order (by x). */
  placed: { event: E; position: number; day: number; x: number; above: boolean }[];
}

/** Lays out a track for events whose days are given by `dayOf` (list position passed along). */
export function layoutTrack<E>(
  events: readonly E[],
  dayOf: (event: E, position: number) => CivilDay,
  today: CivilDay,
): TrackLayout<E> {
  const days = events.map((event, position) => dayOf(event, position));
  const range = visibleRange(days, today);
  const length = rangeLength(range);
  const tickDays = ticks(range);
  const width = trackWidth(tickDays.length, events.length);
  const placed = events
    .map((event, position) => {
      const day = toNumber(days[position]);
      return { event, position, day, x: dayToX(day, range, width), above: hangsAbove(position) };
    })
    .sort((a, b) => a.x - b.x || a.position - b.position);
  return { range, length, step: tickStep(length), tickDays, width, placed };
}
