// The rules of the projects page that do not need a browser: list order,
// cover tile, dates, the delete confirmation and the cover's settings.
import type { FileRow, ProjectRow, ProjectSettings } from "@/web/foundation/data";

/** The active project first, then the others by their last change, newest first. */
export function orderProjects(projects: readonly ProjectRow[], activeId: string | null): ProjectRow[] {
  const time = (project: ProjectRow) => Date.parse(project.updated_at) || 0;
  const active = projects.filter((project) => project.id === activeId);
  const others = projects.filter((project) => project.id !== activeId).sort((a, b) => time(b) - time(a));
  return [...active, ...others];
}

/** The letter shown when a project has no (visible) cover. */
export function coverLetter(title: string | null | undefined): string {
  const trimmed = (title ?? "").trim();
  return trimmed ? trimmed[0].toUpperCase() : "P";
}

export type CoverSource = { kind: "none" } | { kind: "address"; url: string } | { kind: "stored"; path: string };

/** An address starting with "http" is shown as it is; anything else is an object path to sign. */
export function coverSource(settings: ProjectSettings | null | undefined): CoverSource {
  const value = typeof settings?.projectImage === "string" ? settings.projectImage.trim() : "";
  if (!value) return { kind: "none" };
  return value.startsWith("http") ? { kind: "address", url: value } : { kind: "stored", path: value };
}

/** Short month, day and year: "Jun 4, 2026", or the Spanish form under Spanish. */
export function formatProjectDate(iso: string | null | undefined, language: string): string {
  const time = iso ? Date.parse(iso) : NaN;
  if (Number.isNaN(time)) return "-";
  const locale = language === "es" ? "es-ES" : "en-US";
  return new Intl.DateTimeFormat(locale, { month: "short", day: "numeric", year: "numeric" }).format(new Date(time));
}

/** Deleting asks for the exact title: no folding of case, no trimming. */
export function deleteConfirmed(typed: string, title: string): boolean {
  return typed === title;
}

/** The genre, or the fixed text without one; the card shows it with capitalised first letters. */
export function genreLabel(genre: string | null | undefined): string {
  return (genre ?? "").trim() || "No genre specified";
}

/** What the create dialog sends: the trimmed name and the trimmed genre, null when blank. */
export function newProjectInput(name: string, genre: string): { title: string; genre: string | null } | null {
  const title = name.trim();
  if (!title) return null;
  return { title, genre: genre.trim() || null };
}

/**
 * The settings to store for a new cover: the stored ones with only the
 * image replaced, since `settings` is saved whole and the daily goal and
 * timer length live beside the image. An empty value removes the cover.
 */
export function settingsWithCover(settings: ProjectSettings | null | undefined, value: string): ProjectSettings {
  const next: ProjectSettings = { ...(settings ?? {}) };
  const cover = value.trim();
  if (cover) next.projectImage = cover;
  else delete next.projectImage;
  return next;
}

export function imageFiles(files: readonly FileRow[]): FileRow[] {
  return files.filter((file) => typeof file.mime_type === "string" && file.mime_type.startsWith("image/"));
}

/** Only the owner may delete a project; members are offered no delete button (the backend would refuse). */
export function mayDeleteProject(project: Pick<ProjectRow, "user_id">, userId: string | null | undefined): boolean {
  return !!userId && project.user_id === userId;
}
