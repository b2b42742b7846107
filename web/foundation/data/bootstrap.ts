import type { SupabaseClient, User } from "@supabase/supabase-js";
import { requireClient } from "./deps";
import { firstWorkspaceIds } from "./name-uuid";
import { getCurrentUser } from "./session";
import type { BootstrapOptions, ProjectRow } from "./types";

/**
 * Bootstraps in progress, by user id. A page that loads the workspace twice
 * at start-up (a visible and a silent load) shares one run, which saves the
 * second its requests. The entry is removed when the run ends, so a failed
 * bootstrap is tried again next time. Other pages (a second tab) have maps
 * of their own; what keeps them from making a second first project is the
 * backend itself: the first rows carry ids derived from the user's id.
 */
const inProgress = new Map<string, Promise<ProjectRow>>();

/** The backend's answer to an insert whose primary key already exists. */
function isDuplicateKey(error: { code?: string } | null): boolean {
  return error?.code === "23505";
}

function metadataText(metadata: Record<string, unknown>, key: string): string | null {
  const value = metadata[key];
  if (typeof value !== "string") return null;
  const trimmed = value.trim();
  return trimmed ? trimmed : null;
}

export function bootstrapWorkspaceForUser(user: User, options: BootstrapOptions = {}): Promise<ProjectRow> {
  const running = inProgress.get(user.id);
  if (running) return running;
  const run = runBootstrap(user, options).finally(() => {
    inProgress.delete(user.id);
  });
  inProgress.set(user.id, run);
  return run;
}

async function runBootstrap(user: User, options: BootstrapOptions): Promise<ProjectRow> {
  const client = await requireClient();
  const metadata = (user.user_metadata ?? {}) as Record<string, unknown>;
  const name = metadataText(metadata, "name");
  const language = metadataText(metadata, "language") ?? "en";
  const experienceLevel = metadataText(metadata, "experience_level");
  const genre = metadataText(metadata, "genre");
  const projectName = metadataText(metadata, "project_name");

  // One insert that ignores an existing row: two pages bootstrapping at the
  // same moment cannot make two profiles, and a profile edited in Settings
  // is never overwritten with the sign-up values.
  const profile = await client.from("profiles").upsert(
    {
      id: user.id,
      name,
      language,
      experience_level: experienceLevel,
      genre,
      project_name: options.projectName ?? projectName,
    },
    { onConflict: "id", ignoreDuplicates: true },
  );
  if (profile.error) throw profile.error;

  // Fixed ids for the rows a new account starts with: two pages bootstrapping
  // the same account at once insert the same rows, and the second insert
  // fails as a duplicate instead of making a second project.
  const ids = await firstWorkspaceIds(user.id);
  let project: ProjectRow | null = null;
  const first = await client.from("projects").select("id").eq("user_id", user.id).limit(1);
  if (first.error) throw first.error;
  const firstId = (first.data as { id: string }[] | null)?.[0]?.id;
  if (firstId) {
    const full = await client.from("projects").select("*").eq("id", firstId).single();
    if (full.error) throw full.error;
    project = full.data as ProjectRow;
  } else {
    // A second look, whose failure counts as "none": the first look may have
    // raced with another page that has just created the project.
    const again = await client.from("projects").select("*").eq("user_id", user.id).limit(1);
    project = (!again.error && (again.data as ProjectRow[] | null)?.[0]) || null;
    if (!project) {
      const row: Record<string, unknown> = { user_id: user.id, title: options.projectName ?? projectName ?? "Untitled Project", genre };
      if (ids.projectId) row.id = ids.projectId;
      const created = await client.from("projects").insert(row).select().single();
      if (created.error) {
        // Another page inserted the same first project a moment earlier:
        // its row is the account's project.
        if (!ids.projectId || !isDuplicateKey(created.error)) throw created.error;
        const existing = await client.from("projects").select("*").eq("id", ids.projectId).single();
        if (existing.error) throw existing.error;
        project = existing.data as ProjectRow;
      } else {
        project = created.data as ProjectRow;
      }
    }
  }

  const count = await client.from("chapters").select("id", { count: "exact", head: true }).eq("project_id", project.id);
  if (count.error) throw count.error;
  if ((count.count ?? 0) === 0) {
    const row: Record<string, unknown> = {
      project_id: project.id,
      title: options.chapterTitle ?? "Chapter 1",
      content: { text: "" },
      word_count: 0,
      order_index: 0,
    };
    if (ids.chapterId) row.id = ids.chapterId;
    const chapter = await client.from("chapters").insert(row);
    // A duplicate means another page made the first chapter already; it
    // only counts when that chapter really is in this project.
    if (chapter.error && !(isDuplicateKey(chapter.error) && (await hasChapters(client, project.id)))) throw chapter.error;
  }
  return project;
}

async function hasChapters(client: SupabaseClient, projectId: string): Promise<boolean> {
  const count = await client.from("chapters").select("id", { count: "exact", head: true }).eq("project_id", projectId);
  return !count.error && (count.count ?? 0) > 0;
}

export async function bootstrapWorkspaceForCurrentUser(options?: BootstrapOptions): Promise<{ user: User; project: ProjectRow } | null> {
  const user = await getCurrentUser();
  if (!user) return null;
  const project = await bootstrapWorkspaceForUser(user, options);
  return { user, project };
}
