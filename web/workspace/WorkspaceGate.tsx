"use client";

import type { ReactNode } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { RingSpinner } from "./page-kit";

/** Holds the frame back until the first snapshot exists; later reloads keep the page in place. */
export function WorkspaceGate({ children }: { children: ReactNode }) {
  const { t } = useLanguage();
  const { workspace, loading, error } = useDashboardWorkspace();
  if (!workspace && loading) {
    return (
      <div className="fixed inset-0 z-[1000] flex items-center justify-center bg-[var(--background-app)] p-6">
        <div role="status" className="flex w-full max-w-[400px] flex-col items-center gap-3 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 text-center shadow-lg">
          <RingSpinner size={36} />
          <h2 className="text-base font-bold text-[var(--text-primary)]">{t("dashboard.loading")}</h2>
          <p className="text-sm text-[var(--text-tertiary)]">{t("dashboard.loading.desc")}</p>
        </div>
      </div>
    );
  }
  if (!workspace && error) {
    return (
      <div className="flex min-h-[100dvh] w-full items-center justify-center p-6">
        <div role="alert" className="w-full max-w-[448px] rounded-[24px] border border-red-500 bg-[var(--background-surface)] p-8 text-center">
          <h2 className="text-lg font-bold text-red-600">{t("dashboard.error")}</h2>
          <p className="mt-2 text-sm text-[var(--text-secondary)]">{error}</p>
        </div>
      </div>
    );
  }
  return <>{children}</>;
}
