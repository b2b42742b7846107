"use client";

import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton } from "@/web/workspace";
import type { ExportProgress } from "../types";

/** While an export runs: chapters done of the total, a bar, and a way to stop it. */
export function ProgressStrip({ progress, onCancel }: { progress: ExportProgress | null; onCancel: () => void }) {
  const { t } = useLanguage();
  const total = progress?.total ?? 0;
  const done = progress?.phase === "writing" ? progress.done : 0;
  const share = total > 0 ? Math.round((100 * done) / total) : 0;
  return (
    <div className="mb-4 flex items-center gap-3 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 py-3" data-export-progress="">
      <div className="min-w-0 flex-1">
        <div className="mb-1 text-[0.78rem] font-bold text-[var(--text-secondary)]" aria-live="polite">
          {total > 0 ? t("exp.summary.chaptersCount", { count: done, total }) : t("exp.status.preparing")}
        </div>
        <div className="h-1.5 overflow-hidden rounded-full bg-[var(--surface-container)]" role="progressbar" aria-valuemin={0} aria-valuemax={total} aria-valuenow={done}>
          <div className="h-full rounded-full bg-[var(--primary)] transition-[width]" style={{ width: `${share}%` }} />
        </div>
      </div>
      <PageButton size="sm" variant="ghost" onClick={onCancel}>
        {t("common.cancel")}
      </PageButton>
    </div>
  );
}
