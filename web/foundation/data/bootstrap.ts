import type { User } from "@supabase/supabase-js";
import { requireClient } from "./deps";
import { getCurrentUser } from "./session";
import type { BootstrapOptions, ProjectRow } from "./types";

/**
 * Bootstraps in progress, by user id. A page that loads the workspace twice
 * at start-up (a visible and a silent load) must not create two first
 * projects, so concurrent calls for one user share one run. The entry is
 * removed when the run ends, so a failed bootstrap is tried again next time.
 */
const inProgress = new Map<string, Promise<ProjectRow>>();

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
      const created = await client
        .from("projects")
        .insert({ user_id: user.id, title: options.projectName ?? projectName ?? "Untitled Project", genre })
        .select()
        .single();
      if (created.error) throw created.error;
      project = created.data as ProjectRow;
    }
  }

  const count = await client.from("chapters").select("id", { count: "exact", head: true }).eq("project_id", project.id);
  if (count.error) throw count.error;
  if ((count.count ?? 0) === 0) {
    const chapter = await client.from("chapters").insert({
      project_id: project.id,
      title: options.chapterTitle ?? "Chapter 1",
      content: { text: "" },
      word_count: 0,
      order_index: 0,
    });
    if (chapter.error) throw chapter.error;
  }
  return project;
}

export async function bootstrapWorkspaceForCurrentUser(options?: BootstrapOptions): Promise<{ user: User; project: ProjectRow } | null> {
  const user = await getCurrentUser();
  if (!user) return null;
  const project = await bootstrapWorkspaceForUser(user, options);
  return { user, project };
}
