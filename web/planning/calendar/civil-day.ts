/**
 * Days of the proleptic Gregorian calendar as plain integers.
 *
 * Every calendar computation in the planning tools runs on these day numbers
 * (0 is 1 January 1970), never on JavaScript `Date`: a `Date` carries a time
 * zone and a time of day, and its year handling differs below year 100. Years
 * are taken as they are, year 0 and negative years included.
 */

/** One calendar day: year, month 1–12, day of the month from 1. */
export interface CivilDay {
  year: number;
  month: number;
  day: number;
}

function floorDiv(a: number, b: number): number {
  return Math.floor(a / b);
}

/** Remainder in 0 … b−1, also for negative a. */
export function positiveModulo(a: number, b: number): number {
  return ((a % b) + b) % b;
}

export function isLeapYear(year: number): boolean {
  return positiveModulo(year, 4) === 0 && (positiveModulo(year, 100) !== 0 || positiveModulo(year, 400) === 0);
}

const MONTH_LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

/** Days of a Gregorian month (28 to 31); the month must lie in 1 … 12. */
export function daysInGregorianMonth(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : MONTH_LENGTHS[month - 1];
}

/**
 * The day number of a civil day. Month and day may lie outside their usual
 * ranges: they run on into the following (or back into the preceding)
 * months and years, so day 31 of April is 1 May and month 13 is January of
 * the next year.
 */
export function dayNumber(year: number, month: number, day: number): number {
  const monthIndex = month - 1;
  const y = year + floorDiv(monthIndex, 12);
  const m = positiveModulo(monthIndex, 12) + 1;
  // Counting years from March puts the leap day at the end of the year.
  const shifted = m <= 2 ? y - 1 : y;
  const era = floorDiv(shifted, 400);
  const yearOfEra = shifted - era * 400;
  const monthFromMarch = m > 2 ? m - 3 : m + 9;
  const dayOfYear = floorDiv(153 * monthFromMarch + 2, 5);
  const dayOfEra = yearOfEra * 365 + floorDiv(yearOfEra, 4) - floorDiv(yearOfEra, 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + (day - 1);
}

/** The civil day of a day number. */
export function civilDay(number: number): CivilDay {
  const z = number + 719468;
  const era = floorDiv(z, 146097);
  const dayOfEra = z - era * 146097;
  const yearOfEra = floorDiv(dayOfEra - floorDiv(dayOfEra, 1460) + floorDiv(dayOfEra, 36524) - floorDiv(dayOfEra, 146096), 365);
  const dayOfYear = dayOfEra - (365 * yearOfEra + floorDiv(yearOfEra, 4) - floorDiv(yearOfEra, 100));
  const monthFromMarch = floorDiv(5 * dayOfYear + 2, 153);
  const day = dayOfYear - floorDiv(153 * monthFromMarch + 2, 5) + 1;
  const month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return { year, month, day };
}

/** The same day with month and day brought into their ranges. */
export function normalizeCivilDay(day: CivilDay): CivilDay {
  return civilDay(dayNumber(day.year, day.month, day.day));
}

/** Weekday of a day, Monday 0 … Sunday 6. */
export function weekdayMondayFirst(day: CivilDay): number {
  // Day 0, 1 January 1970, was a Thursday.
  return positiveModulo(dayNumber(day.year, day.month, day.day) + 3, 7);
}

export function addDays(day: CivilDay, count: number): CivilDay {
  return civilDay(dayNumber(day.year, day.month, day.day) + count);
}

export function daysBetween(from: CivilDay, to: CivilDay): number {
  return dayNumber(to.year, to.month, to.day) - dayNumber(from.year, from.month, from.day);
}

export function sameCivilDay(a: CivilDay, b: CivilDay): boolean {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

/**
 * The ISO form of a day: a four-digit year (zero-padded; a "-" before years
 * below 0 and a "+" before years past 9999, as the extended ISO form writes
 * them), two-digit month and day.
 */
export function formatIsoDay(day: CivilDay): string {
  const absolute = String(Math.abs(day.year)).padStart(4, "0");
  const year = day.year < 0 ? `-${absolute}` : day.year > 9999 ? `+${absolute}` : absolute;
  return `${year}-${String(day.month).padStart(2, "0")}-${String(day.day).padStart(2, "0")}`;
}

const ISO_DAY = /^([+-]?)(\d{1,9})-(\d{2})-(\d{2})$/;

/**
 * Reads an ISO day label ("2024-03-05", also "-0044-03-15", "+12000-01-01";
 * blanks around it are ignored). Only real days count: a month outside 1 … 12
 * or a day past the month's end ("2024-02-30") is not a date, so such a label
 * stays the user's own text and the event is placed by its year, month and day
 * fields instead.
 */
export function parseIsoDay(label: string): CivilDay | null {
  const match = ISO_DAY.exec(label.trim());
  if (!match) return null;
  const magnitude = Number(match[2]);
  const year = match[1] === "-" ? -magnitude : magnitude;
  const month = Number(match[3]);
  const day = Number(match[4]);
  if (month < 1 || month > 12) return null;
  if (day < 1 || day > daysInGregorianMonth(year, month)) return null;
  return { year, month, day };
}

/** The local calendar day of a moment (a pointer position, "today"). */
export function localCivilDay(moment: Date): CivilDay {
  return { year: moment.getFullYear(), month: moment.getMonth() + 1, day: moment.getDate() };
}
