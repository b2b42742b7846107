"use client";

import { Loader2, RotateCcw } from "lucide-react";
import { motion } from "motion/react";
import { useEffect } from "react";
import { PageButton } from "@/web/workspace";
import type { DocumentVersion } from "./history";

export interface InspectDialogProps {
  version: DocumentVersion;
  busy: boolean;
  restoring: boolean;
  onClose: () => void;
  onRestore: () => void;
  onSelectWhole: (event: React.MouseEvent<HTMLElement>) => void;
}

/** A logged row as JSON, with a way to restore it. */
export function InspectDialog({ version, busy, restoring, onClose, onRestore, onSelectWhole }: InspectDialogProps) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        role="dialog"
        aria-modal="true"
        aria-label={`Inspect Snapshot: ${version.entity_name ?? ""}`}
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        className="flex max-h-[85vh] w-full max-w-[672px] flex-col overflow-hidden rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-2xl"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="flex items-center justify-between gap-3 border-b border-[var(--border-ui)] px-5 py-4">
          <h3 className="truncate font-bold text-[var(--text-primary)]">Inspect Snapshot: {version.entity_name}</h3>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded-lg px-2 text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]">
            ✕
          </button>
        </div>
        <pre onClick={onSelectWhole} className="min-h-0 flex-1 overflow-auto whitespace-pre-wrap break-words p-5 font-mono text-xs text-[var(--text-primary)]" data-snapshot>
          {JSON.stringify(version.snapshot, null, 2)}
        </pre>
        <div className="flex justify-end gap-2 border-t border-[var(--border-ui)] px-5 py-4">
          <PageButton variant="ghost" onClick={onClose}>
            Close
          </PageButton>
          <PageButton
            variant="primary"
            disabled={busy}
            onClick={onRestore}
            icon={restoring ? <Loader2 className="animate-spin" aria-hidden="true" /> : <RotateCcw aria-hidden="true" />}
          >
            Restore This Snapshot
          </PageButton>
        </div>
      </motion.div>
    </div>
  );
}
