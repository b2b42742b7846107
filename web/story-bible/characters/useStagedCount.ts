"use client";

import { useEffect, useState } from "react";

/**
 * How many of `total` heavy parts of a view may be mounted so far: `first`
 * at once, then one more in each following task, so that opening the view
 * is not one long task that holds the page still until every part exists.
 * While `ready` is false (what the parts need is still loading) none is.
 */
export function useStagedCount(total: number, first = 1, ready = true): number {
  const [staged, setStaged] = useState(Math.min(first, total));
  const count = ready ? staged : 0;
  useEffect(() => {
    if (!ready || count >= total) return;
    const timer = setTimeout(() => setStaged((mounted) => mounted + 1), 0);
    return () => clearTimeout(timer);
  }, [ready, count, total]);
  return count;
}
