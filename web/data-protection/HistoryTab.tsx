"use client";

import { AlertTriangle, Clock, Eye, History, Loader2, RotateCcw, User } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton, PageSection, RingSpinner } from "@/web/workspace";
import {
  actionTone,
  authorInitials,
  authorName,
  entityKindLabel,
  loadHistory,
  restoreQuestion,
  restoreVersion,
  type DocumentVersion,
} from "./history";
import { InspectDialog } from "./InspectDialog";
import type { PageMessages } from "./page-messages";

export const MIGRATION_FILE = "supabase/migrations/20260604_add_document_versioning.sql";
const SUCCESS_CLEAR_MS = 3000;

const TONES = {
  green: "bg-green-500/10 text-green-700 dark:text-green-400",
  red: "bg-red-500/10 text-red-700 dark:text-red-400",
  blue: "bg-blue-500/10 text-blue-700 dark:text-blue-400",
} as const;

function selectWhole(event: React.MouseEvent<HTMLElement>) {
  const selection = window.getSelection();
  const range = document.createRange();
  range.selectNodeContents(event.currentTarget);
  selection?.removeAllRanges();
  selection?.addRange(range);
}

export interface HistoryTabProps {
  projectId: string;
  messages: PageMessages;
  /** Reloads the workspace; called with `silent`, so the page keeps its state instead of showing the loading screen. */
  refreshWorkspace: (projectId?: string | null, options?: { silent?: boolean }) => Promise<void>;
  /** Asks the user; resolves true to go on. */
  confirm: (question: string) => Promise<boolean>;
}

export function HistoryTab({ projectId, messages, refreshWorkspace, confirm }: HistoryTabProps) {
  const { t } = useLanguage();
  const [versions, setVersions] = useState<DocumentVersion[]>([]);
  const [loading, setLoading] = useState(false);
  const [migrationRequired, setMigrationRequired] = useState(false);
  const [inspected, setInspected] = useState<DocumentVersion | null>(null);
  const [restoringId, setRestoringId] = useState<string | null>(null);
  // Answers for a project that is no longer active are dropped.
  const currentProject = useRef(projectId);
  currentProject.current = projectId;
  const { setError, setSuccess, clear, later } = messages;

  const reload = useCallback(async () => {
    const asked = projectId;
    setLoading(true);
    setMigrationRequired(false);
    setError(null);
    try {
      const result = await loadHistory(await getSupabase(), asked);
      if (currentProject.current !== asked) return;
      if (result.kind === "migration") setMigrationRequired(true);
      else setVersions(result.versions);
    } catch (error) {
      console.error("Failed to load history:", error);
      if (currentProject.current === asked) setError(errorText(error) ?? "Failed to load version history.");
    } finally {
      if (currentProject.current === asked) setLoading(false);
    }
  }, [projectId, setError]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const restore = async (version: DocumentVersion) => {
    if (!(await confirm(restoreQuestion(version)))) return;
    setRestoringId(version.id);
    clear();
    try {
      await restoreVersion(await getSupabase(), version);
      setSuccess(t("data.versions.restore.success"));
      await refreshWorkspace(projectId, { silent: true });
      await reload();
      setInspected(null);
      later(SUCCESS_CLEAR_MS, () => setSuccess(null));
    } catch (error) {
      console.error("Restoration error:", error);
      setError(t("data.versions.restore.error"));
    } finally {
      setRestoringId(null);
    }
  };

  const busy = restoringId !== null;

  return (
    <PageSection title={t("data.versions.kicker")} icon={<History aria-hidden="true" />}>
      {migrationRequired ? (
        <div className="flex flex-col items-center gap-4 py-6 text-center" data-migration-required>
          <AlertTriangle className="h-12 w-12 text-amber-500" aria-hidden="true" />
          <h3 className="text-lg font-bold text-[var(--text-primary)]">Migration Required</h3>
          <p className="max-w-xl text-sm text-[var(--text-secondary)]">
            To enable automated version logging, you need to apply the SQL migration script located in your project&apos;s migrations folder.
          </p>
          <code onClick={selectWhole} className="cursor-text select-all rounded-xl bg-[var(--surface-container)] px-4 py-2 font-mono text-xs text-[var(--text-primary)]">
            {MIGRATION_FILE}
          </code>
          <PageButton onClick={() => void reload()} icon={<RotateCcw aria-hidden="true" />}>
            Check Database Again
          </PageButton>
        </div>
      ) : (
        <div className="flex flex-col gap-4">
          <div>
            <h3 className="text-lg font-bold text-[var(--text-primary)]">{t("data.versions.title")}</h3>
            <p className="text-sm text-[var(--text-secondary)]">{t("data.versions.desc")}</p>
          </div>
          {loading ? (
            <div className="flex justify-center py-8">
              <RingSpinner size={32} />
            </div>
          ) : versions.length === 0 ? (
            <p className="py-6 text-center text-sm text-[var(--text-tertiary)]">{t("data.versions.empty")}</p>
          ) : (
            <ul className="flex flex-col divide-y divide-[var(--border-ui)]" data-version-list>
              {versions.map((version) => (
                <li key={version.id} className="flex items-center gap-3 py-3" data-version-row={version.id}>
                  <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-[var(--surface-container)] text-[0.65rem] font-bold text-[var(--text-secondary)]">
                    {authorInitials(version)}
                  </span>
                  <div className="min-w-0 flex-1">
                    <div className="flex flex-wrap items-center gap-2">
                      <span className="max-w-[200px] truncate text-sm font-bold text-[var(--text-primary)]">{version.entity_name}</span>
                      <span className={`rounded-full px-2 py-0.5 text-[0.6rem] font-black ${TONES[actionTone(version.action)]}`}>
                        {version.action.toUpperCase()}
                      </span>
                      <span className="text-xs text-[var(--text-tertiary)]">{entityKindLabel(version)}</span>
                    </div>
                    <div className="mt-0.5 flex items-center gap-1.5 text-xs text-[var(--text-tertiary)]">
                      <Clock className="h-3 w-3" aria-hidden="true" />
                      <span>{new Date(version.created_at).toLocaleString()}</span>
                      <span>•</span>
                      <User className="h-3 w-3" aria-hidden="true" />
                      <span>{authorName(version)}</span>
                    </div>
                  </div>
                  <PageButton size="sm" variant="ghost" icon={<Eye aria-hidden="true" />} onClick={() => setInspected(version)}>
                    Inspect
                  </PageButton>
                  <PageButton
                    size="sm"
                    disabled={busy}
                    icon={restoringId === version.id ? <Loader2 className="animate-spin" aria-hidden="true" /> : <RotateCcw aria-hidden="true" />}
                    onClick={() => void restore(version)}
                  >
                    Restore
                  </PageButton>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      {inspected ? (
        <InspectDialog
          version={inspected}
          busy={busy}
          restoring={restoringId === inspected.id}
          onClose={() => setInspected(null)}
          onRestore={() => void restore(inspected)}
          onSelectWhole={selectWhole}
        />
      ) : null}
    </PageSection>
  );
}

function errorText(error: unknown): string | null {
  if (error && typeof error === "object" && "message" in error && typeof error.message === "string" && error.message) return error.message;
  return null;
}
