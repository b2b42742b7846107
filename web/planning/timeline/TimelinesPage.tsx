"use client";

import { ChartGantt, List, Plus, Route, Settings2 } from "lucide-react";
import { Suspense, useCallback, useMemo, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { mayWrite, useEntryDraft, useEntrySelection, useOpStatus } from "@/web/entry-kit";
import { EmptyState, PageButton, PageHeader, PageIconButton, PageShell, SaveStatusPill, useCompact } from "@/web/workspace";
import { type CivilDay, dayNumber, localCivilDay } from "../calendar/civil-day";
import { type CalendarEvent, calendarSystem as system, paletteColor } from "../calendar/calendar-system";
import { newestFirst } from "../records";
import { EventInspector, type InspectorState } from "./EventInspector";
import { type PointerAnchor, TimelineChart } from "./TimelineChart";
import { NarrowEventList, type OrderedEvent, TimelineTable } from "./TimelineEventLists";
import { TimelineSettingsDialog } from "./TimelineSettingsDialog";
import { type TimelineDraft, linkedCalendar, matchesEventSearch, readTimelineDraft, settingsInForce, timelineDraftKey, timelineUpdates } from "./timeline-model";

const QUIET_MS = 650;

export function TimelinesPage() {
  return (
    <Suspense fallback={null}>
      <TimelinesView />
    </Suspense>
  );
}

function TimelinesView() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const compact = useCompact();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const untitled = t("timeline.event.untitled");

  const timelines = useMemo(() => newestFirst(workspace.worldElements.filter((e) => e.type === "timeline")), [workspace.worldElements]);
  const calendars = useMemo(() => workspace.worldElements.filter((e) => e.type === "calendar"), [workspace.worldElements]);
  const { selectedId, select } = useEntrySelection(useMemo(() => timelines.map((e) => e.id), [timelines]));
  const selected = timelines.find((e) => e.id === selectedId) ?? null;
  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;
  const calendarsRef = useRef(calendars);
  calendarsRef.current = calendars;

  const status = useOpStatus(workspace.error);
  const stored = useMemo(() => (selected ? readTimelineDraft(selected, system) : null), [selected]);
  const same = useCallback((a: TimelineDraft, b: TimelineDraft) => {
    const settings = settingsInForce(b, calendarsRef.current, system);
    return timelineDraftKey(a, settingsInForce(a, calendarsRef.current, system), system) === timelineDraftKey(b, settings, system);
  }, []);
  const entry = useEntryDraft<TimelineDraft>({
    entryId: selected?.id ?? null,
    stored,
    same,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      await workspace.saveWorldElementRecord(id, timelineUpdates(fresh, draft, untitled));
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, t("timeline.error.save")),
  });
  const draft = entry.draft;

  const [view, setView] = useState<"chart" | "list">("chart");
  const [search, setSearch] = useState("");
  const [selectedEventId, setSelectedEventId] = useState<string | null>(null);
  const [inspector, setInspector] = useState<InspectorState | null>(null);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [shownTimeline, setShownTimeline] = useState<string | null>(null);
  if ((selected?.id ?? null) !== shownTimeline) {
    // Another timeline: its first event is selected and the inspector closes.
    setShownTimeline(selected?.id ?? null);
    setSelectedEventId(stored?.events[0]?.id ?? null);
    setInspector(null);
  }

  const settings = useMemo(() => settingsInForce(draft ?? { calendarId: "" }, calendars, system), [draft, calendars]);
  const calendar = draft ? linkedCalendar(draft, calendars) : null;
  const today: CivilDay = useMemo(() => localCivilDay(new Date()), []);
  const ordered: OrderedEvent[] = useMemo(() => {
    const events = draft?.events ?? [];
    return events
      .map((event, position) => ({ event, position, at: dayOf(system.getEventDate(event, settings, position)) }))
      .sort((a, b) => a.at - b.at || a.position - b.position)
      .map(({ event, position }) => ({ event, position }));
  }, [draft, settings]);

  const setEvents = (change: (events: CalendarEvent[]) => CalendarEvent[]) => entry.update((d) => ({ ...d, events: change(d.events) }));

  const openCreate = (day: CivilDay, anchor: PointerAnchor | null) => {
    const placed = system.applyDateToEvent(blankEvent("", 0), day, settings);
    setSelectedEventId(null);
    setInspector({ mode: "create", eventId: null, title: "", notes: "", dateText: system.formatEventDate(placed, settings, 0), anchor, day });
  };
  const openEdit = (eventId: string, anchor: PointerAnchor | null) => {
    const event = draft?.events.find((e) => e.id === eventId);
    if (!event) return;
    setSelectedEventId(eventId);
    if (!canWrite) return;
    setInspector({ mode: "edit", eventId, title: event.title, notes: event.description, dateText: system.formatEventDate(event, settings, 0), anchor });
  };
  const submitInspector = (title: string, notes: string) => {
    if (!inspector) return;
    const cleanTitle = title.trim() || untitled;
    if (inspector.mode === "create") {
      const day = inspector.day ?? today;
      const created = system.applyDateToEvent(blankEvent(crypto.randomUUID(), draft?.events.length ?? 0), day, settings);
      const event = { ...created, title: cleanTitle, description: notes.trim() };
      setEvents((events) => [...events, event]);
      setSelectedEventId(event.id);
    } else {
      setEvents((events) => events.map((e) => (e.id === inspector.eventId ? { ...e, title: cleanTitle, description: notes.trim() } : e)));
    }
    setInspector(null);
  };
  const deleteEvent = (eventId: string) => {
    setEvents((events) => events.filter((e) => e.id !== eventId));
    setSelectedEventId((current) => (current === eventId ? null : current));
    setInspector(null);
  };

  const createTimeline = () =>
    void status.run(async () => {
      const created = await workspace.createWorldElementRecord("timeline");
      select(created.id, "push");
    }, t("timeline.error.create"));
  const deleteTimeline = () => {
    if (!selected) return;
    const id = selected.id;
    void status.run(async () => {
      await workspace.deleteWorldElementRecord(id);
      entry.discard(id);
      const next = timelines.find((e) => e.id !== id);
      setSettingsOpen(false);
      select(next ? next.id : null, "push");
    }, t("timeline.error.delete"));
  };

  const banner = status.error ?? workspace.error;
  const header = (
    <PageHeader
      icon={<Route aria-hidden="true" />}
      title={draft?.name || t("dashboard.nav.timelines")}
      meta={calendar ? `Calendar: ${calendar.name}` : undefined}
      actions={
        <>
          <SaveStatusPill state={status.state(entry.saving)} />
          {draft ? (
            <>
              <PageIconButton icon={<ChartGantt />} tooltip="Chart" active={view === "chart"} onClick={() => setView("chart")} />
              <PageIconButton icon={<List />} tooltip="List" active={view === "list"} onClick={() => setView("list")} />
              {canWrite ? (
                <PageButton size="sm" icon={<Settings2 />} onClick={() => setSettingsOpen(true)}>
                  {t("timeline.settings.title")}
                </PageButton>
              ) : null}
            </>
          ) : null}
          {canWrite ? (
            <PageButton size="sm" variant="primary" icon={<Plus />} disabled={status.busy} onClick={createTimeline}>
              {t("timeline.actions.new")}
            </PageButton>
          ) : null}
        </>
      }
    />
  );

  if (workspace.loading && timelines.length === 0) {
    return (
      <PageShell header={<PageHeader icon={<Route aria-hidden="true" />} title={t("dashboard.nav.timelines")} />}>
        <div role="status" className="rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 text-[0.85rem] text-[var(--text-tertiary)]">
          {t("dashboard.loading.desc")}
        </div>
      </PageShell>
    );
  }

  const count = draft?.events.length ?? 0;
  const sentence = count === 0 ? t("timeline.line.empty") : `${count} ${t("timeline.summary.events").toLowerCase()}.`;
  return (
    <PageShell header={header} maxWidth={false} padded={false}>
      <div className="flex h-full flex-col gap-4 overflow-y-auto p-5 md:p-8">
        {banner ? (
          <div role="alert" className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            {banner}
          </div>
        ) : null}
        {!draft || !selected ? (
          <EmptyState
            icon={<Route />}
            title={t("timeline.empty.title")}
            description={t("timeline.empty.desc")}
            action={canWrite ? <PageButton variant="primary" onClick={createTimeline}>{t("timeline.empty.action")}</PageButton> : undefined}
          />
        ) : compact ? (
          <NarrowEventList
            ordered={ordered.filter(({ event }) => matchesEventSearch(event, search))}
            settings={settings}
            system={system}
            untitled={untitled}
            canWrite={canWrite}
            onOpen={openEdit}
            search={search}
            onSearch={setSearch}
            onAdd={canWrite ? () => openCreate(today, null) : null}
          />
        ) : (
          <section className="flex flex-col gap-3">
            <div>
              <p className="text-[0.66rem] font-black uppercase tracking-[0.14em] text-[var(--text-tertiary)]">{draft.era || t("dashboard.nav.timelines")}</p>
              <p data-timeline-summary="" className="text-[0.85rem] text-[var(--text-secondary)]">
                {view === "chart" && count > 0 ? `${sentence} ${t("timeline.line.hint")}` : sentence}
              </p>
            </div>
            {view === "chart" ? (
              <TimelineChart
                timelineId={selected.id}
                events={draft.events}
                settings={settings}
                system={system}
                today={today}
                selectedId={selectedEventId}
                untitled={untitled}
                onCreateAt={canWrite ? openCreate : null}
                onOpenEvent={openEdit}
              />
            ) : (
              <TimelineTable ordered={ordered} settings={settings} system={system} untitled={untitled} canWrite={canWrite} onOpen={openEdit} onDelete={deleteEvent} />
            )}
          </section>
        )}
      </div>
      <EventInspector state={inspector} onClose={() => setInspector(null)} onSubmit={submitInspector} onDelete={() => inspector?.eventId && deleteEvent(inspector.eventId)} />
      {draft && canWrite ? (
        <TimelineSettingsDialog
          open={settingsOpen}
          draft={draft}
          calendars={calendars}
          deleting={status.busy}
          onChange={(change) => entry.update((d) => ({ ...d, ...change }))}
          onDelete={deleteTimeline}
          onClose={() => setSettingsOpen(false)}
        />
      ) : null}
    </PageShell>
  );
}

function dayOf(day: CivilDay): number {
  return dayNumber(day.year, day.month, day.day);
}

function blankEvent(id: string, existing: number): CalendarEvent {
  return {
    id,
    title: "",
    dateLabel: "",
    year: "",
    description: "",
    locationId: "",
    characterIds: [],
    color: paletteColor(existing),
    calendarYear: "",
    calendarMonth: 1,
    calendarDay: 1,
  };
}
