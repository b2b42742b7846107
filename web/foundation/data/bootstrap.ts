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
const inProgress = new Map<string, Promise<BootstrapOutcome>>();

/**
 * What a bootstrap found: the account's project, and whether the run (or
 * another page's run that it met) may have added rows that reads made
 * before or beside it did not see (the first project or its first chapter).
 */
export interface BootstrapOutcome {
  project: ProjectRow;
  added: boolean;
}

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

export async function bootstrapWorkspaceForUser(user: User, options: BootstrapOptions = {}): Promise<ProjectRow> {
  return (await bootstrapOutcome(user, options)).project;
}

/** The bootstrap of `user`, sharing a run already in progress for that user. */
export function bootstrapOutcome(user: User, options: BootstrapOptions = {}): Promise<BootstrapOutcome> {
  const running = inProgress.get(user.id);
  if (running) return running;
  const run = runBootstrap(user, options).finally(() => {
    inProgress.delete(user.id);
  });
  inProgress.set(user.id, run);
  return run;
}

async function runBootstrap(user: User, options: BootstrapOptions): Promise<BootstrapOutcome> {
  const client = await requireClient();
  const metadata = (user.user_metadata ?? {}) as Record<string, unknown>;
  const name = metadataText(metadata, "name");
  const language = metadataText(metadata, "language") ?? "en";
  const experienceLevel = metadataText(metadata, "experience_level");
  const genre = metadataText(metadata, "genre");
  const projectName = metadataText(metadata, "project_name");

  // The profile and the look for a first project do not depend on each
  // other: both go out at once. One insert that ignores an existing row:
  // two pages bootstrapping at the same moment cannot make two profiles,
  // and a profile edited in Settings is never overwritten with the sign-up
  // values. The first project is read whole in one request (the backend's
  // first row; no order is asked for).
  const idsOfFirstRows = firstWorkspaceIds(user.id);
  // The first project of an account that this application started carries
  // the id derived above: its chapters are counted beside the look for it,
  // and the count serves when that is the project found.
  const guessedCount = idsOfFirstRows.then((ids) => (ids.projectId ? countChapters(client, ids.projectId) : null));
  guessedCount.catch(() => {});
  const [profile, first, ids] = await Promise.all([
    client.from("profiles").upsert(
      {
        id: user.id,
        name,
        language,
        experience_level: experienceLevel,
        genre,
        project_name: options.projectName ?? projectName,
      },
      { onConflict: "id", ignoreDuplicates: true },
    ),
    client.from("projects").select("*").eq("user_id", user.id).limit(1),
    // Fixed ids for the rows a new account starts with: two pages
    // bootstrapping the same account at once insert the same rows, and the
    // second insert fails as a duplicate instead of making a second project.
    idsOfFirstRows,
  ]);
  if (profile.error) throw profile.error;
  if (first.error) throw first.error;

  let added = false;
  let project = (first.data as ProjectRow[] | null)?.[0] ?? null;
  if (!project) {
    added = true;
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

  const guessed = !added && project.id === ids.projectId ? await guessedCount : null;
  const count = guessed && !guessed.error ? guessed : await countChapters(client, project.id);
  if (count.error) throw count.error;
  if ((count.count ?? 0) === 0) {
    added = true;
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
  return { project, added };
}

/** The number of chapters of a project: an exact count, no rows read. */
async function countChapters(client: SupabaseClient, projectId: string) {
  return client.from("chapters").select("id", { count: "exact", head: true }).eq("project_id", projectId);
}

async function hasChapters(client: SupabaseClient, projectId: string): Promise<boolean> {
  const count = await countChapters(client, projectId);
  return !count.error && (count.count ?? 0) > 0;
}

export async function bootstrapWorkspaceForCurrentUser(options?: BootstrapOptions): Promise<{ user: User; project: ProjectRow } | null> {
  const user = await getCurrentUser();
  if (!user) return null;
  const project = await bootstrapWorkspaceForUser(user, options);
  return { user, project };
}
