"use client";

import Button from "@mui/material/Button";
import Popover from "@mui/material/Popover";
import TextField from "@mui/material/TextField";
import { useEffect, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { CivilDay } from "../calendar/civil-day";
import type { PointerAnchor } from "./TimelineChart";

export interface InspectorState {
  mode: "create" | "edit";
  eventId: string | null;
  title: string;
  notes: string;
  /** The date as shown under the heading. */
  dateText: string;
  anchor: PointerAnchor | null;
  /** The chosen day of a new event. */
  day?: CivilDay;
}

export interface EventInspectorProps {
  state: InspectorState | null;
  onClose: () => void;
  onSubmit: (title: string, notes: string) => void;
  onDelete: () => void;
}

/** The popover that adds an event to the line or edits one. */
export function EventInspector({ state, onClose, onSubmit, onDelete }: EventInspectorProps) {
  const { t } = useLanguage();
  const [title, setTitle] = useState("");
  const [notes, setNotes] = useState("");
  useEffect(() => {
    setTitle(state?.title ?? "");
    setNotes(state?.notes ?? "");
  }, [state]);

  const anchor = state?.anchor ?? (typeof window === "undefined" ? { top: 0, left: 0 } : { top: Math.round(window.innerHeight / 2), left: Math.round(window.innerWidth / 2) });
  const editing = state?.mode === "edit";
  return (
    <Popover
      open={state !== null}
      onClose={onClose}
      anchorReference="anchorPosition"
      anchorPosition={anchor}
      transformOrigin={{ vertical: "top", horizontal: "center" }}
      slotProps={{ paper: { sx: { width: 340, p: 2.5, borderRadius: 4 }, "data-event-inspector": "" } as object }}
    >
      <form
        onSubmit={(event) => {
          event.preventDefault();
          onSubmit(title, notes);
        }}
        className="flex flex-col gap-3"
      >
        <div>
          <h2 className="text-[0.95rem] font-black text-[var(--text-primary)]">{editing ? t("timeline.inspector.title") : t("timeline.actions.add_event")}</h2>
          <p data-inspector-date="" className="text-[0.75rem] font-bold text-[var(--text-tertiary)]">{state?.dateText}</p>
        </div>
        <TextField autoFocus size="small" label={t("timeline.fields.event_title")} value={title} onChange={(event) => setTitle(event.target.value)} />
        <TextField size="small" multiline minRows={3} label={t("timeline.fields.event_notes")} value={notes} onChange={(event) => setNotes(event.target.value)} />
        <div className="flex items-center justify-end gap-2">
          {editing ? (
            <Button color="error" onClick={onDelete} sx={{ mr: "auto" }}>
              {t("common.delete")}
            </Button>
          ) : null}
          <Button onClick={onClose}>{t("common.cancel")}</Button>
          <Button type="submit" variant="contained">
            {editing ? t("common.save") : t("common.create")}
          </Button>
        </div>
      </form>
    </Popover>
  );
}
