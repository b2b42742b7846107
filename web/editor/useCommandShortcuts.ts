"use client";

import { useEffect, useRef } from "react";
import { commandForKey, type Command } from "./commands";

/**
 * Runs commands from their shortcuts, window-wide, for as long as the
 * calling component is shown. Each key press reads the latest commands and
 * state, so the handlers are never those of an earlier render; a matching
 * command that is not enabled leaves the key to the browser.
 */
export function useCommandShortcuts<S>(commands: readonly Command<S>[], state: S): void {
  const latest = useRef({ commands, state });
  latest.current = { commands, state };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { commands: current, state: now } = latest.current;
      const command = commandForKey(current, event, now);
      if (!command) return;
      event.preventDefault();
      void command.run(now);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
