"use client";

import { BookOpen, FileDown, FileText, Sparkles, type LucideIcon } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton } from "@/web/workspace";
import type { ExportFormat } from "../types";
import { Switch } from "./Switch";

// Titles through the table where it has a key; descriptions are fixed English.
const FORMATS: { format: ExportFormat; titleKey?: string; title: string; description: string; icon: LucideIcon }[] = [
  { format: "pdf", titleKey: "exp.format.pdf.name", title: "PDF Document", description: "Best for sharing and printing with preserved formatting.", icon: FileDown },
  { format: "docx", titleKey: "exp.format.docx.name", title: "Microsoft Word", description: "Standard format for agents, editors, and further editing.", icon: FileText },
  { format: "epub", title: "ePUB eBook", description: "Reflowable format for e-readers and tablets.", icon: BookOpen },
  { format: "md", title: "Markdown", description: "Plain text with minimal formatting tags.", icon: Sparkles },
];

export function FormatStep(props: {
  format: ExportFormat;
  onFormat: (format: ExportFormat) => void;
  book: boolean;
  onBook: (on: boolean) => void;
  onContinue: () => void;
}) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-6">
      <div>
        <h2 className="text-[1.1rem] font-black text-[var(--text-primary)]">{t("exp.step.pickOutput")}</h2>
        <p className="text-[0.82rem] text-[var(--text-tertiary)]">{t("exp.step.description.pickOutput")}</p>
      </div>
      <div className="flex items-center justify-between gap-4 rounded-2xl border border-[var(--border-ui)] p-4">
        <div>
          <div className="text-[0.88rem] font-bold text-[var(--text-primary)]">{t("exp.bookStyle.book")}</div>
          <div className="text-[0.78rem] text-[var(--text-tertiary)]">{t("exp.bookStyle.book.desc")}</div>
        </div>
        <Switch checked={props.book} onChange={props.onBook} label={t("exp.bookStyle.book")} />
      </div>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2" role="radiogroup">
        {FORMATS.map(({ format, titleKey, title, description, icon: Icon }) => (
          <button
            key={format}
            type="button"
            role="radio"
            aria-checked={props.format === format}
            data-format={format}
            onClick={() => props.onFormat(format)}
            className={cn(
              "flex items-start gap-3 rounded-2xl border p-4 text-left transition-colors",
              props.format === format ? "border-[var(--primary)] ring-1 ring-[var(--primary)]" : "border-[var(--border-ui)] hover:bg-[var(--surface-state-hover)]",
            )}
          >
            <Icon className="mt-0.5 h-5 w-5 shrink-0 text-[var(--primary)]" aria-hidden="true" />
            <span>
              <span className="block text-[0.88rem] font-bold text-[var(--text-primary)]">{titleKey ? t(titleKey) : title}</span>
              <span className="block text-[0.76rem] text-[var(--text-tertiary)]">{description}</span>
            </span>
          </button>
        ))}
      </div>
      <div className="flex justify-end">
        <PageButton variant="primary" onClick={props.onContinue}>
          {t("exp.action.continue")}
        </PageButton>
      </div>
    </div>
  );
}
