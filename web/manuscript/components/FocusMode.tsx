"use client";

import { Minimize2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { useUiStore } from "@/web/foundation/store/ui-store";

/**
 * Focus mode hides the sidebar; the flag it had before is put back when
 * focus mode ends, also when the page goes away while focusing.
 */
export function useFocusMode() {
  const [focusMode, setFocusMode] = useState(false);
  const sidebarBefore = useRef<boolean | null>(null);
  const enter = useCallback(() => {
    if (sidebarBefore.current !== null) return;
    const ui = useUiStore.getState();
    sidebarBefore.current = ui.isSidebarHidden;
    ui.setSidebarHidden(true);
    setFocusMode(true);
  }, []);
  const leave = useCallback(() => {
    if (sidebarBefore.current === null) return;
    useUiStore.getState().setSidebarHidden(sidebarBefore.current);
    sidebarBefore.current = null;
    setFocusMode(false);
  }, []);
  const toggle = useCallback(() => (sidebarBefore.current === null ? enter() : leave()), [enter, leave]);
  useEffect(() => leave, [leave]);
  return { focusMode, enter, leave, toggle };
}

/** What floats over the sheet in focus mode: the exit button and the editor's tools. */
export function FocusBar({ onExit, toolbar, appearanceButton, t }: { onExit: () => void; toolbar: ReactNode; appearanceButton?: ReactNode; t: (key: string) => string }) {
  return (
    <>
      <div className="fixed right-4 top-4 z-40 flex gap-2">
        {appearanceButton}
        <button
          type="button"
          onClick={onExit}
          className="flex items-center gap-1.5 rounded-full bg-neutral-900/85 px-3.5 py-2 text-[0.78rem] font-bold text-white shadow-lg backdrop-blur hover:bg-neutral-900"
        >
          <Minimize2 className="h-4 w-4" />
          {t("manuscript.focus.exit")}
        </button>
      </div>
      {toolbar ? (
        <div className="fixed bottom-6 left-1/2 z-40 -translate-x-1/2" data-focus-toolbar="">
          {toolbar}
        </div>
      ) : null}
    </>
  );
}
