import type { ProjectRole } from "@/web/foundation/data";

/**
 * Owners and editors write; viewers only read. A guest of a public page
 * holds the project's public role, so a guest writes exactly where that role
 * is "editor" (the backend applies the same rule to every write).
 */
export function mayWrite(role: ProjectRole | null | undefined, isPublicGuest: boolean): boolean {
  if (isPublicGuest) return role === "editor";
  return role === "owner" || role === "editor";
}
