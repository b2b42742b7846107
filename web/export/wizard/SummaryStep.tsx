"use client";

import { CheckCircle2, Download } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton } from "@/web/workspace";
import type { SummaryLine } from "./model";

export function SummaryStep(props: {
  projectTitle: string | null;
  lines: SummaryLine[];
  message: { text: string; error: boolean } | null;
  exporting: boolean;
  canExport: boolean;
  onBack: () => void;
  onExport: () => void;
}) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col items-center gap-2 text-center">
        <CheckCircle2 className="h-10 w-10 text-[var(--primary)]" aria-hidden="true" />
        <h2 className="text-[1.1rem] font-black text-[var(--text-primary)]">{t("exp.section.ready.label")}</h2>
        <p className="text-[0.82rem] text-[var(--text-tertiary)]">
          {props.projectTitle !== null ? t("exp.ready.exportingFrom", { projectName: props.projectTitle }) : t("exp.ready.chooseProject")}
        </p>
      </div>
      <section className="rounded-2xl border border-[var(--border-ui)] p-4">
        <h3 className="mb-2 text-[0.72rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">{t("exp.label.includedSections")}</h3>
        {props.lines.length === 0 ? (
          <p className="text-[0.84rem] text-[var(--text-secondary)]">{t("exp.summary.none")}</p>
        ) : (
          <ul className="flex flex-col gap-1" data-summary="">
            {props.lines.map((line) => (
              <li key={line.key} className="flex justify-between text-[0.84rem] text-[var(--text-secondary)]">
                <span>{t(line.key)}</span>
                <span className="font-bold">
                  {line.count} {t(line.unit)}
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>
      {props.message ? (
        <p role={props.message.error ? "alert" : "status"} className={props.message.error ? "text-[0.84rem] text-red-600" : "text-[0.84rem] text-[var(--text-secondary)]"}>
          {props.message.text}
        </p>
      ) : null}
      <div className="flex justify-between">
        <PageButton onClick={props.onBack}>{t("exp.action.back")}</PageButton>
        <PageButton variant="primary" icon={<Download aria-hidden="true" />} disabled={!props.canExport} onClick={props.onExport}>
          {t("exp.action.exportProject")}
        </PageButton>
      </div>
    </div>
  );
}
