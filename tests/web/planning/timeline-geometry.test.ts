import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { addDays, type CivilDay, dayNumber } from "../../../web/planning/calendar/civil-day";
import {
  centredOffset,
  dayToX,
  dragOffset,
  layoutTrack,
  xToDay,
} from "../../../web/planning/timeline/geometry";

const today: CivilDay = { year: 2026, month: 12, day: 17 };
const track = (days: CivilDay[]) => layoutTrack(days, (d) => d, today);

describe("timeline track", () => {
  const cases: [name: string, days: CivilDay[], length: number, step: number, tickCount: number, width: number][] = [
    ["no events: ten years each side of today", [], 7300, 365, 21, 3570],
    ["two events 3,652 days apart", [today, addDays(today, 3652)], 18260, 3650, 7, 1200],
    ["three events over 365 days", [today, addDays(today, 100), addDays(today, 365)], 7665, 1825, 6, 1200],
  ];
  for (const [name, days, length, step, tickCount, width] of cases) {
    it(name, () => {
      const layout = track(days);
      assert.equal(layout.length, length);
      assert.equal(layout.step, step);
      assert.equal(layout.tickDays.length, tickCount);
      assert.equal(layout.width, width);
      assert.equal(layout.tickDays[0], layout.range.start);
      assert.equal(layout.tickDays.at(-1), layout.range.end);
    });
  }

  it("without events the range is centred on today", () => {
    const layout = track([]);
    assert.equal(layout.range.start, dayNumber(2026, 12, 17) - 3650);
    assert.equal(centredOffset(layout.width, 1000), 1285);
    assert.equal(centredOffset(800, 1000), 0);
  });

  it("thirty events make the track at least 4,500 px wide", () => {
    assert.equal(track(Array.from({ length: 30 }, () => today)).width, 4500);
  });

  it("sides follow list positions and drawing follows x", () => {
    const layout = track([addDays(today, 50), today, addDays(today, 10)]);
    assert.deepEqual(layout.placed.map((p) => [p.position, p.above]), [[1, false], [2, true], [0, true]]);
  });

  it("positions are clamped into the range and clicks map back to their day", () => {
    const range = { start: 0, end: 1000 };
    assert.equal(dayToX(-50, range, 2000), 0);
    assert.equal(dayToX(5000, range, 2000), 2000);
    assert.equal(dayToX(250, range, 2000), 500);
    assert.deepEqual(xToDay(500, range, 2000), { year: 1970, month: 9, day: 8 });
    assert.deepEqual(xToDay(-10, range, 2000), { year: 1970, month: 1, day: 1 });
    assert.deepEqual(xToDay(99_999, range, 2000), { year: 1972, month: 9, day: 27 });
  });

  it("a drag of 8 px moves 12 px and swallows the click; 6 px moves 9 px and does not", () => {
    assert.deepEqual(dragOffset(100, 50, 58), { offset: 88, moved: true });
    assert.deepEqual(dragOffset(100, 50, 44), { offset: 109, moved: false });
  });
});
