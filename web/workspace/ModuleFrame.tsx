"use client";

import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { getNavItem, type DashboardModule } from "./navigation";
import { PageHeader, PageShell } from "./page-kit";

/**
 * The page-kit frame of a workspace module whose page has not been built
 * yet: its icon and title, and an empty body. It shows no content of its
 * own, so nothing here can be mistaken for the module's data.
 */
export function ModuleFrame({ module }: { module: DashboardModule }) {
  const { t } = useLanguage();
  const item = getNavItem(module);
  const Icon = item?.icon;
  return (
    <PageShell header={<PageHeader icon={Icon ? <Icon aria-hidden="true" /> : undefined} title={item ? t(item.labelKey) : module} />}>
      <div data-module={module} />
    </PageShell>
  );
}
