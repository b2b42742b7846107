// The settings page's forms and the state its header pill shows, kept apart
// from the page so the rules can be checked without rendering.
import type { ProfileRow, ProjectRow } from "@/web/foundation/data";
import type { SaveState } from "@/web/workspace";

export type SettingsTab = "profile" | "project" | "system";

export interface ProfileForm {
  name: string;
  genre: string;
  experience_level: string;
}

export interface ProjectForm {
  title: string;
  genre: string;
  description: string;
}

/** The levels offered here; the sign-up wizard's lower-case values are not among them on purpose. */
export const EXPERIENCE_LEVELS = [
  { value: "Beginner", labelKey: "settings.levels.beginner" },
  { value: "Intermediate", labelKey: "settings.levels.intermediate" },
  { value: "Professional", labelKey: "settings.levels.professional" },
] as const;

export function isOfferedLevel(value: string): boolean {
  return EXPERIENCE_LEVELS.some((level) => level.value === value);
}

export function profileForm(profile: ProfileRow | null): ProfileForm {
  return { name: profile?.name ?? "", genre: profile?.genre ?? "", experience_level: profile?.experience_level ?? "" };
}

export function projectForm(project: ProjectRow | null): ProjectForm {
  return { title: project?.title ?? "", genre: project?.genre ?? "", description: project?.description ?? "" };
}

/**
 * A stored absent value differs from an empty field, so a profile without a
 * genre can be saved at once (which stores the empty text).
 */
export function profileChanged(form: ProfileForm, profile: ProfileRow | null): boolean {
  if (!profile) return false;
  return form.name !== profile.name || form.genre !== profile.genre || form.experience_level !== profile.experience_level;
}

/** Title and genre compare as stored; an absent description counts as empty text. */
export function projectChanged(form: ProjectForm, project: ProjectRow | null): boolean {
  if (!project) return false;
  return form.title !== project.title || form.genre !== project.genre || form.description !== (project.description ?? "");
}

export interface BusyFlags {
  profile: boolean;
  project: boolean;
  creating: boolean;
}

export function settingsSaveState(busy: BusyFlags, error: string | null, status: string | null): SaveState {
  if (busy.profile || busy.project || busy.creating) return "saving";
  if (error) return "error";
  if (status) return "saved";
  return "idle";
}
