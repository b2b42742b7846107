"use client";

import { useCallback, useEffect, useRef, useState } from "react";

/**
 * A message that clears itself `ms` after it was set. Each new message
 * starts its own full period: the timer of an earlier message is cancelled,
 * so it can never clear a message that came after it.
 */
export function useTimedMessage(ms: number): [string | null, (message: string | null) => void] {
  const [message, setMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  const show = useCallback(
    (next: string | null) => {
      if (timer.current) clearTimeout(timer.current);
      timer.current = null;
      setMessage(next);
      if (next === null) return;
      timer.current = setTimeout(() => {
        timer.current = null;
        setMessage(null);
      }, ms);
    },
    [ms],
  );

  return [message, show];
}
