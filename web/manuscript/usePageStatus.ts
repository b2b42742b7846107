"use client";

import { useCallback, useEffect, useRef, useState } from "react";

const STATUS_MS = 2200;

/**
 * The page's error and status messages behind its save pill. A status
 * message ("Saved", "Chapter created.") clears itself after 2200 ms; an
 * error stays until the next save, creation or opened chapter clears it.
 */
export function usePageStatus() {
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [statusMessage, setStatusMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const clearLater = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setStatusMessage(null), STATUS_MS);
  }, []);
  const show = useCallback(
    (message: string) => {
      setStatusMessage(message);
      clearLater();
    },
    [clearLater],
  );
  /** A status that stays until `end` (an import that may take long). */
  const hold = useCallback((message: string) => {
    clearTimeout(timer.current);
    setStatusMessage(message);
  }, []);
  const end = useCallback(
    (failure: string | null, success: string) => {
      if (!failure) return show(success);
      setErrorMessage(failure);
      clearLater();
    },
    [show, clearLater],
  );
  const clear = useCallback(() => {
    setErrorMessage(null);
    setStatusMessage(null);
  }, []);
  useEffect(() => () => clearTimeout(timer.current), []);

  return { errorMessage, statusMessage, setErrorMessage, show, hold, end, clear };
}
