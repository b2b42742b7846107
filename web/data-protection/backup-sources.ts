import JSZip from "jszip";
import { MEDIA_FOLDER } from "./backup-format";
import type { BackupSource, FolderTarget } from "./backup-operations";

/** An archive as a backup source. Media are read only when their row is imported. */
export async function openArchiveSource(archive: Blob | ArrayBuffer | Uint8Array): Promise<BackupSource> {
  const zip = await JSZip.loadAsync(archive);
  return {
    async readText(name) {
      const entry = zip.file(name);
      return entry ? entry.async("string") : null;
    },
    async readMedia(names) {
      for (const name of names) {
        const entry = zip.file(`${MEDIA_FOLDER}/${name}`);
        if (entry && !entry.dir) return entry.async("uint8array");
      }
      return null;
    },
  };
}

/** The host's file-system commands a folder backup uses. */
export interface HostFileSystem {
  readText(path: string): Promise<string>;
  readBytes(path: string): Promise<Uint8Array>;
  writeText(path: string, text: string): Promise<void>;
  writeBytes(path: string, bytes: Uint8Array): Promise<void>;
  makeDirectory(path: string): Promise<void>;
  /** The names in a folder; rejects when the folder cannot be listed. */
  list(path: string): Promise<string[]>;
}

/** Windows paths from the host's dialog hold backslashes; everything else uses "/". */
export function pathSeparator(folder: string): string {
  return folder.includes("\\") ? "\\" : "/";
}

function joinPath(folder: string, ...parts: string[]): string {
  const separator = pathSeparator(folder);
  const base = folder.endsWith(separator) ? folder.slice(0, -1) : folder;
  return [base, ...parts].join(separator);
}

/**
 * A picked folder as a backup source. Media are matched against the
 * folder's own listing, so only names that are really there are read: a
 * file name in `files.json` can never point the read outside `media`.
 */
export function folderSource(folder: string, fs: HostFileSystem, log: Pick<Console, "warn">): BackupSource {
  let listing: Promise<Set<string>> | null = null;
  const mediaNames = () =>
    (listing ??= fs.list(joinPath(folder, MEDIA_FOLDER)).then(
      (names) => new Set(names),
      (error) => {
        log.warn("The backup folder has no readable media folder:", error);
        return new Set<string>();
      },
    ));
  return {
    async readText(name) {
      return fs.readText(joinPath(folder, name));
    },
    async readMedia(names) {
      const present = await mediaNames();
      const name = names.find((candidate) => present.has(candidate));
      return name === undefined ? null : fs.readBytes(joinPath(folder, MEDIA_FOLDER, name));
    },
  };
}

/** A picked folder as the target of an export; names arrive already reduced to one safe component. */
export function folderTarget(folder: string, fs: HostFileSystem): FolderTarget {
  return {
    writeText: (name, text) => fs.writeText(joinPath(folder, name), text),
    makeMediaFolder: () => fs.makeDirectory(joinPath(folder, MEDIA_FOLDER)),
    writeMedia: (name, bytes) => fs.writeBytes(joinPath(folder, MEDIA_FOLDER, name), bytes),
  };
}
