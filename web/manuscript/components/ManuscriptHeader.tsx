"use client";

import { BookOpen, LayoutGrid, Type } from "lucide-react";
import { commandLabel } from "@/web/editor";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton, PageHeader, PageIconButton, SaveStatusPill, type SaveState } from "@/web/workspace";
import { ADD_CHAPTER, TOGGLE_FOCUS } from "../manuscript-commands";

export type ManuscriptView = "editor" | "outline";

export interface ManuscriptHeaderProps {
  saveState: SaveState;
  /** The active chapter's title, or null when none is active. */
  chapterTitle: string | null;
  chapterCount: number;
  view: ManuscriptView;
  onView: (view: ManuscriptView) => void;
  /** The Editor/Outline switch shows from 640 px. */
  showViewSwitch: boolean;
  canWrite: boolean;
  creating: boolean;
  onAdd: () => void;
  /** Focus mode is offered in the editor view of a wide window with a chapter open. */
  onFocus: (() => void) | null;
  t: (key: string) => string;
}

/** The page header: title, chapter, save pill, view switch, new chapter and focus mode. */
export function ManuscriptHeader({ saveState, chapterTitle, chapterCount, view, onView, showViewSwitch, canWrite, creating, onAdd, onFocus, t }: ManuscriptHeaderProps) {
  return (
    <PageHeader
      icon={<BookOpen />}
      title={t("dashboard.nav.manuscript")}
      meta={chapterTitle !== null ? chapterTitle || t("manuscript.chapter.untitled") : String(chapterCount)}
      actions={
        <div className="flex items-center gap-2">
          <span data-manuscript-save-state={saveState}>
            <SaveStatusPill state={saveState} />
          </span>
          {showViewSwitch ? (
            <div className="flex rounded-full border border-[var(--border-ui)] p-0.5 text-[0.74rem] font-bold">
              {(["editor", "outline"] as const).map((option) => (
                <button
                  key={option}
                  type="button"
                  aria-pressed={view === option}
                  onClick={() => onView(option)}
                  className={cn("flex items-center gap-1 rounded-full px-3 py-1", view === option ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)]")}
                >
                  {option === "editor" ? <Type className="h-3.5 w-3.5" /> : <LayoutGrid className="h-3.5 w-3.5" />}
                  {t(`manuscript.view.${option}`)}
                </button>
              ))}
            </div>
          ) : null}
          {canWrite ? (
            <PageButton variant="primary" icon={<ADD_CHAPTER.icon />} onClick={onAdd} disabled={creating}>
              {commandLabel(ADD_CHAPTER, t)}
            </PageButton>
          ) : null}
          {onFocus ? <PageIconButton icon={<TOGGLE_FOCUS.icon />} tooltip={commandLabel(TOGGLE_FOCUS, t)} shortcut="⌘⇧F" onClick={onFocus} /> : null}
        </div>
      }
    />
  );
}
