// Addresses of another module's entry that keep the visitor on the route
// they came by: a guest of a shared project's page stays on that page.

/** The public page of a shared project, whose modules are chosen by `module`. */
export const PUBLIC_PROJECT_PATH = "/public-project";

/**
 * The address that opens `id` in `module`: under the shared project's page
 * the same page with `module` and `id` set (its `pid` kept), otherwise
 * `/dashboard/<module>?id=`.
 */
export function moduleAddress(pathname: string, search: string, module: string, id: string | null): string {
  if (pathname === PUBLIC_PROJECT_PATH || pathname.startsWith(`${PUBLIC_PROJECT_PATH}/`)) {
    const params = new URLSearchParams(search);
    params.set("module", module);
    if (id === null) params.delete("id");
    else params.set("id", id);
    return `${pathname}?${params.toString()}`;
  }
  const base = `/dashboard/${module}`;
  return id === null ? base : `${base}?${new URLSearchParams({ id }).toString()}`;
}
