import type { ProjectRole } from "@/web/foundation/data";

/** Owners and editors write; viewers and guests of a public page only read. */
export function mayWrite(role: ProjectRole | null | undefined, isPublicGuest: boolean): boolean {
  return !isPublicGuest && (role === "owner" || role === "editor");
}
