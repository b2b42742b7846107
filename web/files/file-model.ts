// The file library's rules without React: kinds, size texts, what may be
// uploaded, what is visible, the selection's buttons, and the batch
// operations (upload one after another with progress, bulk delete) with
// their messages.
import type { FileRow } from "@/web/foundation/data";

export type FileKind = "image" | "document" | "other";
export type KindFilter = "all" | FileKind;
export type FileView = "gallery" | "grid" | "list";

export function fileKind(mimeType: string | null | undefined): FileKind {
  const type = mimeType ?? "";
  if (type.startsWith("image/")) return "image";
  if (type === "application/pdf" || type.includes("document") || type.includes("msword") || type.includes("officedocument")) return "document";
  return "other";
}

const UNITS = ["B", "KB", "MB", "GB"];

/** 0 → "0 B"; else the size in the largest unit up to GB, one decimal, ".0" dropped. A missing size counts as 0. */
export function formatFileSize(size: number | null | undefined): string {
  const bytes = typeof size === "number" && Number.isFinite(size) && size > 0 ? size : 0;
  if (bytes === 0) return "0 B";
  // floor(log1024(bytes)) by comparison: the logarithm's rounding would put
  // exact powers of 1024 (1,048,576) one unit too low.
  let k = 0;
  while (k < UNITS.length - 1 && bytes >= 1024 ** (k + 1)) k += 1;
  const value = Math.round((bytes / 1024 ** k) * 10) / 10;
  return `${String(value)} ${UNITS[k]}`;
}

/** Images and text files may be uploaded; a ".txt" name counts whatever its type says. */
export function isAcceptedUpload(file: { type: string; name: string }): boolean {
  return file.type.startsWith("image/") || file.type.startsWith("text/") || file.name.toLowerCase().endsWith(".txt");
}

/** Whether a file's preview shows its text. */
export function isTextFile(file: Pick<FileRow, "mime_type" | "file_name">): boolean {
  return (file.mime_type ?? "").startsWith("text/") || file.file_name.toLowerCase().endsWith(".txt");
}

export function kindCounts(files: readonly FileRow[]): Record<KindFilter, number> {
  const counts: Record<KindFilter, number> = { all: files.length, image: 0, document: 0, other: 0 };
  for (const file of files) counts[fileKind(file.mime_type)] += 1;
  return counts;
}

/** The files whose lower-cased name contains the lower-cased search and whose kind passes the filter, in order. */
export function visibleFiles(files: readonly FileRow[], search: string, filter: KindFilter): FileRow[] {
  const needle = search.toLowerCase();
  return files.filter((file) => (file.file_name ?? "").toLowerCase().includes(needle) && (filter === "all" || fileKind(file.mime_type) === filter));
}

/**
 * "Select all" selects the visible files; once the selection counts as many
 * files as are visible it reads "Unselect all" and empties it.
 */
export function selectAllAction(selected: ReadonlySet<string>, visible: readonly FileRow[]): { label: "select" | "unselect"; next: Set<string> } {
  if (selected.size === visible.length && visible.length > 0) return { label: "unselect", next: new Set() };
  return { label: "select", next: new Set(visible.map((file) => file.id)) };
}

export function toggled(selected: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

export const INVALID_TYPE = "Invalid file type(s) detected. Only images and text files are allowed.";
export const UPLOAD_FALLBACK = "Unable to complete upload.";
export const DOWNLOAD_FALLBACK = "Unable to download file.";
export const DELETE_FALLBACK = "Unable to delete file.";
export const BULK_DELETE_FALLBACK = "Unable to delete some files.";

export function uploadedMessage(count: number): string {
  return `Successfully uploaded ${count} file${count > 1 ? "s" : ""}.`;
}

export function bulkDeleteQuestion(count: number): string {
  return `Are you sure you want to delete ${count} files?`;
}

/** The message of a thrown value, else the fallback. */
export function messageOf(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === "object" && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === "string" && message) return message;
  }
  return fallback;
}

export type BatchOutcome = { kind: "none" } | { kind: "invalid"; error: string } | { kind: "done"; status: string } | { kind: "failed"; error: string; done: number };

/**
 * Uploads a batch one file after another, reporting round(done / total ×
 * 100) after each. Nothing is uploaded when any file is not accepted; the
 * first failure stops the batch (what was uploaded stays).
 */
export async function uploadBatch<F extends { type: string; name: string }>(
  files: readonly F[],
  upload: (file: F) => Promise<unknown>,
  onProgress: (percent: number) => void,
): Promise<BatchOutcome> {
  if (files.length === 0) return { kind: "none" };
  if (!files.every(isAcceptedUpload)) return { kind: "invalid", error: INVALID_TYPE };
  onProgress(0);
  let done = 0;
  for (const file of files) {
    try {
      await upload(file);
    } catch (error) {
      return { kind: "failed", error: messageOf(error, UPLOAD_FALLBACK), done };
    }
    done += 1;
    onProgress(Math.round((done / files.length) * 100));
  }
  return { kind: "done", status: uploadedMessage(files.length) };
}

/** Deletes the ids one after another; the first failure stops (the deleted stay deleted). */
export async function deleteBatch(ids: readonly string[], remove: (id: string) => Promise<unknown>): Promise<{ ok: true; status: string } | { ok: false; error: string }> {
  try {
    for (const id of ids) await remove(id);
  } catch (error) {
    return { ok: false, error: messageOf(error, BULK_DELETE_FALLBACK) };
  }
  return { ok: true, status: `Deleted ${ids.length} files.` };
}

/** The name of a saved drawing. */
export function drawingFileName(nowMs: number): string {
  return `drawing-${nowMs}.png`;
}

/** The list view's date: abbreviated month, day and year, Spanish style for Spanish. */
export function listDate(iso: string, language: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return "";
  return date.toLocaleDateString(language === "es" ? "es-ES" : "en-US", { month: "short", day: "numeric", year: "numeric" });
}
