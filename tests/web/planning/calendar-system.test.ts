import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  civilDay,
  dayNumber,
  formatIsoDay,
  parseIsoDay,
  weekdayMondayFirst,
  type CivilDay,
} from "../../../web/planning/calendar/civil-day";
import {
  type CalendarEvent,
  type CalendarSettings,
  createCalendarSystem,
  readInteger,
} from "../../../web/planning/calendar/calendar-system";

let nextId = 0;
const system = createCalendarSystem({
  today: () => ({ year: 2031, month: 7, day: 9 }),
  newId: () => `id-${++nextId}`,
});

function settings(overrides: Partial<CalendarSettings> = {}): CalendarSettings {
  return { ...system.createDefaultCalendarSettings(), ...overrides };
}
const custom = (overrides: Partial<CalendarSettings> = {}) => settings({ mode: "custom", ...overrides });
const tenMonthsOf40 = () => custom({ months: Array.from({ length: 10 }, (_, i) => ({ name: `M${i + 1}`, days: 40 })) });

function event(fields: Partial<CalendarEvent>): CalendarEvent {
  return system.normalizeCalendarEvents([{ id: "e", ...fields }])[0];
}
const day = (year: number, month: number, d: number): CivilDay => ({ year, month, day: d });

describe("civil days", () => {
  it("round-trips day numbers across eras, leap days and negative years", () => {
    for (const n of [-1_000_000, -719_529, -1, 0, 1, 59, 11_016, 19_782, 2_932_896]) {
      const d = civilDay(n);
      assert.equal(dayNumber(d.year, d.month, d.day), n, JSON.stringify(d));
    }
    assert.deepEqual(civilDay(0), day(1970, 1, 1));
    assert.deepEqual(civilDay(dayNumber(2024, 2, 29) + 1), day(2024, 3, 1));
    assert.deepEqual(civilDay(dayNumber(2023, 2, 29)), day(2023, 3, 1));
    assert.deepEqual(civilDay(dayNumber(0, 1, 1) - 1), day(-1, 12, 31));
  });

  it("knows weekdays, Monday first", () => {
    assert.equal(weekdayMondayFirst(day(2024, 9, 1)), 6); // a Sunday
    assert.equal(weekdayMondayFirst(day(1970, 1, 1)), 3); // a Thursday
    assert.equal(weekdayMondayFirst(day(2000, 1, 3)), 0); // a Monday
  });

  const labels: [label: string, expected: CivilDay | null][] = [
    ["2024-03-05", day(2024, 3, 5)],
    [" 2024-03-05 ", day(2024, 3, 5)],
    ["0012-01-01", day(12, 1, 1)],
    ["-0044-03-15", day(-44, 3, 15)],
    ["+12000-01-01", day(12000, 1, 1)],
    ["2024-02-29", day(2024, 2, 29)],
    // Impossible days are not dates: the label stays the user's own text.
    ["2023-02-29", null],
    ["2024-02-30", null],
    ["2024-13-01", null],
    ["2024-00-10", null],
    ["2024-3-5", null],
    ["spring", null],
    ["5 March 2024", null],
  ];
  for (const [label, expected] of labels) {
    it(`reads the label ${JSON.stringify(label)}`, () => assert.deepEqual(parseIsoDay(label), expected));
  }

  it("writes ISO days with four-digit years and signs outside 0 … 9999", () => {
    assert.equal(formatIsoDay(day(2024, 3, 5)), "2024-03-05");
    assert.equal(formatIsoDay(day(12, 1, 1)), "0012-01-01");
    assert.equal(formatIsoDay(day(-44, 3, 15)), "-0044-03-15");
    assert.equal(formatIsoDay(day(12000, 1, 1)), "+12000-01-01");
    for (const d of [day(-44, 3, 15), day(12000, 1, 1), day(0, 2, 29)]) assert.deepEqual(parseIsoDay(formatIsoDay(d)), d);
  });
});

describe("integer reading", () => {
  const cases: [input: unknown, expected: number][] = [
    [12, 12],
    ["12th", 12],
    ["  -7 days", -7],
    ["+3", 3],
    [2.5, 99],
    ["x12", 99],
    ["", 99],
    [null, 99],
    [true, 99],
    [Number.NaN, 99],
  ];
  for (const [input, expected] of cases) {
    it(`${JSON.stringify(input)} reads as ${expected}`, () => assert.equal(readInteger(input, 99), expected));
  }
});

describe("reading and writing calendar settings", () => {
  it("defaults hold fresh lists and the injected current month", () => {
    const a = system.createDefaultCalendarSettings();
    const b = system.createDefaultCalendarSettings();
    assert.notEqual(a.months, b.months);
    assert.equal(a.mode, "gregorian");
    assert.equal(a.currentYear, 2031);
    assert.equal(a.currentMonth, 7);
    assert.deepEqual(a.weekdays, ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    assert.equal(a.months.length, 12);
    assert.deepEqual(a.months[11], { name: "Month 12", days: 30 });
  });

  it("reads anything that is not an object as empty", () => {
    for (const attributes of [null, [], "text", 3]) {
      const read = system.readCalendarSettings(attributes);
      assert.equal(read.mode, "gregorian");
      assert.equal(read.currentYear, 2031);
      assert.equal(read.months.length, 12);
    }
  });

  it("keeps valid months, names blank ones by position and drops non-objects", () => {
    const read = system.readCalendarSettings({
      mode: "custom",
      months: [{ name: "Frost", days: "20 days" }, null, { name: "  ", days: 0 }, [1], { days: "x" }],
      weekdays: ["Sol", " ", 3, "Luna"],
    });
    assert.deepEqual(read.months, [
      { name: "Frost", days: 20 },
      { name: "Month 3", days: 1 },
      { name: "Month 5", days: 30 },
    ]);
    assert.deepEqual(read.weekdays, ["Sol", "Luna"]);
  });

  it("all-invalid months read as the defaults; the month on show is clamped", () => {
    assert.equal(system.readCalendarSettings({ months: [null, 4] }).months.length, 12);
    assert.equal(system.readCalendarSettings({ currentMonth: 14 }).currentMonth, 12);
    assert.equal(system.readCalendarSettings({ currentMonth: 0 }).currentMonth, 1);
    assert.equal(system.readCalendarSettings({ currentMonth: -3 }).currentMonth, 1);
    const fiveMonths = Array.from({ length: 5 }, (_, i) => ({ name: `M${i}`, days: 10 }));
    assert.equal(system.readCalendarSettings({ mode: "custom", months: fiveMonths, currentMonth: 9 }).currentMonth, 5);
    // Gregorian years have twelve months whatever custom months are kept.
    assert.equal(system.readCalendarSettings({ mode: "gregorian", months: fiveMonths, currentMonth: 9 }).currentMonth, 9);
  });

  const syncCases: [stored: unknown, on: boolean][] = [
    [true, true],
    ["yes", true],
    [1, true],
    [false, false],
    [0, false],
    ["", false],
    [null, false],
    [undefined, false],
  ];
  for (const [stored, on] of syncCases) {
    it(`sharing reads ${JSON.stringify(stored)} as ${on ? "on" : "off"}`, () =>
      assert.equal(system.readCalendarSettings({ syncTimelineEvents: stored }).syncTimelineEvents, on));
  }

  it("writing keeps every key it does not own and stores events with exactly their eleven fields", () => {
    const element = { attributes: { workspaceKind: "calendar", order_index: 4, extra: { a: 1 }, mode: "custom" } };
    const s = settings({ events: [{ ...event({ title: "A" }), ...({ stray: true } as object) } as CalendarEvent] });
    const built = system.buildCalendarAttributes(element, s);
    assert.equal(built.workspaceKind, "calendar");
    assert.equal(built.order_index, 4);
    assert.deepEqual(built.extra, { a: 1 });
    assert.equal(built.mode, "gregorian");
    const [stored] = built.events as Record<string, unknown>[];
    assert.deepEqual(Object.keys(stored), [
      "id", "title", "dateLabel", "year", "description", "locationId",
      "characterIds", "color", "calendarYear", "calendarMonth", "calendarDay",
    ]);
    assert.deepEqual(system.readCalendarSettings(built), { ...s, events: [event({ title: "A" })] });
    assert.equal(system.buildCalendarAttributes(null, s).mode, "gregorian");
    assert.equal(system.buildCalendarAttributes({ attributes: "not an object" }, s).events instanceof Array, true);
  });
});

describe("normalising events", () => {
  it("drops non-objects but counts them for the palette", () => {
    const events = system.normalizeCalendarEvents([null, { title: "A" }]);
    assert.equal(events.length, 1);
    assert.equal(events[0].title, "A");
    assert.equal(events[0].color, "#1d4ed8");
    assert.match(events[0].id, /^id-\d+$/);
    assert.equal(events[0].calendarMonth, 1);
    assert.equal(events[0].calendarDay, 1);
  });

  it("anything but a list gives no events", () => {
    for (const raw of [null, {}, "[]", 4]) assert.deepEqual(system.normalizeCalendarEvents(raw), []);
  });

  it("reads years as text and takes the year for a missing calendar year", () => {
    const [a, b, c] = system.normalizeCalendarEvents([
      { id: "a", year: 1999, calendarYear: 2001, characterIds: ["x", 3, null, "y"], color: "#123456" },
      { id: "b", year: "1200 AE" },
      { id: "c", year: 5, calendarMonth: "3rd", calendarDay: "x" },
    ]);
    assert.equal(a.year, "1999");
    assert.equal(a.calendarYear, "2001");
    assert.deepEqual(a.characterIds, ["x", "y"]);
    assert.equal(a.color, "#123456");
    assert.equal(b.calendarYear, "1200 AE");
    assert.equal(b.color, "#1d4ed8");
    assert.equal(c.calendarYear, "");
    assert.equal(c.calendarMonth, 3);
    assert.equal(c.calendarDay, 1);
  });
});

describe("month grids", () => {
  const grid = (s: CalendarSettings, year: number, month: number) => system.buildMonthGrid(s, year, month);
  const lead = (s: CalendarSettings, year: number, month: number) => grid(s, year, month).filter((c) => c.day === null).length;

  it("the default custom calendar at 2024/1: three blanks, then thirty days", () => {
    const cells = grid(custom(), 2024, 1);
    assert.deepEqual(cells.slice(0, 3).map((c) => c.key), ["blank-2024-1-0", "blank-2024-1-1", "blank-2024-1-2"]);
    assert.ok(cells.slice(0, 3).every((c) => c.day === null && !c.inCurrentMonth));
    assert.equal(cells.length, 33);
    assert.deepEqual(cells[3], { key: "2024-1-1", year: 2024, month: 1, day: 1, inCurrentMonth: true });
    assert.equal(cells.at(-1)?.key, "2024-1-30");
  });

  const leads: [name: string, s: () => CalendarSettings, year: number, month: number, expected: number][] = [
    ["custom 2024/2", custom, 2024, 2, 5],
    ["custom year 0", custom, 0, 1, 0],
    ["custom year -1", custom, -1, 1, 4],
    ["custom far year", custom, 9_000_000_000, 1, (9_000_000_000 % 7) * (360 % 7) % 7],
    ["Gregorian September 2024", settings, 2024, 9, 6],
    ["Gregorian January 2024 (a Monday)", settings, 2024, 1, 0],
  ];
  for (const [name, s, year, month, expected] of leads) {
    it(`${name} begins after ${expected} blanks`, () => assert.equal(lead(s(), year, month), expected));
  }

  it("Gregorian months hold their real length and no trailing blanks", () => {
    assert.equal(grid(settings(), 2024, 9).length, 36);
    assert.equal(grid(settings(), 2024, 2).filter((c) => c.day !== null).length, 29);
    assert.equal(grid(settings(), 2023, 2).filter((c) => c.day !== null).length, 28);
  });

  it("a one-day week has no blanks; a custom month argument is clamped", () => {
    assert.equal(lead(custom({ weekdays: ["Only"] }), 2024, 5), 0);
    assert.equal(grid(custom(), 2024, 40)[0].month, 12);
  });
});

describe("event dates", () => {
  it("day 5 of month 3 of 2024 is 5 March 2024, and 31 December 2023 reads back as day 5 of month 1 of 2024", () => {
    const e = event({ calendarYear: "2024", calendarMonth: 3, calendarDay: 5 });
    assert.deepEqual(system.getEventDate(e, custom()), day(2024, 3, 5));
    assert.equal(dayNumber(2024, 3, 5) - dayNumber(2024, 1, 1), 64);
    assert.deepEqual(system.dateToCalendarParts(day(2023, 12, 31), custom()), { year: 2024, month: 1, day: 5 });
  });

  it("ten months of 40 days: day 21 of month 10 of 2001 is 16 January 2002, and back", () => {
    const s = tenMonthsOf40();
    const e = event({ calendarYear: "2001", calendarMonth: 10, calendarDay: 21 });
    assert.deepEqual(system.getEventDate(e, s), day(2002, 1, 16));
    assert.deepEqual(system.dateToCalendarParts(day(2002, 1, 16), s), { year: 2002, month: 1, day: 16 });
  });

  it("day 1 of month 1 of custom year 12 lies on 1 January of year 12", () => {
    assert.deepEqual(system.getEventDate(event({ calendarYear: "12", calendarMonth: 1, calendarDay: 1 }), custom()), day(12, 1, 1));
  });

  it("a custom day past its month's end keeps its label and sits on the month's last day", () => {
    const e = event({ calendarYear: "2024", calendarMonth: 1, calendarDay: 45 });
    assert.equal(system.formatEventDate(e, custom()), "45 Month 1 2024");
    assert.deepEqual(system.getEventDate(e, custom()), day(2024, 1, 30));
    assert.deepEqual(system.getEventDateParts(e, custom()), { year: 2024, month: 1, day: 45 });
  });

  it("a Gregorian event labelled spring shows the word and is placed by its fields", () => {
    const e = event({ dateLabel: "spring", year: "1850", calendarMonth: 4, calendarDay: 20 });
    assert.equal(system.formatEventDate(e, settings()), "spring");
    assert.deepEqual(system.getEventDate(e, settings()), day(1850, 4, 20));
  });

  it("an impossible ISO label is placed by the event's fields", () => {
    const e = event({ dateLabel: "2024-02-30", year: "2024", calendarMonth: 2, calendarDay: 30 });
    assert.equal(system.formatEventDate(e, settings()), "2024-02-30");
    assert.deepEqual(system.getEventDate(e, settings()), day(2024, 3, 1));
  });

  it("the label 2024-03-05 names that day; applying it writes every date field", () => {
    const e = event({ dateLabel: "2024-03-05", year: "1", calendarMonth: 9, calendarDay: 9 });
    assert.deepEqual(system.getEventDate(e, settings()), day(2024, 3, 5));
    const applied = system.applyDateToEvent(event({ title: "T" }), day(2024, 3, 5), settings());
    assert.equal(applied.dateLabel, "2024-03-05");
    assert.equal(applied.year, "2024");
    assert.equal(applied.calendarYear, "2024");
    assert.equal(applied.calendarMonth, 3);
    assert.equal(applied.calendarDay, 5);
    assert.equal(applied.title, "T");
  });

  it("Gregorian days past a month's end run on: day 31 of April is 1 May", () => {
    const e = event({ year: "2024", calendarMonth: 4, calendarDay: 31 });
    assert.deepEqual(system.getEventDate(e, settings()), day(2024, 5, 1));
    assert.equal(system.formatEventDate(e, settings()), "2024-05-01");
    const normalised = system.applyDateToEvent(e, system.getEventDate(e, settings()), settings());
    assert.equal(normalised.dateLabel, "2024-05-01");
  });

  it("Gregorian events never fall into a thirteenth month, even with more custom months kept", () => {
    const s = settings({ months: Array.from({ length: 15 }, (_, i) => ({ name: `M${i}`, days: 20 })) });
    assert.equal(system.getEventDateParts(event({ year: "2024", calendarMonth: 14, calendarDay: 2 }), s).month, 12);
  });

  it("missing month and day fall back to month 1 and day 1 + offset; a missing year to the current one", () => {
    const e = { ...event({}), calendarMonth: 0, calendarDay: 0 };
    assert.deepEqual(system.getEventDateParts(e, settings(), 4), { year: 2031, month: 1, day: 5 });
  });

  it("applying a day in custom mode writes the custom date; normalising a custom date keeps it", () => {
    const s = custom({ months: [{ name: "Ice", days: 10 }, { name: "", days: 50 }] });
    const applied = system.applyDateToEvent(event({}), day(2024, 1, 15), s);
    assert.equal(applied.dateLabel, "5 Month 2 2024");
    assert.equal(applied.calendarMonth, 2);
    assert.equal(applied.calendarDay, 5);
    const e = event({ calendarYear: "2024", calendarMonth: 2, calendarDay: 5 });
    const again = system.applyDateToEvent(e, system.getEventDate(e, s), s);
    assert.equal(again.calendarMonth, 2);
    assert.equal(again.calendarDay, 5);
    // A 60-day year: the 61st Gregorian day of 2024 is day 1 of custom year 2025.
    assert.deepEqual(system.dateToCalendarParts(day(2024, 3, 1), s), { year: 2025, month: 1, day: 1 });
  });

  it("custom and Gregorian days agree for every custom day inside the Gregorian year", () => {
    const s = tenMonthsOf40();
    for (let month = 1; month <= 10; month += 1) {
      for (const d of [1, 17, 40]) {
        const gregorian = system.getEventDate(event({ calendarYear: "2023", calendarMonth: month, calendarDay: d }), s);
        if (gregorian.year !== 2023) continue;
        assert.deepEqual(system.dateToCalendarParts(gregorian, s), { year: 2023, month, day: d });
      }
    }
  });

  it("an event is on the day of its own date parts", () => {
    const e = event({ dateLabel: "2024-03-05" });
    assert.equal(system.isEventOnDay(e, settings(), 2024, 3, 5), true);
    assert.equal(system.isEventOnDay(e, settings(), 2024, 3, 6), false);
    const c = event({ calendarYear: "7", calendarMonth: 2, calendarDay: 45 });
    assert.equal(system.isEventOnDay(c, custom(), 7, 2, 45), true);
  });
});
