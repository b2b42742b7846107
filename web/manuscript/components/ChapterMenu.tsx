"use client";

import { useEffect } from "react";

export interface ChapterMenuState {
  x: number;
  y: number;
  id: string;
}

export interface ChapterMenuProps {
  menu: ChapterMenuState | null;
  onClose: () => void;
  onOpen: (id: string) => void;
  onDelete: (id: string) => void;
  t: (key: string) => string;
}

const ITEM = "block w-full rounded-lg px-3 py-1.5 text-left text-sm";

/** The menu of an outline card, at the pointer; any click on the page closes it. */
export function ChapterMenu({ menu, onClose, onOpen, onDelete, t }: ChapterMenuProps) {
  useEffect(() => {
    if (!menu) return;
    window.addEventListener("click", onClose);
    return () => window.removeEventListener("click", onClose);
  }, [menu, onClose]);
  if (!menu) return null;
  return (
    <div
      role="menu"
      className="fixed z-50 min-w-[160px] rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-xl"
      style={{ left: menu.x, top: menu.y }}
      onClick={(event) => event.stopPropagation()}
    >
      <button type="button" role="menuitem" className={`${ITEM} hover:bg-[var(--surface-state-hover)]`} onClick={() => onOpen(menu.id)}>
        {t("ms.open_editor")}
      </button>
      <button type="button" role="menuitem" className={`${ITEM} text-red-600 hover:bg-red-500/10`} onClick={() => onDelete(menu.id)}>
        Delete chapter
      </button>
    </div>
  );
}
