"use client";

import { Archive, Database, History } from "lucide-react";
import { motion } from "motion/react";
import { useState } from "react";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { LoadingState, PageHeader, PageShell } from "@/web/workspace";
import { BackupsTab } from "./BackupsTab";
import { HistoryTab } from "./HistoryTab";
import { MessageBanner } from "./MessageBanner";
import { usePageMessages } from "./page-messages";

type Tab = "history" | "backups";

/** Asks through the page's confirm, which the desktop host turns into a native dialog that waits for the answer. */
async function askUser(question: string): Promise<boolean> {
  return window.confirm(question);
}

export interface DataProtectionPageProps {
  /** The clock for backup names and export times; tests fix it. */
  now?: () => Date;
}

/** Version history and backups of the active project. */
export function DataProtectionPage({ now }: DataProtectionPageProps = {}) {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const [tab, setTab] = useState<Tab>("history");
  const messages = usePageMessages();

  if (workspace.loading) return <LoadingState title={t("dashboard.loading")} />;

  const project = workspace.workspace?.activeProject ?? null;
  const tabs: Array<{ id: Tab; label: string; icon: React.ReactNode }> = [
    { id: "history", label: t("data.tab.versions"), icon: <History className="h-4 w-4" aria-hidden="true" /> },
    { id: "backups", label: t("data.tab.backups"), icon: <Archive className="h-4 w-4" aria-hidden="true" /> },
  ];

  return (
    <PageShell header={<PageHeader icon={<Database aria-hidden="true" />} title={t("data.title")} description={t("data.desc")} />}>
      <div className="flex flex-col gap-6" data-data-page>
        <div role="tablist" className="flex gap-6 border-b border-[var(--border-ui)]">
          {tabs.map((entry) => (
            <button
              key={entry.id}
              type="button"
              role="tab"
              aria-selected={tab === entry.id}
              onClick={() => setTab(entry.id)}
              className={cn(
                "-mb-px flex items-center gap-2 border-b-2 px-1 pb-3 text-sm font-bold transition-colors",
                tab === entry.id ? "border-[var(--primary)] text-[var(--primary)]" : "border-transparent text-[var(--text-secondary)] hover:text-[var(--text-primary)]",
              )}
            >
              {entry.icon}
              {entry.label}
            </button>
          ))}
        </div>
        <MessageBanner success={messages.success} error={messages.error} />
        {project ? (
          <motion.div key={tab} initial={{ opacity: 0, y: 10 }} animate={{ opacity: 1, y: 0 }}>
            {tab === "history" ? (
              <HistoryTab projectId={project.id} messages={messages} refreshWorkspace={workspace.refreshWorkspace} confirm={askUser} />
            ) : (
              <BackupsTab
                project={project}
                chapters={workspace.chapters}
                worldElements={workspace.worldElements}
                files={workspace.files}
                messages={messages}
                refreshWorkspace={workspace.refreshWorkspace}
                now={now}
              />
            )}
          </motion.div>
        ) : null}
      </div>
    </PageShell>
  );
}
