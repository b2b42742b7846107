"use client";

import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useState } from "react";
import { addressWithId } from "@/web/entry-kit";

/** How opening moves the address: a new history entry, the current one replaced, or (`stay`) not at all. */
export type HistoryMove = "push" | "replace" | "stay";

/**
 * The entry a page has open: it starts as the address's `id` and follows
 * `id` whenever the address carries another value. Opening and closing
 * rewrite `id` (other query parameters kept, no scrolling) with a new
 * history entry or by replacing the current one; pages replace for moves
 * the user did not ask for, so Back never lands on a page that reopens
 * what it left.
 */
export function useOpenId(defaultMove: HistoryMove): { openId: string | null; setOpen: (id: string | null, move?: HistoryMove) => void } {
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const queryId = searchParams.get("id");
  const search = searchParams.toString();
  const [openId, setOpenId] = useState<string | null>(queryId);
  const [seen, setSeen] = useState<string | null>(queryId);
  if (queryId !== seen) {
    setSeen(queryId);
    if (queryId !== null) setOpenId(queryId);
  }
  const setOpen = useCallback(
    (id: string | null, move: HistoryMove = defaultMove) => {
      setOpenId(id);
      const href = addressWithId(pathname, search, id);
      if (move === "push") router.push(href, { scroll: false });
      else if (move === "replace") router.replace(href, { scroll: false });
    },
    [router, pathname, search, defaultMove],
  );
  return { openId, setOpen };
}
