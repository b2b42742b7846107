"use client";

import { useEffect, useState } from "react";

/**
 * How many of `total` heavy parts of a view may be mounted so far: `first`
 * at once, then one more in each following task, so that opening the view
 * is not one long task that holds the page still until every part exists.
 */
export function useStagedCount(total: number, first = 1): number {
  const [count, setCount] = useState(Math.min(first, total));
  useEffect(() => {
    if (count >= total) return;
    const timer = setTimeout(() => setCount((mounted) => mounted + 1), 0);
    return () => clearTimeout(timer);
  }, [count, total]);
  return count;
}
