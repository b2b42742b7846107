"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import type { SaveState } from "@/web/workspace";

/** How long "Saved" stays on the pill after a successful operation. */
export const RECENTLY_SAVED_MS = 1800;

/** The message of a thrown value, or the fallback when it has none. */
export function errorMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === "object" && error !== null && typeof (error as { message?: unknown }).message === "string") {
    const message = (error as { message: string }).message;
    if (message) return message;
  }
  return fallback;
}

/** The pill's state: busy first, then an error, then a recent success. */
export function pillState(busy: boolean, error: string | null, recentlySaved: boolean): SaveState {
  if (busy) return "saving";
  if (error) return "error";
  return recentlySaved ? "saved" : "idle";
}

export interface OpStatus {
  /** The page's own last error text (the workspace's error is shown beside it). */
  error: string | null;
  /** Whether an operation started with `run` is still going. */
  busy: boolean;
  /** The pill's state, counting `busy` work the page tracks itself (a draft being saved). */
  state: (busy: boolean) => SaveState;
  /** Runs an operation with the pill on "saving"; a failure shows its message or the fallback. */
  run: <T>(operation: () => Promise<T>, fallback: string) => Promise<T | undefined>;
  succeeded: () => void;
  failed: (error: unknown, fallback: string) => void;
}

/**
 * The status of a page's operations (create, delete, save) for its save
 * pill and error banner; `workspaceError` is the workspace's own error and
 * `savedMs` how long the page shows "Saved" after a success.
 */
export function useOpStatus(workspaceError: string | null, savedMs: number = RECENTLY_SAVED_MS): OpStatus {
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(0);
  const [recentlySaved, setRecentlySaved] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const succeeded = useCallback(() => {
    setError(null);
    setRecentlySaved(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setRecentlySaved(false), savedMs);
  }, [savedMs]);

  const failed = useCallback((thrown: unknown, fallback: string) => setError(errorMessage(thrown, fallback)), []);

  const run = useCallback(
    async <T,>(operation: () => Promise<T>, fallback: string): Promise<T | undefined> => {
      setRunning((n) => n + 1);
      try {
        const result = await operation();
        succeeded();
        return result;
      } catch (thrown) {
        failed(thrown, fallback);
        return undefined;
      } finally {
        setRunning((n) => n - 1);
      }
    },
    [succeeded, failed],
  );

  const state = useCallback(
    (busy: boolean) => pillState(busy || running > 0, error ?? workspaceError, recentlySaved),
    [running, error, workspaceError, recentlySaved],
  );
  return { error, busy: running > 0, state, run, succeeded, failed };
}
