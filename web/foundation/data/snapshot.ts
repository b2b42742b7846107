import { bootstrapOutcome } from "./bootstrap";
import { requireClient } from "./deps";
import { normalizeWorldElement } from "./records";
import { getCurrentUser } from "./session";
import { CHAPTER_COLUMNS, WORLD_ELEMENT_COLUMNS } from "./shared-state";
import type { ChapterRow, FileRow, ProfileRow, ProjectRole, ProjectRow, WorkspaceSnapshot, WorldElement } from "./types";

/**
 * The project columns a public visitor may read. The invite-link columns
 * (`invite_token`, `invite_token_enabled`, `invite_token_role`) are left out
 * on purpose: a token in a visitor's hands would let anyone join the project.
 */
export const PUBLIC_PROJECT_COLUMNS =
  "id, user_id, title, description, genre, scratchpad, settings, is_public, public_role, created_at, updated_at";

function timeOf(value: unknown): number {
  const parsed = typeof value === "string" ? Date.parse(value) : NaN;
  return Number.isNaN(parsed) ? 0 : parsed;
}

// Times are compared as instants, not as text: rows written by the backend,
// by an offline client and by an imported backup may spell the same instant
// differently.
function newestFirst<T>(key: keyof T) {
  return (a: T, b: T) => timeOf(b[key]) - timeOf(a[key]);
}

export function sortProjects(projects: ProjectRow[]): ProjectRow[] {
  return [...projects].sort(newestFirst<ProjectRow>("updated_at"));
}

export function sortFiles(files: FileRow[]): FileRow[] {
  return [...files].sort(newestFirst<FileRow>("created_at"));
}

export function sortChapters(chapters: ChapterRow[]): ChapterRow[] {
  return [...chapters].sort((a, b) => (a.order_index ?? 0) - (b.order_index ?? 0));
}

function asRole(value: unknown): ProjectRole | undefined {
  return value === "owner" || value === "editor" || value === "viewer" ? value : undefined;
}

/** A public visitor's role: the project's public role, "viewer" when unset. */
export function publicRole(project: Pick<ProjectRow, "public_role">): ProjectRole {
  return project.public_role === "editor" ? "editor" : "viewer";
}

type Client = Awaited<ReturnType<typeof requireClient>>;

interface AccountReads {
  profile: ProfileRow | null;
  owned: ProjectRow[];
  memberships: { project_id: string; role: string }[];
  memberProjects: ProjectRow[];
  files: FileRow[];
}

/**
 * The account's own rows: profile, owned projects, memberships with their
 * projects, and files, all at once. Errors are thrown in that order.
 */
async function readAccount(client: Client, userId: string): Promise<AccountReads> {
  const membershipsAndProjects = (async () => {
    const memberships = await client.from("project_members").select("project_id, role").eq("user_id", userId);
    if (memberships.error) return { error: memberships.error, memberships: [], projects: [] };
    const rows = (memberships.data ?? []) as { project_id: string; role: string }[];
    if (rows.length === 0) return { error: null, memberships: rows, projects: [] as ProjectRow[] };
    const ids = [...new Set(rows.map((row) => row.project_id))];
    const projects = await client.from("projects").select("*").in("id", ids);
    if (projects.error) return { error: projects.error, memberships: rows, projects: [] };
    return { error: null, memberships: rows, projects: (projects.data ?? []) as ProjectRow[] };
  })();

  const [profile, owned, member, files] = await Promise.all([
    client.from("profiles").select("*").eq("id", userId).maybeSingle(),
    client.from("projects").select("*").eq("user_id", userId),
    membershipsAndProjects,
    client.from("files").select("*").eq("user_id", userId).order("created_at", { ascending: false }),
  ]);
  if (profile.error) throw profile.error;
  if (owned.error) throw owned.error;
  if (member.error) throw member.error;
  if (files.error) throw files.error;
  return {
    profile: (profile.data as ProfileRow | null) ?? null,
    owned: (owned.data ?? []) as ProjectRow[],
    memberships: member.memberships,
    memberProjects: member.projects,
    files: (files.data ?? []) as FileRow[],
  };
}

interface ProjectRows {
  chapters: ChapterRow[];
  worldElements: WorldElement[];
}

/** A project's chapters (by position) and world elements (newest change first), at once; errors thrown chapters first. */
async function readProjectRows(client: Client, projectId: string): Promise<ProjectRows> {
  const [chapters, elements] = await Promise.all([
    client.from("chapters").select(CHAPTER_COLUMNS).eq("project_id", projectId).order("order_index", { ascending: true }),
    client.from("world_elements").select(WORLD_ELEMENT_COLUMNS).eq("project_id", projectId).order("updated_at", { ascending: false }),
  ]);
  if (chapters.error) throw chapters.error;
  if (elements.error) throw elements.error;
  return {
    chapters: (chapters.data ?? []) as ChapterRow[],
    worldElements: ((elements.data ?? []) as WorldElement[]).map(normalizeWorldElement),
  };
}

/** A promise whose failure is kept for whoever awaits it, and not reported as unhandled before that. */
function quiet<T>(promise: Promise<T>): Promise<T> {
  promise.catch(() => {});
  return promise;
}

/**
 * The signed-in user's workspace. The reads that do not depend on the
 * bootstrap go out beside it: the account's rows, and, when the caller names
 * a project (the one the page had open last), that project's rows, whose
 * load is the longest. Reads made beside a bootstrap that added rows (a new
 * account) are made again after it, so the snapshot always shows what the
 * bootstrap made. Rows of a named project that turns out not to be listed
 * are dropped, and the active project's rows are read then.
 */
export async function getWorkspaceSnapshot(projectId?: string | null): Promise<WorkspaceSnapshot | null> {
  const client = await requireClient();
  const user = await getCurrentUser();
  if (!user) return null;

  const early = quiet(readAccount(client, user.id));
  const earlyRows = projectId ? quiet(readProjectRows(client, projectId)) : null;
  const bootstrap = await bootstrapOutcome(user);

  let account = await early;
  const seenProject = account.owned.some((project) => project.id === bootstrap.project.id);
  if (bootstrap.added || !seenProject || !account.profile) account = await readAccount(client, user.id);

  const byId = new Map<string, ProjectRow>();
  for (const project of [...account.owned, ...account.memberProjects]) {
    if (!byId.has(project.id)) byId.set(project.id, project);
  }
  const projects = sortProjects([...byId.values()]);
  const activeProject = (projectId ? projects.find((project) => project.id === projectId) : undefined) ?? projects[0] ?? null;

  const base: WorkspaceSnapshot = {
    user,
    profile: account.profile,
    projects,
    activeProject,
    chapters: [],
    worldElements: [],
    files: sortFiles(account.files),
    colorSchemes: [],
    drawings: [],
    stripTemplates: [],
    customBubbles: [],
  };
  if (!activeProject) return base;

  // The early rows serve when they are the active project's and no row the
  // bootstrap added to that project can be missing from them.
  const earlyServes = earlyRows !== null && activeProject.id === projectId && !(bootstrap.added && activeProject.id === bootstrap.project.id);
  let rows = earlyServes ? await earlyRows : await readProjectRows(client, activeProject.id);
  // The account's first project always has a chapter once bootstrapped; an
  // early read without one met another page's bootstrap half-way.
  if (earlyServes && rows.chapters.length === 0 && activeProject.id === bootstrap.project.id) rows = await readProjectRows(client, activeProject.id);

  const membership = account.memberships.find((row) => row.project_id === activeProject.id);
  const activeRole: ProjectRole =
    activeProject.user_id === user.id ? "owner" : (asRole(membership?.role) ?? "viewer");
  return { ...base, activeRole, chapters: rows.chapters, worldElements: rows.worldElements };
}

export async function getPublicWorkspaceSnapshot(projectId: string): Promise<WorkspaceSnapshot | null> {
  const client = await requireClient();
  const found = await client
    .from("projects")
    .select(PUBLIC_PROJECT_COLUMNS)
    .eq("id", projectId)
    .eq("is_public", true)
    .maybeSingle();
  if (found.error || !found.data) return null;
  const project = found.data as unknown as ProjectRow;

  const [chapters, elements] = await Promise.all([
    client.from("chapters").select(CHAPTER_COLUMNS).eq("project_id", project.id).order("order_index", { ascending: true }),
    client.from("world_elements").select(WORLD_ELEMENT_COLUMNS).eq("project_id", project.id).order("updated_at", { ascending: false }),
  ]);
  return {
    user: null,
    profile: null,
    projects: [project],
    activeProject: project,
    activeRole: publicRole(project),
    chapters: chapters.error ? [] : ((chapters.data ?? []) as ChapterRow[]),
    worldElements: elements.error ? [] : ((elements.data ?? []) as WorldElement[]).map(normalizeWorldElement),
    files: [],
  };
}
