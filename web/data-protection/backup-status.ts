import type { BackupProgress } from "./backup-operations";

export type BackupPhase = "idle" | "fetching" | "media" | "zipping" | "importing" | "success" | "error";

type Translate = (key: string, params?: Record<string, string | number>) => string;

/** Whether a new operation may start: only when none runs. */
export function canStart(phase: BackupPhase): boolean {
  return phase === "idle" || phase === "success" || phase === "error";
}

/** The phase a progress report puts the page in. */
export function phaseOf(progress: BackupProgress): BackupPhase {
  switch (progress.stage) {
    case "fetching":
    case "media":
    case "zipping":
      return progress.stage;
    default:
      return "importing";
  }
}

/**
 * The status text of an import step. Archive imports use the keyed texts;
 * folder imports keep their own fixed English texts.
 */
export function importText(progress: BackupProgress, from: "archive" | "folder", t: Translate): string {
  switch (progress.stage) {
    case "reading":
      return "Reading files from folder...";
    case "project":
      return "Restoring project metadata...";
    case "chapters":
      return from === "archive"
        ? t("data.backups.status.import.chapters", { current: progress.current, total: progress.total })
        : `Restoring chapters (${progress.current}/${progress.total})...`;
    case "world":
      return from === "archive"
        ? t("data.backups.status.import.world", { current: progress.current, total: progress.total })
        : `Restoring world elements (${progress.current}/${progress.total})...`;
    case "upload":
      return from === "archive"
        ? t("data.backups.status.import.media", { current: progress.current, total: progress.total })
        : `Uploading media files (${progress.current}/${progress.total})...`;
    default:
      return "";
  }
}

export interface StatusView {
  phase: BackupPhase;
  media: { current: number; total: number };
  importText: string;
  success: string | null;
  error: string | null;
}

/** The status line's text, or null while idle. */
export function statusText(view: StatusView, t: Translate): string | null {
  switch (view.phase) {
    case "idle":
      return null;
    case "fetching":
      return t("data.backups.status.fetching");
    case "media":
      return t("data.backups.status.media", { current: view.media.current, total: view.media.total });
    case "zipping":
      return t("data.backups.status.zipping");
    case "importing":
      return view.importText;
    case "success":
      return view.success;
    case "error":
      return view.error;
  }
}
