"use client";

import Button from "@mui/material/Button";
import Dialog from "@mui/material/Dialog";
import DialogActions from "@mui/material/DialogActions";
import DialogContent from "@mui/material/DialogContent";
import DialogTitle from "@mui/material/DialogTitle";
import MenuItem from "@mui/material/MenuItem";
import TextField from "@mui/material/TextField";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { TIMELINE_SCOPES, type TimelineDraft, type TimelineScope } from "./timeline-model";

export interface TimelineSettingsDialogProps {
  open: boolean;
  draft: TimelineDraft;
  calendars: readonly WorldElement[];
  deleting: boolean;
  onChange: (change: Partial<TimelineDraft>) => void;
  onDelete: () => void;
  onClose: () => void;
}

export function TimelineSettingsDialog({ open, draft, calendars, deleting, onChange, onDelete, onClose }: TimelineSettingsDialogProps) {
  const { t } = useLanguage();
  const field = (key: keyof TimelineDraft, label: string, extra: object = {}) => (
    <TextField
      fullWidth
      size="small"
      label={label}
      value={draft[key] as string}
      onChange={(event) => onChange({ [key]: event.target.value } as Partial<TimelineDraft>)}
      {...extra}
    />
  );
  return (
    <Dialog open={open} onClose={onClose} fullWidth maxWidth="sm">
      <DialogTitle>{t("timeline.settings.title")}</DialogTitle>
      <DialogContent>
        <div className="flex flex-col gap-4 pt-2">
          {field("name", t("timeline.fields.name"))}
          {field("description", t("timeline.fields.summary"), { multiline: true, minRows: 3 })}
          <TextField select fullWidth size="small" label={t("timeline.fields.scope")} value={draft.scope} onChange={(event) => onChange({ scope: event.target.value as TimelineScope })}>
            {TIMELINE_SCOPES.map((scope) => (
              <MenuItem key={scope} value={scope}>
                {t(`timeline.scope.${scope}`)}
              </MenuItem>
            ))}
          </TextField>
          {field("era", t("timeline.fields.era"))}
          <TextField select fullWidth size="small" label={t("timeline.fields.calendar")} value={calendars.some((calendar) => calendar.id === draft.calendarId) ? draft.calendarId : ""} onChange={(event) => onChange({ calendarId: event.target.value })} slotProps={{ select: { displayEmpty: true }, inputLabel: { shrink: true } }}>
            <MenuItem value="">{t("timeline.fields.no_calendar")}</MenuItem>
            {calendars.map((calendar) => (
              <MenuItem key={calendar.id} value={calendar.id}>
                {calendar.name}
              </MenuItem>
            ))}
          </TextField>
          <div className="grid grid-cols-2 gap-3">
            {field("startLabel", t("timeline.fields.start"))}
            {field("endLabel", t("timeline.fields.end"))}
          </div>
        </div>
      </DialogContent>
      <DialogActions>
        <Button color="error" disabled={deleting} onClick={onDelete} sx={{ mr: "auto" }}>
          {t("timeline.actions.delete")}
        </Button>
        <Button variant="contained" onClick={onClose}>
          {t("common.ok")}
        </Button>
      </DialogActions>
    </Dialog>
  );
}
