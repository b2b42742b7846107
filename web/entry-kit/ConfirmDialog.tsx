"use client";

import Button from "@mui/material/Button";
import Dialog from "@mui/material/Dialog";
import DialogActions from "@mui/material/DialogActions";
import DialogContent from "@mui/material/DialogContent";
import DialogContentText from "@mui/material/DialogContentText";
import { type ReactNode, useEffect, useMemo, useState } from "react";
import { Confirmation } from "./confirmation";

export interface ConfirmLabels {
  confirm?: string;
  cancel?: string;
}

/**
 * A question the page awaits: `confirm(question)` resolves with true only
 * when the user presses the confirm button; closing the dialog, cancelling
 * or unmounting the page answers false. Render `dialog` once in the page.
 */
export function useConfirm(labels: ConfirmLabels = {}): { confirm: (question: string) => Promise<boolean>; dialog: ReactNode } {
  const [question, setQuestion] = useState<string | null>(null);
  const confirmation = useMemo(() => new Confirmation(setQuestion), []);
  useEffect(() => () => confirmation.answer(false), [confirmation]);
  const dialog = (
    <Dialog open={question !== null} onClose={() => confirmation.answer(false)} maxWidth="xs" fullWidth>
      <DialogContent>
        <DialogContentText data-confirm-question="">{question}</DialogContentText>
      </DialogContent>
      <DialogActions>
        <Button onClick={() => confirmation.answer(false)}>{labels.cancel ?? "Cancel"}</Button>
        <Button color="error" variant="contained" onClick={() => confirmation.answer(true)}>
          {labels.confirm ?? "Delete"}
        </Button>
      </DialogActions>
    </Dialog>
  );
  return { confirm: (text: string) => confirmation.ask(text), dialog };
}
