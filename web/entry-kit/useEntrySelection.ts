"use client";

import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useEffect } from "react";

/** The current address with `id` set (or removed), every other query parameter kept. */
export function addressWithId(pathname: string, search: string, id: string | null): string {
  const params = new URLSearchParams(search);
  if (id === null) params.delete("id");
  else params.set("id", id);
  const query = params.toString();
  return query ? `${pathname}?${query}` : pathname;
}

export interface EntrySelection {
  /** The `id` of the address, or null. */
  selectedId: string | null;
  /** Opens an entry: a new history entry, or a replaced one. */
  select: (id: string | null, how?: "push" | "replace") => void;
}

/**
 * The entry chosen by the address's `id`. With no `id` and at least one
 * entry, the address is replaced by the first entry's (callers pass their
 * entries newest first). Addresses are built from the current path, so the
 * pages work the same under the workspace and under a shared project's page.
 * Needs a Suspense boundary above it (the query is read on the client).
 */
export function useEntrySelection(entryIds: readonly string[], autoOpen = true): EntrySelection {
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const selectedId = searchParams.get("id");
  const search = searchParams.toString();

  const select = useCallback(
    (id: string | null, how: "push" | "replace" = "push") => {
      const href = addressWithId(pathname, search, id);
      if (how === "replace") router.replace(href);
      else router.push(href);
    },
    [router, pathname, search],
  );

  const first = entryIds[0] ?? null;
  useEffect(() => {
    if (autoOpen && selectedId === null && first !== null) select(first, "replace");
  }, [autoOpen, selectedId, first, select]);

  return { selectedId, select };
}
