// Timelines and calendars against the real backend: the track's geometry and
// its drag/click rules, creating events in Gregorian and custom calendars, the
// calendar page's quiet saves, month navigation, normalising a date and
// sharing events with a timeline.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import type { Browser, Page, Request } from "playwright-core";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { insertElement, signedInAt, type Signed, waitFor } from "./planning-support";
import { startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(() => stack?.stop());

async function signedIn(label: string, width = 1280): Promise<Signed> {
  return signedInAt(browser, backend, site, label, width);
}

async function attributesOf(s: Signed, id: string): Promise<Record<string, unknown>> {
  const { data } = await s.account.client.from("world_elements").select("attributes").eq("id", id).single();
  return (data as { attributes: Record<string, unknown> }).attributes;
}

/** Element writes the page sends, for counting saves. */
function elementWrites(page: Page): Request[] {
  const writes: Request[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/rest/v1/world_elements") && request.method() === "PATCH") writes.push(request);
  });
  return writes;
}

describe("timelines", () => {
  it("an empty timeline spans twenty years around today, centred; clicks add events, drags do not", async () => {
    const s = await signedIn("timeline-track");
    const id = await insertElement(s, "timeline", "Saga", { scope: "story", era: "", startLabel: "", endLabel: "", events: [] });
    await s.page.goto(`${site.origin}/dashboard/timelines?id=${id}`);
    const track = s.page.locator("[data-timeline-track]");
    await track.waitFor();
    assert.equal(await s.page.locator("[data-timeline-tick]").count(), 21);
    assert.equal(await track.evaluate((el) => (el as HTMLElement).style.width), "3570px");
    const scroller = s.page.locator("[data-timeline-scroller]");
    const { left, visible } = await scroller.evaluate((el) => ({ left: el.scrollLeft, visible: el.clientWidth }));
    assert.ok(Math.abs(left - (3570 / 2 - visible / 2)) <= 1, `centred (${left})`);

    const box = (await scroller.boundingBox())!;
    const y = box.y + 150;
    // 8 px of drag moves the track 12 px and swallows the click.
    await s.page.mouse.move(box.x + 400, y);
    await s.page.mouse.down();
    await s.page.mouse.move(box.x + 408, y);
    await s.page.mouse.up();
    assert.equal(await scroller.evaluate((el) => el.scrollLeft), left - 12);
    assert.equal(await s.page.locator("[data-event-inspector]").count(), 0);
    // 6 px moves it 9 px, and the click that follows adds an event.
    await s.page.mouse.move(box.x + 400, y);
    await s.page.mouse.down();
    await s.page.mouse.move(box.x + 406, y);
    await s.page.mouse.up();
    const inspector = s.page.locator("[data-event-inspector]");
    await inspector.waitFor();
    assert.match((await inspector.locator("[data-inspector-date]").textContent()) ?? "", /^\d{4}-\d{2}-\d{2}$/);
    await inspector.getByRole("button", { name: "Create" }).click();
    const stored = await waitFor(() => attributesOf(s, id), (a) => Array.isArray(a.events) && a.events.length === 1, "the event to be saved");
    const [event] = stored.events as Record<string, unknown>[];
    assert.equal(event.title, "Untitled Event");
    assert.equal(event.color, "#188038");
    assert.equal(stored.scope, "story");
    await s.context.close();
  });

  it("tied to a custom calendar, ticks show its months and new events carry its dates", async () => {
    const s = await signedIn("timeline-custom");
    const months = Array.from({ length: 4 }, (_, i) => ({ name: `Moon${i + 1}`, days: 90 }));
    const calendarId = await insertElement(s, "timeline", "Elvish", { workspaceKind: "calendar", mode: "custom", months, weekdays: ["A", "B", "C"], events: [] });
    const id = await insertElement(s, "timeline", "Ages", { scope: "world", calendarId, events: [], keep: "me" });
    await s.page.goto(`${site.origin}/dashboard/timelines?id=${id}`);
    await s.page.locator("[data-timeline-track]").waitFor();
    assert.equal(await s.page.locator("[data-page-meta]").textContent(), "Calendar: Elvish");
    const labels = await s.page.locator("[data-timeline-tick]").allTextContents();
    assert.ok(labels.every((label) => /^Moon[1-4]-?\d+$/.test(label)), labels.join(" | "));

    const box = (await s.page.locator("[data-timeline-scroller]").boundingBox())!;
    await s.page.mouse.click(box.x + box.width / 2, box.y + 150);
    await s.page.locator("[data-event-inspector]").getByLabel("Event Title").fill("Crowning");
    await s.page.locator("[data-event-inspector]").getByRole("button", { name: "Create" }).click();
    const stored = await waitFor(() => attributesOf(s, id), (a) => Array.isArray(a.events) && a.events.length === 1, "the event");
    const [event] = stored.events as Record<string, unknown>[];
    assert.equal(event.title, "Crowning");
    assert.match(event.dateLabel as string, /^\d+ Moon[1-4] -?\d+$/);
    assert.equal(String(event.year), String(event.calendarYear));
    assert.ok((event.calendarDay as number) >= 1 && (event.calendarDay as number) <= 90);
    assert.equal(stored.keep, "me", "keys the page does not edit are kept");
    await s.context.close();
  });
});

describe("calendar page", () => {
  it("opening saves nothing, a rename saves once, navigation wraps the year and days overflow into a 'more' line", async () => {
    const s = await signedIn("calendar-basics");
    const events = [1, 2, 3].map((n) => ({ id: `e${n}`, title: `Event ${n}`, dateLabel: "2024-01-10", year: "2024", calendarYear: "2024", calendarMonth: 1, calendarDay: 10 }));
    const id = await insertElement(s, "timeline", "Court", { workspaceKind: "calendar", mode: "gregorian", currentYear: 2024, currentMonth: 1, events });
    const writes = elementWrites(s.page);
    await s.page.goto(`${site.origin}/dashboard/calendar?id=${id}`);
    await s.page.locator("[data-month-card]").waitFor();
    await s.page.waitForTimeout(1500);
    assert.equal(writes.length, 0, "opening a calendar saves nothing");
    const cell = s.page.locator('[data-day-cell="10"]');
    assert.equal(await cell.locator("[data-event-chip]").count(), 2);
    assert.equal(await cell.locator("[data-more]").textContent(), "+ 1 more");

    await s.page.getByRole("button", { name: "Calendar Settings" }).click();
    const name = s.page.getByLabel("Calendar Name");
    await name.fill("Royal Court");
    await s.page.getByRole("button", { name: "OK" }).click();
    await waitFor(async () => writes.length, (n) => n >= 1, "the rename to be saved");
    await s.page.waitForTimeout(1200);
    assert.equal(writes.length, 1, "one save for the rename");

    await s.page.getByRole("button", { name: "Previous" }).first().click();
    assert.match((await s.page.locator("[data-month-title]").textContent()) ?? "", /2023$/);
    const stored = await waitFor(() => attributesOf(s, id), (a) => a.currentMonth === 12, "the month on show to be saved");
    assert.equal(stored.currentYear, 2023);
    await s.context.close();
  });

  it("Normalize Date moves 31 April to 1 May; sharing adopts the timeline's own events", async () => {
    const s = await signedIn("calendar-share");
    const april31 = { id: "a31", title: "Feast", dateLabel: "", year: "2024", calendarYear: "2024", calendarMonth: 4, calendarDay: 31 };
    const timelineEvent = { id: "t1", title: "Battle", dateLabel: "2024-04-02", year: "2024", calendarYear: "2024", calendarMonth: 4, calendarDay: 2 };
    const timelineId = await insertElement(s, "timeline", "War", { scope: "story", events: [timelineEvent] });
    const id = await insertElement(s, "timeline", "Court", { workspaceKind: "calendar", mode: "gregorian", currentYear: 2024, currentMonth: 5, events: [april31] });
    await s.page.goto(`${site.origin}/dashboard/calendar?id=${id}`);
    await s.page.locator('[data-day-cell="1"]').click();
    await s.page.locator("[data-agenda-event]").getByRole("button", { name: "Edit" }).click();
    await s.page.getByRole("button", { name: "Normalize Date" }).click();
    assert.equal(await s.page.getByLabel("Date Label").inputValue(), "2024-05-01");
    await s.page.getByRole("button", { name: "OK" }).click();
    const stored = await waitFor(() => attributesOf(s, id), (a) => (a.events as { dateLabel: string }[])[0]?.dateLabel === "2024-05-01", "the normalised date");
    assert.equal((stored.events as { calendarMonth: number }[])[0].calendarMonth, 5);

    await s.page.getByRole("button", { name: "Calendar Settings" }).click();
    await s.page.getByRole("combobox", { name: "Linked Timeline" }).click();
    await s.page.getByRole("option", { name: "War" }).click();
    await s.page.getByLabel("Sync calendar events to linked timeline").check();
    await s.page.getByRole("button", { name: "OK" }).click();
    assert.equal(await s.page.locator("[data-sync-chip]").textContent(), "Synced to timeline");
    assert.equal(await s.page.locator("[data-page-meta]").textContent(), "Linked to War");
    await s.page.waitForTimeout(1500);
    const timeline = await attributesOf(s, timelineId);
    assert.deepEqual((timeline.events as { id: string }[]).map((e) => e.id), ["t1"], "the timeline's own events are not replaced");
    const calendar = await attributesOf(s, id);
    assert.equal(calendar.syncTimelineEvents, true);
    assert.deepEqual((calendar.events as { id: string }[]).map((e) => e.id), ["a31"]);
    await s.context.close();
  });
});
