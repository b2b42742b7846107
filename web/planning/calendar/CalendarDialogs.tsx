"use client";

import Button from "@mui/material/Button";
import Chip from "@mui/material/Chip";
import Dialog from "@mui/material/Dialog";
import DialogActions from "@mui/material/DialogActions";
import DialogContent from "@mui/material/DialogContent";
import DialogTitle from "@mui/material/DialogTitle";
import FormControlLabel from "@mui/material/FormControlLabel";
import MenuItem from "@mui/material/MenuItem";
import Switch from "@mui/material/Switch";
import TextField from "@mui/material/TextField";
import { useEffect, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { CalendarEvent, CalendarSettings, CalendarSystem } from "./calendar-system";
import { readInteger } from "./calendar-system";
import { editEventDay, editEventMonth, editEventYear, monthFieldText, parseWeekdays, type CalendarDraft } from "./calendar-model";

export interface EventEditorProps {
  event: CalendarEvent | null;
  settings: CalendarSettings;
  system: CalendarSystem;
  locations: readonly WorldElement[];
  characters: readonly WorldElement[];
  onChange: (event: CalendarEvent) => void;
  onDelete: (eventId: string) => void;
  onClose: () => void;
}

/** The event editor: every change applies at once to the event in the shown list. */
export function CalendarEventEditor({ event, settings, system, locations, characters, onChange, onDelete, onClose }: EventEditorProps) {
  const { t } = useLanguage();
  if (!event) return null;
  const set = (patch: Partial<CalendarEvent>) => onChange({ ...event, ...patch });
  return (
    <Dialog open onClose={onClose} fullWidth maxWidth="sm">
      <DialogTitle>{event.title || t("timeline.event.untitled")}</DialogTitle>
      <DialogContent>
        <div className="flex flex-col gap-4 pt-2" data-event-editor="">
          <TextField size="small" label={t("calendar.fields.event_title")} value={event.title} onChange={(e) => set({ title: e.target.value })} />
          <TextField size="small" label={t("calendar.fields.event_date")} value={event.dateLabel} onChange={(e) => set({ dateLabel: e.target.value })} />
          <div className="grid grid-cols-3 gap-3">
            <TextField size="small" label={t("calendar.fields.event_year")} value={event.calendarYear || event.year} onChange={(e) => onChange(editEventYear(event, e.target.value, settings))} />
            <MonthNameField event={event} settings={settings} onChange={onChange} label={t("calendar.fields.month_name")} />
            <TextField size="small" type="number" label={t("calendar.fields.month_days")} value={event.calendarDay} onChange={(e) => onChange(editEventDay(event, e.target.value, settings))} />
          </div>
          <Button variant="outlined" onClick={() => onChange(system.applyDateToEvent(event, system.getEventDate(event, settings), settings))}>
            Normalize Date
          </Button>
          <TextField select size="small" label={t("calendar.fields.location")} value={locations.some((l) => l.id === event.locationId) ? event.locationId : ""} onChange={(e) => set({ locationId: e.target.value })} slotProps={{ select: { displayEmpty: true }, inputLabel: { shrink: true } }}>
            <MenuItem value="">{t("calendar.fields.none")}</MenuItem>
            {locations.map((location) => (
              <MenuItem key={location.id} value={location.id}>
                {location.name}
              </MenuItem>
            ))}
          </TextField>
          <TextField size="small" multiline minRows={4} label={t("calendar.fields.event_notes")} value={event.description} onChange={(e) => set({ description: e.target.value })} />
          <div>
            <p className="mb-2 text-[0.72rem] font-black uppercase tracking-[0.1em] text-[var(--text-tertiary)]">{t("calendar.fields.characters")}</p>
            <div className="flex flex-wrap gap-1.5">
              {characters.map((character) => {
                const chosen = event.characterIds.includes(character.id);
                return (
                  <Chip
                    key={character.id}
                    label={character.name}
                    color={chosen ? "primary" : "default"}
                    variant={chosen ? "filled" : "outlined"}
                    onClick={() => set({ characterIds: chosen ? event.characterIds.filter((id) => id !== character.id) : [...event.characterIds, character.id] })}
                  />
                );
              })}
            </div>
          </div>
        </div>
      </DialogContent>
      <DialogActions>
        <Button color="error" onClick={() => onDelete(event.id)} sx={{ mr: "auto" }}>
          {t("common.delete")}
        </Button>
        <Button variant="contained" onClick={onClose}>
          OK
        </Button>
      </DialogActions>
    </Dialog>
  );
}

/**
 * "Month Name" keeps what is typed on screen while only a full month name
 * (custom) or a number (Gregorian) changes the event.
 */
function MonthNameField({ event, settings, onChange, label }: { event: CalendarEvent; settings: CalendarSettings; onChange: (event: CalendarEvent) => void; label: string }) {
  const input = useRef<HTMLInputElement>(null);
  const shown = monthFieldText(event, settings);
  const [text, setText] = useState(shown);
  // Follow the event (a normalised date, another event) unless the user is typing here.
  useEffect(() => {
    if (document.activeElement !== input.current) setText(shown);
  }, [shown]);
  return (
    <TextField
      size="small"
      label={label}
      value={text}
      inputRef={input}
      onBlur={() => setText(shown)}
      onChange={(e) => {
        setText(e.target.value);
        const next = editEventMonth(event, e.target.value, settings);
        if (next !== event) onChange(next);
      }}
    />
  );
}

export interface CalendarSettingsDialogProps {
  open: boolean;
  draft: CalendarDraft;
  timelines: readonly WorldElement[];
  deleting: boolean;
  onChange: (change: (draft: CalendarDraft) => CalendarDraft) => void;
  onDelete: () => void;
  onClose: () => void;
}

export function CalendarSettingsDialog({ open, draft, timelines, deleting, onChange, onDelete, onClose }: CalendarSettingsDialogProps) {
  const { t } = useLanguage();
  const settings = draft.attributes;
  const setSettings = (patch: Partial<CalendarSettings>) => onChange((d) => ({ ...d, attributes: { ...d.attributes, ...patch } }));
  return (
    <Dialog open={open} onClose={onClose} fullWidth maxWidth="sm">
      <DialogTitle>{t("calendar.settings.title")}</DialogTitle>
      <DialogContent>
        <div className="flex flex-col gap-4 pt-2">
          <TextField size="small" label={t("calendar.fields.name")} value={draft.name} onChange={(e) => onChange((d) => ({ ...d, name: e.target.value }))} />
          <TextField size="small" multiline minRows={3} label={t("calendar.fields.summary")} value={draft.description} onChange={(e) => onChange((d) => ({ ...d, description: e.target.value }))} />
          <TextField select size="small" label={t("calendar.fields.mode")} value={settings.mode} onChange={(e) => setSettings({ mode: e.target.value === "custom" ? "custom" : "gregorian" })}>
            <MenuItem value="gregorian">{t("calendar.mode.gregorian")}</MenuItem>
            <MenuItem value="custom">{t("calendar.mode.custom")}</MenuItem>
          </TextField>
          <TextField select size="small" label={t("calendar.fields.timeline")} value={timelines.some((tl) => tl.id === settings.linkedTimelineId) ? settings.linkedTimelineId : ""} onChange={(e) => setSettings({ linkedTimelineId: e.target.value })} slotProps={{ select: { displayEmpty: true }, inputLabel: { shrink: true } }}>
            <MenuItem value="">{t("calendar.fields.none")}</MenuItem>
            {timelines.map((timeline) => (
              <MenuItem key={timeline.id} value={timeline.id}>
                {timeline.name}
              </MenuItem>
            ))}
          </TextField>
          <FormControlLabel control={<Switch checked={settings.syncTimelineEvents} onChange={(e) => setSettings({ syncTimelineEvents: e.target.checked })} />} label={t("calendar.fields.sync")} />
          {settings.mode === "custom" ? (
            <>
              <TextField size="small" label={t("calendar.fields.weekdays")} defaultValue={settings.weekdays.join(", ")} onChange={(e) => setSettings({ weekdays: parseWeekdays(e.target.value) })} />
              <p className="text-[0.72rem] font-black uppercase tracking-[0.1em] text-[var(--text-tertiary)]">{t("calendar.fields.months")}</p>
              {settings.months.map((month, index) => (
                <div key={index} className="grid grid-cols-[1fr_110px] gap-3" data-month-row={index + 1}>
                  <TextField size="small" label={t("calendar.fields.month_name")} value={month.name} onChange={(e) => setSettings({ months: settings.months.map((m, i) => (i === index ? { ...m, name: e.target.value } : m)) })} />
                  <TextField size="small" type="number" label={t("calendar.fields.month_days")} value={month.days} onChange={(e) => setSettings({ months: settings.months.map((m, i) => (i === index ? { ...m, days: Math.max(1, readInteger(e.target.value, 1)) } : m)) })} />
                </div>
              ))}
            </>
          ) : null}
        </div>
      </DialogContent>
      <DialogActions>
        <Button color="error" disabled={deleting} onClick={onDelete} sx={{ mr: "auto" }}>
          {t("calendar.actions.delete")}
        </Button>
        <Button variant="contained" onClick={onClose}>
          {t("common.ok")}
        </Button>
      </DialogActions>
    </Dialog>
  );
}
