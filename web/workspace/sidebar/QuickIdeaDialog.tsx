"use client";

import { Lightbulb, LoaderCircle, Save, X } from "lucide-react";
import { useState } from "react";
import { useDismiss } from "@/web/foundation/ui/use-dismiss";
import { useDashboardWorkspace } from "@/web/foundation/workspace";

/** A note typed in a hurry becomes an idea; while saving, nothing closes the dialog. */
export function QuickIdeaDialog({ onClose }: { onClose: () => void }) {
  const { createQuickIdea } = useDashboardWorkspace();
  const [text, setText] = useState("");
  const [saving, setSaving] = useState(false);

  // Escape closes it, except while saving; a press on the backdrop is handled below.
  useDismiss(!saving, onClose);

  const save = async () => {
    if (!text.trim() || saving) return;
    setSaving(true);
    try {
      await createQuickIdea(text);
      setText("");
      onClose();
    } catch (error) {
      // The dialog stays open with the text, so the idea is not lost.
      console.error("Failed to save idea", error);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div
      className="fixed inset-0 z-[1200] flex items-center justify-center bg-black/50 p-4"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !saving) onClose();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label="Quick idea" className="w-full max-w-[600px] rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-5 shadow-2xl">
        <div className="mb-3 flex items-center justify-between">
          <h2 className="flex items-center gap-2 text-base font-bold text-[var(--text-primary)]">
            <Lightbulb className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
            Quick idea
          </h2>
          <button type="button" aria-label="Close" title="Close" disabled={saving} onClick={onClose} className="flex h-8 w-8 items-center justify-center rounded-full hover:bg-[var(--surface-state-hover)] disabled:opacity-50">
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <textarea
          autoFocus
          rows={4}
          value={text}
          disabled={saving}
          placeholder="Capture that thought before it slips away…"
          onChange={(event) => setText(event.target.value)}
          className="w-full resize-none rounded-2xl border border-[var(--border-ui)] bg-transparent p-3 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
        />
        <div className="mt-3 flex justify-end">
          <button
            type="button"
            disabled={!text.trim() || saving}
            onClick={() => void save()}
            className="inline-flex h-10 items-center gap-2 rounded-full bg-[var(--primary)] px-5 text-sm font-bold text-white disabled:opacity-35"
          >
            {saving ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Save className="h-4 w-4" aria-hidden="true" />}
            Save idea
          </button>
        </div>
      </div>
    </div>
  );
}
