import { sortProjects } from "../data";
import type { ProfileRow, ProjectRow, WorkspaceSnapshot } from "../data";
import { isoAt, requireActiveProjectId, type WorkspaceEnvironment } from "./environment";
import { createSaveQueue } from "./save-queue";
import { addProject, replaceActiveProject } from "./snapshot-updates";

/** How long after deleting the active project the next one is loaded. */
export const RELOAD_AFTER_DELETE_MS = 50;

export function createProjectOperations(env: WorkspaceEnvironment) {
  // Project settings and the profile are autosaved too: one save of each in
  // flight, later changes merged behind it (see save-queue).
  const projectSaves = createSaveQueue<Partial<ProjectRow>, ProjectRow>(
    (id, updates) => env.services.updateProject(id, updates),
    (older, newer) => ({ ...older, ...newer }),
  );
  const profileSaves = createSaveQueue<Partial<ProfileRow>, ProfileRow>(
    (_key, updates) => env.services.updateWorkspaceProfile(updates),
    (older, newer) => ({ ...older, ...newer }),
  );

  return {
    async createProjectRecord(title: string, genre?: string | null): Promise<ProjectRow> {
      if (env.offlineMode()) {
        const now = isoAt(env);
        const snapshot = env.snapshot();
        const project: ProjectRow = {
          id: env.randomId(),
          user_id: snapshot?.user?.id ?? "",
          title: title || "New Project",
          description: null,
          genre: genre || null,
          scratchpad: null,
          settings: null,
          created_at: now,
          updated_at: now,
        };
        env.update((s) => addProject(s, project));
        const chapterId = env.randomId();
        const latest = env.snapshot();
        if (latest?.user) {
          // The new project has no copy of its own yet; without one, switching
          // to it offline would show nothing.
          const copy: WorkspaceSnapshot = {
            ...latest,
            activeProject: project,
            activeRole: "owner",
            chapters: [
              {
                id: chapterId,
                project_id: project.id,
                title: "Chapter 1",
                content: { text: "" },
                word_count: 0,
                order_index: 0,
                created_at: now,
                updated_at: now,
              },
            ],
            worldElements: [],
          };
          await env.cacheSnapshot(copy);
        }
        await env.enqueue("create_project", { id: project.id, title: project.title, genre: project.genre, initialChapterId: chapterId });
        return project;
      }
      const project = await env.track(() => env.services.createProject(title, genre));
      env.update((s) => addProject(s, project));
      return project;
    },

    /** Always online: a deletion cannot be undone, so it never waits in a queue. */
    async deleteProjectRecord(projectId: string): Promise<void> {
      await env.track(() => env.services.deleteProject(projectId));
      let reloadId: string | null = null;
      env.update((s) => {
        const projects = sortProjects(s.projects.filter((p) => p.id !== projectId));
        if (s.activeProject?.id !== projectId) return { ...s, projects };
        const next = projects[0] ?? null;
        reloadId = next?.id ?? null;
        return { ...s, projects, activeProject: next, chapters: [], worldElements: [] };
      });
      if (reloadId) {
        const id: string = reloadId;
        env.storeActiveProjectId(id);
        env.later(RELOAD_AFTER_DELETE_MS, () => void env.reload(id, { silent: false }));
      }
    },

    async saveActiveProjectRecord(updates: Partial<ProjectRow>): Promise<ProjectRow> {
      const projectId = requireActiveProjectId(env);
      if (env.offlineMode()) {
        const active = env.snapshot()!.activeProject!;
        const project = { ...active, ...updates, updated_at: isoAt(env) };
        env.update((s) => replaceActiveProject(s, project));
        await env.enqueue("update_project", { id: projectId, updates });
        return project;
      }
      const { result, latest } = await projectSaves.save(projectId, updates);
      if (latest) env.update((s) => replaceActiveProject(s, result));
      return result;
    },

    async saveProfileRecord(updates: Partial<ProfileRow>): Promise<ProfileRow> {
      if (env.offlineMode()) {
        const now = isoAt(env);
        const snapshot = env.snapshot();
        const base: ProfileRow = snapshot?.profile ?? {
          id: snapshot?.user?.id ?? "",
          name: null,
          language: null,
          experience_level: null,
          genre: null,
          project_name: null,
          avatar_url: null,
          storage_used: null,
          storage_limit: null,
          created_at: now,
          updated_at: now,
        };
        const profile = { ...base, ...updates, updated_at: now };
        env.update((s) => ({ ...s, profile }));
        await env.enqueue("update_profile", { updates });
        return profile;
      }
      const { result, latest } = await profileSaves.save("profile", updates);
      if (latest) env.update((s) => ({ ...s, profile: result }));
      return result;
    },
  };
}
