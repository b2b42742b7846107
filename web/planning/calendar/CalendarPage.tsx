"use client";

import { CalendarDays, Plus, Settings2 } from "lucide-react";
import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { mayWrite, useEntryDraft, useEntrySelection, useOpStatus } from "@/web/entry-kit";
import { EmptyState, PageButton, PageHeader, PageShell, SaveStatusPill, useCompact } from "@/web/workspace";
import { newestFirst } from "../records";
import { type CalendarEvent, calendarSystem as system } from "./calendar-system";
import {
  type CalendarDraft,
  calendarDraftKey,
  markEvent,
  readCalendarDraft,
  sharedListKey,
  sharedTimelineAttributes,
  shownMonthName,
  stepMonth,
  timelineEvents,
} from "./calendar-model";
import { CalendarEventEditor, CalendarSettingsDialog } from "./CalendarDialogs";
import { type ActiveDay, MonthView } from "./MonthView";
import { NarrowCalendar } from "./NarrowCalendar";

const QUIET_MS = 650;
const sameCalendar = (a: CalendarDraft, b: CalendarDraft) => calendarDraftKey(a, system) === calendarDraftKey(b, system);
const sameList = (a: CalendarEvent[], b: CalendarEvent[]) => sharedListKey(a) === sharedListKey(b);

export function CalendarPage() {
  return (
    <Suspense fallback={null}>
      <CalendarView />
    </Suspense>
  );
}

function CalendarView() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const compact = useCompact();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const elements = useRef<WorldElement[]>(workspace.worldElements);
  elements.current = workspace.worldElements;
  const byType = (type: string) => workspace.worldElements.filter((e) => e.type === type);
  const calendars = useMemo(() => newestFirst(workspace.worldElements.filter((e) => e.type === "calendar")), [workspace.worldElements]);
  const timelines = useMemo(() => newestFirst(workspace.worldElements.filter((e) => e.type === "timeline")), [workspace.worldElements]);
  const { selectedId, select } = useEntrySelection(useMemo(() => calendars.map((e) => e.id), [calendars]));
  const selected = calendars.find((e) => e.id === selectedId) ?? null;
  const status = useOpStatus(workspace.error);

  const stored = useMemo(() => (selected ? readCalendarDraft(selected, system) : null), [selected]);
  const calendarEntry = useEntryDraft<CalendarDraft>({
    entryId: selected?.id ?? null,
    stored,
    same: sameCalendar,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      await workspace.saveWorldElementRecord(id, {
        name: draft.name || t("workspace.newElement.calendar"),
        description: draft.description,
        attributes: system.buildCalendarAttributes(fresh, draft.attributes),
      });
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, t("calendar.error.save")),
  });
  const draft = calendarEntry.draft;
  const settings = draft?.attributes ?? null;

  // Sharing: the linked timeline's events, edited here and written back into it.
  const linked = settings ? timelines.find((e) => e.id === settings.linkedTimelineId) ?? null : null;
  const sharing = !!settings?.syncTimelineEvents && linked !== null;
  const sharedStored = useMemo(() => (sharing && linked ? timelineEvents(linked, system) : null), [sharing, linked]);
  const calendarIdRef = useRef<string | null>(null);
  calendarIdRef.current = selected?.id ?? null;
  const sharedEntry = useEntryDraft<CalendarEvent[]>({
    entryId: sharing && linked ? linked.id : null,
    stored: sharedStored,
    same: sameList,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, events) => {
      const fresh = elements.current.find((e) => e.id === id);
      await workspace.saveWorldElementRecord(id, { attributes: sharedTimelineAttributes(fresh, calendarIdRef.current ?? "", events) });
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, t("calendar.error.save")),
  });
  // A timeline that sharing has just reached and that holds no events of its
  // own takes the calendar's events; one that holds events keeps them.
  const seed = useRef<{ timelineId: string; events: CalendarEvent[] } | null>(null);
  const sharedId = sharing && linked ? linked.id : null;
  useEffect(() => {
    if (seed.current && seed.current.timelineId === sharedId) {
      const events = seed.current.events;
      seed.current = null;
      sharedEntry.update(() => events);
    }
  }, [sharedId, sharedEntry]);

  const [editingId, setEditingId] = useState<string | null>(null);
  const [, setSelectedEventId] = useState<string | null>(null);
  const [picked, setPicked] = useState<ActiveDay | null>(null);
  const [narrowView, setNarrowView] = useState<"strip" | "grid">("strip");
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [shownCalendar, setShownCalendar] = useState<string | null>(null);
  if ((selected?.id ?? null) !== shownCalendar) {
    setShownCalendar(selected?.id ?? null);
    setEditingId(null);
    setPicked(null);
    setSelectedEventId(null);
  }

  const shown: CalendarEvent[] = sharing ? (sharedEntry.draft ?? []) : (settings?.events ?? []);
  const changeShown = useCallback(
    (change: (events: CalendarEvent[]) => CalendarEvent[]) => {
      if (sharing) sharedEntry.update(change);
      else calendarEntry.update((d) => ({ ...d, attributes: { ...d.attributes, events: change(d.attributes.events) } }));
    },
    [sharing, sharedEntry, calendarEntry],
  );

  const changeSettings = (change: (d: CalendarDraft) => CalendarDraft) =>
    calendarEntry.update((current) => {
      const next = change(current);
      const target = timelines.find((e) => e.id === next.attributes.linkedTimelineId);
      const reached = next.attributes.syncTimelineEvents && target && (!current.attributes.syncTimelineEvents || current.attributes.linkedTimelineId !== target.id);
      if (reached && timelineEvents(target, system).length === 0 && current.attributes.events.length > 0) {
        seed.current = { timelineId: target.id, events: current.attributes.events };
      }
      return next;
    });

  if (workspace.loading && calendars.length === 0) {
    return (
      <PageShell header={<PageHeader icon={<CalendarDays aria-hidden="true" />} title={t("dashboard.nav.calendar")} />}>
        <div role="status" className="rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 text-[0.85rem]">
          Loading…
        </div>
      </PageShell>
    );
  }

  const createCalendar = () =>
    void status.run(async () => {
      const created = await workspace.createWorldElementRecord("calendar");
      select(created.id, "push");
    }, t("calendar.error.create"));
  const deleteCalendar = () => {
    if (!selected) return;
    const id = selected.id;
    void status.run(async () => {
      await workspace.deleteWorldElementRecord(id);
      calendarEntry.discard(id);
      setSettingsOpen(false);
      const next = calendars.find((e) => e.id !== id);
      select(next ? next.id : null, "push");
    }, t("calendar.error.delete"));
  };

  const activeDay: ActiveDay | null = settings ? picked ?? { year: settings.currentYear, month: settings.currentMonth, day: 1 } : null;
  const monthName = settings ? shownMonthName(settings, settings.currentMonth) : "";
  const editing = shown.find((e) => e.id === editingId) ?? null;
  const banner = status.error ?? workspace.error;

  const viewProps = settings && activeDay
    ? {
        settings: { ...settings, events: shown },
        system,
        events: shown,
        monthName,
        activeDay,
        synced: sharing,
        canWrite,
        locations: byType("location"),
        characters: byType("character"),
        onStep: (delta: 1 | -1) => {
          const step = stepMonth(settings, delta);
          calendarEntry.update((d) => ({ ...d, attributes: { ...d.attributes, ...step } }));
          setPicked({ year: step.currentYear, month: step.currentMonth, day: 1 });
        },
        onPickDay: (day: number) => setPicked({ year: settings.currentYear, month: settings.currentMonth, day }),
        onMark: () => {
          const event = markEvent(crypto.randomUUID(), activeDay.year, activeDay.month, activeDay.day, shown.length);
          changeShown((events) => [...events, event]);
          setSelectedEventId(event.id);
          setEditingId(event.id);
        },
        onEdit: (id: string) => {
          setSelectedEventId(id);
          if (canWrite) setEditingId(id);
        },
        onDelete: (id: string) => {
          changeShown((events) => events.filter((e) => e.id !== id));
          setEditingId(null);
          setSelectedEventId((current) => (current === id ? null : current));
        },
      }
    : null;

  return (
    <PageShell
      maxWidth={false}
      padded={false}
      header={
        <PageHeader
          icon={<CalendarDays aria-hidden="true" />}
          title={draft?.name || t("dashboard.nav.calendar")}
          meta={sharing && linked ? `Linked to ${linked.name}` : undefined}
          actions={
            <>
              <SaveStatusPill state={status.state(calendarEntry.saving || sharedEntry.saving)} />
              {draft && canWrite ? (
                <PageButton size="sm" icon={<Settings2 />} onClick={() => setSettingsOpen(true)}>
                  {t("calendar.settings.title")}
                </PageButton>
              ) : null}
              {canWrite ? (
                <PageButton size="sm" variant="primary" icon={<Plus />} disabled={status.busy} onClick={createCalendar}>
                  {t("calendar.actions.new")}
                </PageButton>
              ) : null}
            </>
          }
        />
      }
    >
      <div className="flex h-full flex-col gap-4 overflow-y-auto p-5 md:p-8">
        {banner ? (
          <div role="alert" className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            {banner}
          </div>
        ) : null}
        {!viewProps ? (
          <EmptyState
            icon={<CalendarDays />}
            title={t("calendar.empty.title")}
            description={t("calendar.empty.desc")}
            action={canWrite ? <PageButton variant="primary" onClick={createCalendar}>{t("calendar.empty.action")}</PageButton> : undefined}
          />
        ) : compact ? (
          <NarrowCalendar {...viewProps} view={narrowView} onView={setNarrowView} />
        ) : (
          <MonthView {...viewProps} />
        )}
      </div>
      {settings ? (
        <CalendarEventEditor
          event={canWrite ? editing : null}
          settings={settings}
          system={system}
          locations={byType("location")}
          characters={byType("character")}
          onChange={(event) => changeShown((events) => events.map((e) => (e.id === event.id ? event : e)))}
          onDelete={(id) => viewProps?.onDelete(id)}
          onClose={() => setEditingId(null)}
        />
      ) : null}
      {draft && canWrite ? (
        <CalendarSettingsDialog
          open={settingsOpen}
          draft={draft}
          timelines={timelines}
          deleting={status.busy}
          onChange={changeSettings}
          onDelete={deleteCalendar}
          onClose={() => setSettingsOpen(false)}
        />
      ) : null}
    </PageShell>
  );
}
