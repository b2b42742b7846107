"use client";

import { AlertTriangle, Archive, CheckCircle2, Download, FolderOpen, Save, Upload } from "lucide-react";
import { useRef, useState } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import type { ChapterRow, FileRow, ProjectRow, WorldElement } from "@/web/foundation/data";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { downloadBlob } from "@/web/foundation/ui/download-blob";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageButton, PageSection, RingSpinner } from "@/web/workspace";
import { backupArchiveName, type BackupContents } from "./backup-format";
import {
  backupContentsOf,
  createBackupArchive,
  exportToFolder,
  importBackup,
  mediaFailureText,
  type BackupProgress,
  type MediaOutcome,
} from "./backup-operations";
import { folderSource, folderTarget, openArchiveSource } from "./backup-sources";
import { createSupabaseBackupStore } from "./backup-store";
import { canStart, importText, phaseOf, statusText, type BackupPhase } from "./backup-status";
import { hostFileSystem, pickFolder } from "./host-folders";
import type { PageMessages } from "./page-messages";

const IDLE_AFTER_MS = 5000;

const CONTENTS: Array<[string, string]> = [
  ["project.json", " — Metadata & preferences"],
  ["chapters.json", " — All chapter manuscripts"],
  ["world_elements.json", " — Characters, locations, lore"],
  ["files.json", " — File attachments index"],
  ["media/", " — Downloaded images & media items"],
];

export interface BackupsTabProps {
  project: ProjectRow;
  chapters: ChapterRow[];
  worldElements: WorldElement[];
  files: FileRow[];
  messages: PageMessages;
  /** Reloads the workspace; called with `silent`, so the page keeps its state instead of showing the loading screen. */
  refreshWorkspace: (projectId?: string | null, options?: { silent?: boolean }) => Promise<void>;
  /** The clock; fixed in tests so that names and dates are known. */
  now?: () => Date;
}

async function requireStore() {
  const client = await getSupabase();
  if (!client) throw new Error("Supabase client not initialized");
  return createSupabaseBackupStore(client);
}

export function BackupsTab({ project, chapters, worldElements, files, messages, refreshWorkspace, now = () => new Date() }: BackupsTabProps) {
  const { t } = useLanguage();
  const [phase, setPhase] = useState<BackupPhase>("idle");
  const [media, setMedia] = useState({ current: 0, total: 0 });
  const [progressText, setProgressText] = useState("");
  const fileInput = useRef<HTMLInputElement>(null);
  const { success, error, setSuccess, setError, clear, later } = messages;

  const contents = (): BackupContents => backupContentsOf({ project, chapters, worldElements, files });

  const report = (from: "archive" | "folder") => (progress: BackupProgress) => {
    setPhase(phaseOf(progress));
    if (progress.stage === "media") setMedia({ current: progress.current, total: progress.total });
    const text = importText(progress, from, t);
    if (text) setProgressText(text);
  };

  /** Success, unless media went missing: then the count of failures is the message, never a success. */
  const finish = (outcome: MediaOutcome, successText: string) => {
    const failure = mediaFailureText(outcome);
    if (failure) {
      setPhase("error");
      setError(failure);
      return;
    }
    setPhase("success");
    setSuccess(successText);
    later(IDLE_AFTER_MS, () => {
      setPhase("idle");
      setSuccess(null);
    });
  };

  const fail = (consoleLabel: string, message: string, cause: unknown) => {
    console.error(consoleLabel, cause);
    setPhase("error");
    setError(message);
  };

  const createArchive = async () => {
    setPhase("fetching");
    clear();
    try {
      const store = await requireStore();
      const at = now();
      const result = await createBackupArchive(contents(), store, { now: at, progress: report("archive"), log: console });
      downloadBlob(result.archive, backupArchiveName(project.title, at));
      finish(result.media, t("data.backups.status.success"));
    } catch (cause) {
      fail("Backup error:", t("data.backups.status.error"), cause);
    }
  };

  const importArchive = async (file: File) => {
    setPhase("importing");
    setProgressText(t("data.backups.status.importing"));
    clear();
    try {
      const store = await requireStore();
      const source = await openArchiveSource(file);
      const outcome = await importBackup(source, store, { progress: report("archive"), log: console });
      finish(outcome, t("data.backups.status.import.success"));
      await refreshWorkspace(project.id, { silent: true });
    } catch (cause) {
      fail("ZIP Import error:", t("data.backups.status.import.error"), cause);
    } finally {
      if (fileInput.current) fileInput.current.value = "";
    }
  };

  const exportFolder = async () => {
    setPhase("fetching");
    clear();
    try {
      const folder = await pickFolder();
      if (!folder) {
        setPhase("idle");
        return;
      }
      const store = await requireStore();
      const outcome = await exportToFolder(contents(), store, folderTarget(folder, hostFileSystem()), {
        now: now(),
        progress: report("folder"),
        log: console,
      });
      finish(outcome, "Successfully saved everything locally!");
    } catch (cause) {
      fail("Local folder export error:", "Failed to save everything to the local directory.", cause);
    }
  };

  const importFolder = async () => {
    setPhase("importing");
    setProgressText("Selecting local folder...");
    clear();
    try {
      const folder = await pickFolder();
      if (!folder) {
        setPhase("idle");
        return;
      }
      const store = await requireStore();
      const progress = report("folder");
      progress({ stage: "reading" });
      const outcome = await importBackup(folderSource(folder, hostFileSystem(), console), store, { progress, log: console });
      finish(outcome, "Successfully loaded and imported project from your local directory!");
      await refreshWorkspace(project.id, { silent: true });
    } catch (cause) {
      fail("Local folder import error:", "Failed to import project files from selected local folder.", cause);
    }
  };

  const status = statusText({ phase, media, importText: progressText, success, error }, t);
  const disabled = !canStart(phase);

  return (
    <PageSection title={t("data.backups.kicker")} icon={<Archive aria-hidden="true" />}>
      <div className="flex flex-col gap-5">
        <div>
          <h3 className="text-lg font-bold text-[var(--text-primary)]">{t("data.backups.title")}</h3>
          <p className="text-sm text-[var(--text-secondary)]">{t("data.backups.desc")}</p>
        </div>
        <div className="rounded-2xl bg-[var(--surface-container)] p-4 text-sm">
          <p className="mb-2 font-bold text-[var(--text-primary)]">Backup Contents:</p>
          <ul className="flex flex-col gap-1 text-[var(--text-secondary)]">
            {CONTENTS.map(([name, what]) => (
              <li key={name}>
                <code className="font-mono text-[var(--text-primary)]">{name}</code>
                {what}
              </li>
            ))}
          </ul>
        </div>
        {status !== null ? (
          <div className="flex items-center gap-2 text-sm font-semibold text-[var(--text-secondary)]" role="status" data-backup-status={phase}>
            {phase === "success" ? (
              <CheckCircle2 className="h-4 w-4 text-green-600" aria-hidden="true" />
            ) : phase === "error" ? (
              <AlertTriangle className="h-4 w-4 text-red-600" aria-hidden="true" />
            ) : (
              <RingSpinner size={16} />
            )}
            <span>{status}</span>
          </div>
        ) : null}
        <div className="flex flex-wrap gap-3">
          <PageButton variant="primary" disabled={disabled} icon={<Download aria-hidden="true" />} onClick={() => void createArchive()}>
            {t("data.backups.button")}
          </PageButton>
          <PageButton disabled={disabled} icon={<Upload aria-hidden="true" />} onClick={() => fileInput.current?.click()}>
            {t("data.backups.import")}
          </PageButton>
          <input
            ref={fileInput}
            type="file"
            accept=".zip"
            className="hidden"
            data-backup-file-input
            onChange={(event) => {
              const file = event.target.files?.[0];
              if (file) void importArchive(file);
            }}
          />
        </div>
        {isDesktopHost() ? (
          <div className="flex flex-col gap-3 border-t border-[var(--border-ui)] pt-5">
            <h3 className="text-base font-bold text-[var(--text-primary)]">{t("data.backups.save.desktop")}</h3>
            <p className="text-sm text-[var(--text-secondary)]">{t("data.backups.save.desktop.desc")}</p>
            <div className="flex flex-wrap gap-3">
              <PageButton disabled={disabled} icon={<Save aria-hidden="true" />} onClick={() => void exportFolder()}>
                {t("data.backups.save.desktop")}
              </PageButton>
              <PageButton disabled={disabled} icon={<FolderOpen aria-hidden="true" />} onClick={() => void importFolder()}>
                {t("data.backups.import.desktop")}
              </PageButton>
            </div>
          </div>
        ) : null}
      </div>
    </PageSection>
  );
}
