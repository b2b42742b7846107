// Saving a library file on the user's machine. In the desktop host the user
// first picks the place in the native save dialog, and only then are the
// bytes fetched and written there; a cancelled dialog fetches nothing. In a
// browser the bytes are handed over as a download named after the file.
import { type FileRow, downloadWorkspaceFile } from "@/web/foundation/data";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { downloadBlob } from "@/web/foundation/ui/download-blob";

export interface DownloadEnvironment {
  isDesktopHost: () => boolean;
  chooseSavePath: (defaultName: string) => Promise<string | null>;
  writeBytes: (path: string, bytes: Uint8Array) => Promise<void>;
  fetchBytes: (file: FileRow) => Promise<Blob>;
  browserDownload: (blob: Blob, name: string) => void;
}

export const pageDownloadEnvironment: DownloadEnvironment = {
  isDesktopHost,
  chooseSavePath: async (name) => (await import("@/web/foundation/host/files")).chooseSavePath(name),
  writeBytes: async (path, bytes) => (await import("@/web/foundation/host/files")).writeBytesToPath(path, bytes),
  fetchBytes: downloadWorkspaceFile,
  browserDownload: downloadBlob,
};

/** Saves one file; resolves false when the user cancelled the save dialog. Failures reject. */
export async function downloadFile(file: FileRow, env: DownloadEnvironment = pageDownloadEnvironment): Promise<boolean> {
  if (env.isDesktopHost()) {
    const path = await env.chooseSavePath(file.file_name);
    if (path === null) return false;
    const blob = await env.fetchBytes(file);
    await env.writeBytes(path, new Uint8Array(await blob.arrayBuffer()));
    return true;
  }
  env.browserDownload(await env.fetchBytes(file), file.file_name);
  return true;
}
