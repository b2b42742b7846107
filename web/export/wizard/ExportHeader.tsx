"use client";

import { Download, Loader2 } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton, SaveStatusPill, type SaveState } from "@/web/workspace";

/** The wizard's own 64 px bar: title, project pill, status pill and the export button. */
export function ExportHeader(props: { projectTitle: string | null; pill: SaveState; exporting: boolean; canExport: boolean; onExport: () => void }) {
  const { t } = useLanguage();
  return (
    <header className="flex h-16 shrink-0 items-center justify-between gap-3 border-b border-[var(--border-ui)] bg-[color-mix(in_srgb,var(--background-app)_85%,transparent)] px-4 backdrop-blur-xl md:px-6">
      <div className="flex min-w-0 items-center gap-3">
        <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl bg-[var(--state-layer-primary)] text-[var(--primary)]">
          <Download className="h-4 w-4" aria-hidden="true" />
        </span>
        <h1 className="truncate text-[1.05rem] font-black text-[var(--text-primary)]">{t("exp.title")}</h1>
        <span className="hidden truncate rounded-full bg-[var(--surface-container)] px-2.5 py-0.5 text-[0.68rem] font-extrabold text-[var(--text-secondary)] sm:inline" data-project-pill="">
          {props.projectTitle || t("common.untitled")}
        </span>
      </div>
      <div className="flex items-center gap-2">
        <SaveStatusPill
          state={props.pill}
          label={{ saving: t("exp.status.preparing"), error: t("exp.status.issue"), saved: t("exp.status.exported"), idle: t("exp.status.off") }}
        />
        <PageButton
          variant="primary"
          disabled={!props.canExport}
          onClick={props.onExport}
          icon={props.exporting ? <Loader2 className="animate-spin" aria-hidden="true" /> : <Download aria-hidden="true" />}
        >
          {props.exporting ? t("exp.status.exporting") : t("exp.action.exportProject")}
        </PageButton>
      </div>
    </header>
  );
}
