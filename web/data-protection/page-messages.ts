"use client";

import { useCallback, useEffect, useRef, useState } from "react";

/**
 * The success and error message the two tabs share, with a timer that
 * clears the success message later. A newer message (or a cleared one)
 * cancels a pending clear, so an old timer never wipes a fresh message.
 */
export function usePageMessages() {
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelTimer = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };

  useEffect(() => cancelTimer, []);

  const clear = useCallback(() => {
    cancelTimer();
    setSuccess(null);
    setError(null);
  }, []);

  const later = useCallback((ms: number, then: () => void) => {
    cancelTimer();
    timer.current = setTimeout(() => {
      timer.current = null;
      then();
    }, ms);
  }, []);

  return { success, error, setSuccess, setError, clear, later };
}

export type PageMessages = ReturnType<typeof usePageMessages>;
