import { getCharacterImagePath } from "../data";
import type { FileRow, WorldElement } from "../data";
import { isoAt, type WorkspaceEnvironment } from "./environment";
import { addFile, removeFile, replaceElement } from "./snapshot-updates";

export const FILE_NOT_FOUND = "File not found.";
export const OFFLINE_FILE_UPLOAD = "Offline file uploads need a connection right now.";
export const OFFLINE_FILE_DELETION = "Offline file deletion needs a connection right now.";

export function createFileOperations(
  env: WorkspaceEnvironment,
  portraits: { setCharacterImagePath(characterId: string, path: string): Promise<WorldElement> } = {
    setCharacterImagePath: (characterId, path) => {
      const element = env.snapshot()?.worldElements.find((e) => e.id === characterId);
      return env.services
        .updateWorldElement(characterId, { attributes: { ...(element?.attributes ?? {}), image_path: path, image_updated_at: isoAt(env) } })
        .then((updated) => {
          env.update((s) => replaceElement(s, updated));
          return updated;
        });
    },
  },
) {
  return {
    async uploadFileRecord(file: Blob & { name?: string }): Promise<FileRow> {
      if (env.offlineMode()) throw new Error(OFFLINE_FILE_UPLOAD);
      const projectId = env.snapshot()?.activeProject?.id ?? null;
      const row = await env.track(() => env.services.uploadWorkspaceFile(projectId, file));
      env.update((s) => addFile(s, row));
      return row;
    },

    async deleteFileRecord(fileId: string): Promise<void> {
      if (env.offlineMode()) throw new Error(OFFLINE_FILE_DELETION);
      const file = env.snapshot()?.files.find((f) => f.id === fileId);
      if (!file) throw new Error(FILE_NOT_FOUND);
      try {
        await env.track(async () => {
          // A portrait that shows this file would point at nothing once it
          // is gone, so the character lets go of it first.
          const portrait = env.snapshot()?.worldElements.find(
            (e) => e.type === "character" && getCharacterImagePath(e.attributes) === file.file_path,
          );
          if (portrait) await portraits.setCharacterImagePath(portrait.id, "");
          await env.services.deleteWorkspaceFile(fileId);
          env.update((s) => removeFile(s, file));
        });
      } catch (error) {
        await env.reload(env.snapshot()?.activeProject?.id ?? null, { silent: false });
        throw error;
      }
    },
  };
}
