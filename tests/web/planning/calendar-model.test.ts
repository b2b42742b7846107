import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  editEventDay,
  editEventMonth,
  editEventYear,
  eventFieldsOnDay,
  markEvent,
  parseWeekdays,
  sharedListKey,
  stepMonth,
  stripDays,
} from "../../../web/planning/calendar/calendar-model";
import { type CalendarSettings, createCalendarSystem } from "../../../web/planning/calendar/calendar-system";

const system = createCalendarSystem({ today: () => ({ year: 2024, month: 1, day: 1 }), newId: () => "new" });
const gregorian = (overrides: Partial<CalendarSettings> = {}) => ({ ...system.createDefaultCalendarSettings(), ...overrides });
const custom = (overrides: Partial<CalendarSettings> = {}) => gregorian({ mode: "custom", ...overrides });

describe("month navigation", () => {
  const cases: [name: string, settings: CalendarSettings, delta: 1 | -1, expected: [number, number]][] = [
    ["Gregorian back from January", gregorian({ currentYear: 2024, currentMonth: 1 }), -1, [2023, 12]],
    ["custom back from month 1", custom({ currentYear: 2024, currentMonth: 1, months: [{ name: "A", days: 9 }, { name: "B", days: 9 }] }), -1, [2023, 2]],
    ["Gregorian forward from December", gregorian({ currentYear: 2024, currentMonth: 12 }), 1, [2025, 1]],
    ["within the year", gregorian({ currentYear: 2024, currentMonth: 5 }), 1, [2024, 6]],
  ];
  for (const [name, settings, delta, [year, month]] of cases) {
    it(name, () => assert.deepEqual(stepMonth(settings, delta), { currentYear: year, currentMonth: month }));
  }
});

describe("agenda strip", () => {
  const cases: [active: number, days: number, expected: number[]][] = [
    [30, 30, [24, 25, 26, 27, 28, 29, 30]],
    [2, 30, [1, 2, 3, 4, 5, 6, 7]],
    [3, 5, [1, 2, 3, 4, 5]],
    [15, 30, [12, 13, 14, 15, 16, 17, 18]],
  ];
  for (const [active, days, expected] of cases) {
    it(`day ${active} of ${days}`, () => assert.deepEqual(stripDays(active, days), expected));
  }
});

describe("marking and editing events", () => {
  it("marks an event with an ISO label and the palette colour of the shown count", () => {
    const event = markEvent("e1", 2024, 3, 5, 7);
    assert.equal(event.dateLabel, "2024-03-05");
    assert.equal(event.year, "2024");
    assert.equal(event.calendarYear, "2024");
    assert.equal(event.color, "#1d4ed8");
    assert.ok(eventFieldsOnDay(event, 2024, 3, 5));
    assert.ok(!eventFieldsOnDay(event, 2024, 3, 6));
  });

  it("Gregorian edits rewrite the ISO label and keep the day inside its month", () => {
    const s = gregorian();
    let event = markEvent("e", 2024, 1, 31, 0);
    event = editEventMonth(event, "2", s);
    assert.equal(event.calendarDay, 29);
    assert.equal(event.dateLabel, "2024-02-29");
    event = editEventYear(event, "2023", s);
    assert.equal(event.calendarDay, 28);
    assert.equal(event.dateLabel, "2023-02-28");
    event = editEventDay(event, "40", s);
    assert.equal(event.calendarDay, 28);
    event = editEventDay(event, "0", s);
    assert.equal(event.calendarDay, 1);
    assert.equal(event.dateLabel, "2023-02-01");
    assert.equal(editEventMonth(event, "14", s).calendarMonth, 12);
  });

  it("a label the user wrote in words stays when the fields change", () => {
    const event = { ...markEvent("e", 2024, 3, 5, 0), dateLabel: "the spring thaw" };
    assert.equal(editEventDay(event, "9", gregorian()).dateLabel, "the spring thaw");
  });

  it("custom month names match whole names in any case; anything else changes nothing", () => {
    const s = custom({ months: [{ name: "Frost", days: 20 }, { name: "Thaw", days: 20 }, { name: "Bloom", days: 20 }] });
    const event = markEvent("e", 12, 1, 5, 0);
    assert.equal(editEventMonth(event, "bLOOM", s).calendarMonth, 3);
    assert.equal(editEventMonth(event, "Blo", s), event);
    // Custom days are not limited to the month (the label shows them as typed).
    assert.equal(editEventDay(event, "45", s).calendarDay, 45);
  });
});

describe("weekday names", () => {
  it("splits at commas and drops empty names; nothing gives the defaults", () => {
    assert.deepEqual(parseWeekdays("Mon, Tue, , Wed"), ["Mon", "Tue", "Wed"]);
    assert.deepEqual(parseWeekdays(" , "), ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
  });
});

describe("shared list comparison", () => {
  it("order alone is not a change; a title is", () => {
    const a = markEvent("a", 2024, 1, 1, 0);
    const b = markEvent("b", 2023, 1, 1, 1);
    assert.equal(sharedListKey([a, b]), sharedListKey([b, a]));
    assert.notEqual(sharedListKey([a, b]), sharedListKey([{ ...a, title: "x" }, b]));
  });
});

describe("events a day holds", () => {
  it("a Gregorian day past its month's end is listed where it runs on to; a custom one on the month's last day", async () => {
    const { eventsOnDay } = await import("../../../web/planning/calendar/calendar-model");
    const april31 = { ...markEvent("a", 2024, 4, 30, 0), dateLabel: "", calendarDay: 31 };
    assert.deepEqual(eventsOnDay([april31], gregorian(), system, 2024, 5, 1).map((e) => e.id), ["a"]);
    assert.deepEqual(eventsOnDay([april31], gregorian(), system, 2024, 4, 30), []);
    const day45 = { ...markEvent("c", 2024, 1, 1, 0), calendarDay: 45 };
    assert.deepEqual(eventsOnDay([day45], custom(), system, 2024, 1, 30).map((e) => e.id), ["c"]);
    const labelled = { ...markEvent("l", 2024, 1, 1, 0), dateLabel: "2024-03-05" };
    assert.deepEqual(eventsOnDay([labelled], gregorian(), system, 2024, 3, 5).map((e) => e.id), ["l"]);
  });
});
