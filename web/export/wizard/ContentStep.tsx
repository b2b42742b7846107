"use client";

import { Info } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton } from "@/web/workspace";
import { CONTENT_SWITCHES, type ContentSwitch, type WizardOptions } from "./model";
import { Switch } from "./Switch";

export function ContentStep(props: { options: WizardOptions; onToggle: (option: ContentSwitch, on: boolean) => void; onBack: () => void; onContinue: () => void }) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-6">
      <div>
        <h2 className="text-[1.1rem] font-black text-[var(--text-primary)]">{t("exp.step.selectContent")}</h2>
        <p className="text-[0.82rem] text-[var(--text-tertiary)]">{t("exp.step.description.selectContent")}</p>
      </div>
      <ul className="flex flex-col divide-y divide-[var(--border-ui)]">
        {CONTENT_SWITCHES.map(({ option, label, description }) => (
          <li key={option} data-option={option} className="flex items-center gap-3 py-3">
            <Info className="h-4 w-4 shrink-0 text-[var(--text-tertiary)]" aria-hidden="true" />
            <div className="min-w-0 flex-1">
              <div className="text-[0.86rem] font-bold text-[var(--text-primary)]">{t(label)}</div>
              <div className="text-[0.76rem] text-[var(--text-tertiary)]">{t(description)}</div>
            </div>
            <Switch checked={props.options[option]} onChange={(on) => props.onToggle(option, on)} label={t(label)} />
          </li>
        ))}
      </ul>
      <div className="flex justify-between">
        <PageButton onClick={props.onBack}>{t("exp.action.back")}</PageButton>
        <PageButton variant="primary" onClick={props.onContinue}>
          {t("exp.action.continue")}
        </PageButton>
      </div>
    </div>
  );
}
