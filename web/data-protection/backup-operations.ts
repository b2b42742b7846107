import { withSharedStateCleared, type FileRow } from "@/web/foundation/data";
import {
  JSON_ENTRIES,
  MEDIA_FOLDER,
  backupDocuments,
  legacyMediaEntryName,
  mediaEntryName,
  mediaRows,
  parseBackupDocuments,
  type BackupContents,
} from "./backup-format";
import type { BackupStore, BackupTable, Row } from "./backup-store";
import { createBlobSink, writeStoredZip, type EntryBytes, type ZipEntry } from "./zip-writer";

/** Where a long operation is; the page turns it into its status line. */
export type BackupProgress =
  | { stage: "fetching" }
  | { stage: "media"; current: number; total: number }
  | { stage: "zipping" }
  | { stage: "reading" }
  | { stage: "project" }
  | { stage: "chapters"; current: number; total: number }
  | { stage: "world"; current: number; total: number }
  | { stage: "upload"; current: number; total: number };

export type ProgressReport = (progress: BackupProgress) => void;

/** How the media of an operation fared; anything failed keeps the operation from counting as a success. */
export interface MediaOutcome {
  total: number;
  failed: number;
}

export interface Logger {
  warn: (...args: unknown[]) => void;
  error: (...args: unknown[]) => void;
}

export interface ArchiveResult {
  archive: Blob;
  media: MediaOutcome;
}

/** The backup rows of the active project, as the workspace holds them. */
export function backupContentsOf(contents: BackupContents): BackupContents {
  return { ...contents, files: contents.files.filter((file) => file.project_id === contents.project.id) };
}

/**
 * Builds the archive. The JSON entries and the `media/` folder come first;
 * each media object is downloaded only when the writer reaches it and is
 * released once written, so memory holds one object at a time, not all.
 */
export async function createBackupArchive(
  contents: BackupContents,
  store: BackupStore,
  options: { now: Date; progress: ProgressReport; log: Logger },
): Promise<ArchiveResult> {
  const documents = backupDocuments(contents, options.now);
  const encoder = new TextEncoder();
  const media = mediaRows(contents.files);
  const outcome: MediaOutcome = { total: media.length, failed: 0 };
  const byEntry = new Map(media.map((file) => [`${MEDIA_FOLDER}/${mediaEntryName(file)}`, file]));

  function* entries(): Generator<ZipEntry> {
    for (const name of JSON_ENTRIES) yield { kind: "file", name, bytes: encoder.encode(documents[name]) };
    yield { kind: "directory", name: `${MEDIA_FOLDER}/` };
    for (const [name, file] of byEntry) yield { kind: "lazy", name, open: () => store.download(file.file_path) };
  }

  const sink = createBlobSink();
  await writeStoredZip(entries(), {
    sink: sink.sink,
    now: options.now,
    onLazyEntry: (current) => options.progress({ stage: "media", current, total: media.length }),
    onSkipped: (name, error) => {
      outcome.failed += 1;
      options.log.warn(`Failed to package file "${byEntry.get(name)?.file_name ?? name}"`, error);
    },
  });
  options.progress({ stage: "zipping" });
  return { archive: sink.finish(), media: outcome };
}

/** A backup to import: an opened archive or a picked folder. */
export interface BackupSource {
  /** The text of a JSON entry, or null when the backup has none. */
  readText(name: (typeof JSON_ENTRIES)[number]): Promise<string | null>;
  /** The bytes stored under the first of `names` found in `media/`, or null. */
  readMedia(names: string[]): Promise<EntryBytes | null>;
}

/** The media names to look for, newest naming first. */
export function mediaLookupNames(file: Pick<FileRow, "id" | "file_name">): string[] {
  const current = mediaEntryName(file);
  const legacy = legacyMediaEntryName(file);
  return legacy === current ? [current] : [current, legacy];
}

const RESTORE_ORDER: BackupTable[] = ["projects", "chapters", "world_elements", "files"];

/**
 * The rows an import is about to overwrite, kept so that a failed import can
 * put them back and remove what it had created.
 */
async function takeBefore(store: BackupStore, contents: BackupContents): Promise<Map<BackupTable, { ids: string[]; before: Row[] }>> {
  const plan = new Map<BackupTable, { ids: string[]; before: Row[] }>();
  const ids: Record<BackupTable, string[]> = {
    projects: [contents.project.id],
    chapters: contents.chapters.map((row) => row.id),
    world_elements: contents.worldElements.map((row) => row.id),
    files: contents.files.map((row) => row.id),
  };
  for (const table of RESTORE_ORDER) plan.set(table, { ids: ids[table], before: await store.selectByIds(table, ids[table]) });
  return plan;
}

async function rollBack(store: BackupStore, plan: Map<BackupTable, { ids: string[]; before: Row[] }>, log: Logger): Promise<void> {
  // Children first when removing, parents first when putting back, so that
  // no step leaves a row pointing at a missing parent.
  for (const table of [...RESTORE_ORDER].reverse()) {
    const { ids, before } = plan.get(table)!;
    const existed = new Set(before.map((row) => row.id));
    const created = ids.filter((id) => !existed.has(id));
    try {
      await store.deleteByIds(table, created);
    } catch (error) {
      log.error(`Could not remove the imported ${table} rows:`, error);
    }
  }
  for (const table of RESTORE_ORDER) {
    try {
      await store.upsert(table, plan.get(table)!.before);
    } catch (error) {
      log.error(`Could not put back the previous ${table} rows:`, error);
    }
  }
}

/**
 * Imports a backup all or nothing. The four documents are read and checked
 * before anything is written; the rows about to be replaced are read next;
 * when a write then fails, the rows written so far are undone (created rows
 * removed, replaced rows put back) before the error is passed on. Media go
 * last, once every row is in: a media file that cannot be uploaded is
 * counted, not fatal, since its row and the rest of the project are whole.
 */
export async function importBackup(
  source: BackupSource,
  store: BackupStore,
  options: { progress: ProgressReport; log: Logger },
): Promise<MediaOutcome> {
  const texts: Partial<Record<(typeof JSON_ENTRIES)[number], string | null>> = {};
  for (const name of JSON_ENTRIES) texts[name] = await source.readText(name);
  const contents = parseBackupDocuments(texts);
  const plan = await takeBefore(store, contents);

  try {
    options.progress({ stage: "project" });
    await store.upsert("projects", [contents.project as Row]);
    const chapters = contents.chapters;
    options.progress({ stage: "chapters", current: 0, total: chapters.length });
    for (const [index, chapter] of chapters.entries()) {
      options.progress({ stage: "chapters", current: index + 1, total: chapters.length });
      await store.upsert("chapters", [withSharedStateCleared("chapters", chapter as Row)]);
    }
    const elements = contents.worldElements;
    options.progress({ stage: "world", current: 0, total: elements.length });
    for (const [index, element] of elements.entries()) {
      options.progress({ stage: "world", current: index + 1, total: elements.length });
      await store.upsert("world_elements", [withSharedStateCleared("world_elements", element as Row)]);
    }
    await store.upsert("files", contents.files as Row[]);
  } catch (error) {
    await rollBack(store, plan, options.log);
    throw error;
  }

  const media = mediaRows(contents.files);
  const outcome: MediaOutcome = { total: media.length, failed: 0 };
  options.progress({ stage: "upload", current: 0, total: media.length });
  for (const [index, file] of media.entries()) {
    options.progress({ stage: "upload", current: index + 1, total: media.length });
    try {
      const bytes = await source.readMedia(mediaLookupNames(file));
      if (bytes === null) continue;
      await store.upload(file.file_path, bytes, file.mime_type);
    } catch (error) {
      outcome.failed += 1;
      options.log.warn(`Failed to restore attachment file "${file.file_name}"`, error);
    }
  }
  return outcome;
}

/** Where a folder backup is written: the host's file system, reduced to what a backup needs. */
export interface FolderTarget {
  writeText(name: string, text: string): Promise<void>;
  makeMediaFolder(): Promise<void>;
  writeMedia(name: string, bytes: Uint8Array): Promise<void>;
}

/** Writes the backup layout into a folder; media one at a time. */
export async function exportToFolder(
  contents: BackupContents,
  store: BackupStore,
  target: FolderTarget,
  options: { now: Date; progress: ProgressReport; log: Logger },
): Promise<MediaOutcome> {
  const documents = backupDocuments(contents, options.now);
  for (const name of JSON_ENTRIES) await target.writeText(name, documents[name]);
  const media = mediaRows(contents.files);
  const outcome: MediaOutcome = { total: media.length, failed: 0 };
  if (media.length === 0) return outcome;
  options.progress({ stage: "media", current: 0, total: media.length });
  try {
    await target.makeMediaFolder();
  } catch (error) {
    // The folder may exist already; a real problem shows in the writes below.
    options.log.warn("Could not create the media folder:", error);
  }
  for (const [index, file] of media.entries()) {
    options.progress({ stage: "media", current: index + 1, total: media.length });
    try {
      const blob = await store.download(file.file_path);
      await target.writeMedia(mediaEntryName(file), new Uint8Array(await blob.arrayBuffer()));
    } catch (error) {
      outcome.failed += 1;
      options.log.warn(`Failed to export media file "${file.file_name}"`, error);
    }
  }
  return outcome;
}

/** The fixed report of media that did not make it; null when all did. */
export function mediaFailureText(outcome: MediaOutcome): string | null {
  return outcome.failed > 0 ? `${outcome.failed} of ${outcome.total} media files failed.` : null;
}
