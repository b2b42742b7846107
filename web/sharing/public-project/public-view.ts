// The public project page's reading of its address and of the project's
// public role, and its own English texts.
import type { DashboardMode } from "@/web/workspace";

export const PUBLIC_TEXTS = {
  invalidTitle: "Invalid Project ID",
  invalidText: "The link you followed does not contain a valid project ID. Please check the URL and try again.",
  loading: "Loading workspace...",
  openMenu: "Open menu",
} as const;

/** `pid`, else `id` (older links carried the project as `id`); null when neither is set. */
export function publicProjectId(params: { get(name: string): string | null }): string | null {
  return params.get("pid") || params.get("id") || null;
}

/**
 * The mode a public project opens in: its presentation for public role
 * "viewer", the module's page for any other role, the presentation while
 * the role is not known or left empty.
 */
export function publicDisplayMode(publicRole: unknown): DashboardMode {
  if (typeof publicRole !== "string" || publicRole === "" || publicRole === "viewer") return "view";
  return "editor";
}

/**
 * The table's entry for `module`, else the fallback. `module` comes from the
 * address, so only the table's own keys count: "constructor" or "__proto__"
 * must not find something an object inherits.
 */
export function pageFor<P>(table: Partial<Record<string, P>>, module: string | null | undefined, fallback: P): P {
  if (!module || !Object.prototype.hasOwnProperty.call(table, module)) return fallback;
  return table[module] ?? fallback;
}
