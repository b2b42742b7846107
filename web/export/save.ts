// Saving a finished export. In the desktop host the user picks the place
// with the native save dialog; in a browser the file downloads under its
// name. A cancelled dialog saves nothing, and the caller is told so.
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { downloadBlob } from "@/web/foundation/ui/download-blob";
import type { ExportResult } from "./types";

export interface SaveOutcome {
  /** False when the user closed the save dialog without choosing a place. */
  saved: boolean;
  /** The chosen path in the desktop host. */
  path?: string;
}

export interface SaveEnvironment {
  isDesktopHost: () => boolean;
  saveWithDialog: (fileName: string, bytes: Uint8Array) => Promise<string | null>;
  download: (blob: Blob, fileName: string) => void;
}

export const pageSaveEnvironment: SaveEnvironment = {
  isDesktopHost,
  saveWithDialog: async (fileName, bytes) => {
    const { saveBytesWithDialog } = await import("@/web/foundation/host/files");
    return saveBytesWithDialog(fileName, bytes);
  },
  download: downloadBlob,
};

export async function saveExportFile(result: ExportResult, env: SaveEnvironment = pageSaveEnvironment): Promise<SaveOutcome> {
  if (env.isDesktopHost()) {
    const bytes = new Uint8Array(await result.blob.arrayBuffer());
    const path = await env.saveWithDialog(result.fileName, bytes);
    return path ? { saved: true, path } : { saved: false };
  }
  env.download(result.blob, result.fileName);
  return { saved: true };
}
