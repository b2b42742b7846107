import { createChapter } from "./chapters";
import { deps, nowIso, requireClient } from "./deps";
import { LOGIN_TO_CREATE_PROJECT, LOGIN_TO_DELETE_PROJECT, PROJECT_NOT_DELETED } from "./errors";
import { getCurrentUser } from "./session";
import type { ProjectRow } from "./types";

export const USER_UPLOADS_BUCKET = "user-uploads";

export async function createProject(
  title: string,
  genre?: string | null,
  id?: string,
  initialChapterId?: string,
): Promise<ProjectRow> {
  const client = await requireClient();
  const user = await getCurrentUser();
  if (!user) throw new Error(LOGIN_TO_CREATE_PROJECT);
  const row: Record<string, unknown> = { user_id: user.id, title: title || "New Project", genre: genre || null };
  if (id) row.id = id;
  const { data, error } = await client.from("projects").insert(row).select().single();
  if (error) throw error;
  const project = data as ProjectRow;
  await createChapter(project.id, "Chapter 1", initialChapterId);
  return project;
}

/** Shallow: a given `settings` object replaces the stored one whole. */
export async function updateProject(id: string, updates: Partial<ProjectRow>): Promise<ProjectRow> {
  const client = await requireClient();
  const { data, error } = await client
    .from("projects")
    .update({ ...updates, updated_at: nowIso() })
    .eq("id", id)
    .select()
    .single();
  if (error) throw error;
  return data as ProjectRow;
}

/**
 * Deletes a project the signed-in user owns, then its stored objects.
 *
 * The row goes first and must really go: a member (or anyone the backend
 * refuses) deletes nothing, and removing the owner's files before finding
 * that out would destroy data of a project that still exists. Only after the
 * backend confirmed the deletion are the objects removed; a failure there
 * leaves orphan bytes, which is harmless, instead of a project without files.
 */
export async function deleteProject(id: string): Promise<void> {
  const client = await requireClient();
  const user = await getCurrentUser();
  if (!user) throw new Error(LOGIN_TO_DELETE_PROJECT);

  // The paths are read while the file rows still exist (the backend removes
  // them with the project); a read failure only means fewer objects removed.
  const files = await client.from("files").select("file_path").eq("project_id", id);
  const paths = files.error
    ? []
    : ((files.data ?? []) as { file_path: string | null }[]).map((row) => row.file_path).filter((path): path is string => !!path);

  const { data, error } = await client.from("projects").delete().eq("id", id).eq("user_id", user.id).select("id");
  if (error) throw error;
  if (!data || data.length === 0) throw new Error(PROJECT_NOT_DELETED);

  if (paths.length > 0) {
    try {
      await client.storage.from(USER_UPLOADS_BUCKET).remove(paths);
    } catch (removeError) {
      deps().log.error("Failed to delete project files from storage bucket during project deletion.", removeError);
    }
  }
}
