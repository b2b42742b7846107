import {
  getAttributesObject,
  isCalendarWorldElement,
  storedWorldElementType,
  type ChapterRow,
  type FileRow,
  type ProjectRow,
  type WorldElement,
} from "@/web/foundation/data";

/** The layout of a backup, the same in an archive and in a folder, in writing order. */
export const PROJECT_ENTRY = "project.json";
export const CHAPTERS_ENTRY = "chapters.json";
export const WORLD_ELEMENTS_ENTRY = "world_elements.json";
export const FILES_ENTRY = "files.json";
export const MEDIA_FOLDER = "media";
export const JSON_ENTRIES = [PROJECT_ENTRY, CHAPTERS_ENTRY, WORLD_ELEMENTS_ENTRY, FILES_ENTRY] as const;
export const BACKUP_VERSION_CODE = 1005;

/**
 * Sharing secrets stay out of every backup: a backup is a file that travels
 * (mail, cloud folders), and an invite token inside it would let whoever
 * finds it join the project.
 */
export const INVITE_LINK_COLUMNS = ["invite_token", "invite_token_enabled", "invite_token_role"] as const;

export interface BackupContents {
  project: ProjectRow;
  chapters: ChapterRow[];
  worldElements: WorldElement[];
  files: FileRow[];
}

/** "tovik-backup-" + the title reduced to a–z, 0–9 and single dashes (not trimmed) + the UTC date. */
export function backupArchiveName(title: string, now: Date): string {
  const slug = title.toLowerCase().replace(/[^a-z0-9]+/g, "-");
  return `tovik-backup-${slug}-${now.toISOString().slice(0, 10)}.zip`;
}

// Control characters are exactly what a stored name must lose.
// eslint-disable-next-line no-control-regex
const UNSAFE_CHARACTERS = /[\u0000-\u001f\u007f/\\:*?"<>|]/g;
const MAX_COMPONENT_LENGTH = 180;

/**
 * One name that is safe as a single path component on every system the
 * desktop host runs on: no separators, no drive colons, no control or
 * wildcard characters, no leading or trailing dots or spaces (which Windows
 * drops, turning "x." and "x" into one file), never "." or "..". Stored file
 * names come from other people's uploads, so a name like "../../x" must not
 * escape the backup folder.
 */
export function safePathComponent(name: string): string {
  let safe = name.replace(UNSAFE_CHARACTERS, "_").replace(/^[.\s]+|[.\s]+$/g, "");
  if (safe.length > MAX_COMPONENT_LENGTH) {
    const dot = safe.lastIndexOf(".");
    const extension = dot > 0 && safe.length - dot <= 16 ? safe.slice(dot) : "";
    safe = safe.slice(0, MAX_COMPONENT_LENGTH - extension.length) + extension;
  }
  return safe === "" ? "file" : safe;
}

/**
 * The name of a file's bytes under `media/`, for writing and for reading
 * alike. Two uploads may share a file name, so the row's id leads; the id
 * is the row's primary key and unique within the backup.
 */
export function mediaEntryName(file: Pick<FileRow, "id" | "file_name">): string {
  return safePathComponent(`${file.id}-${file.file_name || "file"}`);
}

/**
 * The name under which archives written before media names carried the
 * row id hold a file's bytes: its `file_name`, or "file-" + id + "." for a
 * row without one. Only used to look entries up, never to write.
 */
export function legacyMediaEntryName(file: Pick<FileRow, "id" | "file_name">): string {
  return file.file_name || `file-${file.id}.`;
}

/** The rows whose stored objects travel with the backup, in list order. */
export function mediaRows(files: readonly FileRow[]): FileRow[] {
  return files.filter((file) => typeof file.file_path === "string" && file.file_path !== "");
}

/** The project row without its invite-link columns. */
export function projectForBackup(project: ProjectRow): ProjectRow {
  const copy: ProjectRow = { ...project };
  for (const column of INVITE_LINK_COLUMNS) delete copy[column];
  return copy;
}

/**
 * A world element in the form it is stored in. The workspace reads calendars
 * with the type "calendar", but the table holds them as timelines marked
 * with `workspaceKind`; a backup must hold what the table holds, so that
 * writing it back recreates the same row.
 */
export function storedWorldElement(element: WorldElement): WorldElement {
  if (!isCalendarWorldElement(element)) return element;
  const attributes = { ...getAttributesObject(element.attributes), workspaceKind: "calendar" };
  return { ...element, type: storedWorldElementType("calendar"), attributes };
}

/** The four JSON documents of a backup, two-space indented. */
export function backupDocuments(contents: BackupContents, now: Date): Record<(typeof JSON_ENTRIES)[number], string> {
  return {
    [PROJECT_ENTRY]: JSON.stringify(
      { project: projectForBackup(contents.project), exported_at: now.toISOString(), versionCode: BACKUP_VERSION_CODE },
      null,
      2,
    ),
    [CHAPTERS_ENTRY]: JSON.stringify(contents.chapters, null, 2),
    [WORLD_ELEMENTS_ENTRY]: JSON.stringify(contents.worldElements.map(storedWorldElement), null, 2),
    [FILES_ENTRY]: JSON.stringify(contents.files, null, 2),
  };
}

/** Why a backup cannot be imported; the page shows its fixed text, the console this reason. */
export class BackupFormatError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "BackupFormatError";
  }
}

export const MISSING_STRUCTURE = "Missing structural JSON files in backup zip.";

function parseJson(name: string, text: string): unknown {
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new BackupFormatError(`${name} is not valid JSON: ${error instanceof Error ? error.message : String(error)}`);
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function rowsOf<T>(name: string, value: unknown): T[] {
  if (!Array.isArray(value)) throw new BackupFormatError(`${name} does not hold a list of rows.`);
  value.forEach((row, index) => {
    if (!isRecord(row) || typeof row.id !== "string" || row.id === "") {
      throw new BackupFormatError(`${name}: row ${index + 1} has no id.`);
    }
  });
  return value as T[];
}

/**
 * Reads and checks the four documents before anything is written, so that a
 * damaged backup is refused whole instead of half-imported. `project.json`
 * may be the wrapper or a bare project row; rows must be objects with ids,
 * and every row must belong to the backed-up project.
 */
export function parseBackupDocuments(texts: Partial<Record<(typeof JSON_ENTRIES)[number], string | null>>): BackupContents {
  for (const name of JSON_ENTRIES) {
    if (typeof texts[name] !== "string") throw new BackupFormatError(MISSING_STRUCTURE);
  }
  const projectDocument = parseJson(PROJECT_ENTRY, texts[PROJECT_ENTRY]!);
  const project = isRecord(projectDocument) && isRecord(projectDocument.project) ? projectDocument.project : projectDocument;
  if (!isRecord(project) || typeof project.id !== "string" || project.id === "") {
    throw new BackupFormatError(`${PROJECT_ENTRY} holds no project row.`);
  }
  const chapters = rowsOf<ChapterRow>(CHAPTERS_ENTRY, parseJson(CHAPTERS_ENTRY, texts[CHAPTERS_ENTRY]!));
  const worldElements = rowsOf<WorldElement>(WORLD_ELEMENTS_ENTRY, parseJson(WORLD_ELEMENTS_ENTRY, texts[WORLD_ELEMENTS_ENTRY]!));
  const files = rowsOf<FileRow>(FILES_ENTRY, parseJson(FILES_ENTRY, texts[FILES_ENTRY]!));
  for (const [name, rows] of [
    [CHAPTERS_ENTRY, chapters],
    [WORLD_ELEMENTS_ENTRY, worldElements],
  ] as const) {
    const stranger = rows.find((row) => row.project_id !== project.id);
    if (stranger) throw new BackupFormatError(`${name}: row ${stranger.id} belongs to another project.`);
  }
  return {
    project: projectForBackup(project as ProjectRow),
    chapters,
    worldElements: worldElements.map(storedWorldElement),
    files,
  };
}
