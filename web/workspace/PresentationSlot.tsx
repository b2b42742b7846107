"use client";

import { Eye } from "lucide-react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageHeader, PageShell } from "./page-kit";

/**
 * What view mode shows in place of the routed page: the frame of the
 * read-only presentation of the workspace, which fills it in.
 */
export function PresentationSlot() {
  const { t } = useLanguage();
  return (
    <PageShell header={<PageHeader icon={<Eye aria-hidden="true" />} title={t("view.mode.label")} />}>
      <div data-presentation-view="" />
    </PageShell>
  );
}
