"use client";

import { BookOpen, Download, LayoutGrid, SlidersHorizontal, Type } from "lucide-react";
import { commandLabel } from "@/web/editor";
import { PageButton, PageHeader, PageIconButton, SaveStatusPill, useCompact, type SaveState } from "@/web/workspace";
import { ADD_CHAPTER, TOGGLE_FOCUS } from "../manuscript-commands";
import { PillSwitch } from "./PageBars";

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
  /** "Export chapter" is offered in the editor view with a chapter open. */
  onExport: (() => void) | null;
  /** The appearance button is offered with the export button. */
  onAppearance: (() => void) | null;
  t: (key: string) => string;
}

/** The page header: title, chapter, save pill, view switch, chapter export, new chapter and focus mode. */
export function ManuscriptHeader({ saveState, chapterTitle, chapterCount, view, onView, showViewSwitch, canWrite, creating, onAdd, onFocus, onExport, onAppearance, t }: ManuscriptHeaderProps) {
  // A narrow header keeps "Add New Chapter" as its icon (and its name), so the actions fit.
  const compact = useCompact();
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
            <PillSwitch
              options={[
                { value: "editor", label: t("manuscript.view.editor"), icon: Type },
                { value: "outline", label: t("manuscript.view.outline"), icon: LayoutGrid },
              ]}
              value={view}
              onChange={onView}
              className="rounded-full border border-[var(--border-ui)] p-0.5"
            />
          ) : null}
          {onAppearance ? <AppearanceButton onClick={onAppearance} /> : null}
          {onExport ? <PageIconButton icon={<Download />} tooltip="Export chapter" onClick={onExport} /> : null}
          {canWrite && compact ? (
            <PageIconButton variant="primary" icon={<ADD_CHAPTER.icon />} tooltip={commandLabel(ADD_CHAPTER, t)} onClick={onAdd} disabled={creating} />
          ) : canWrite ? (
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

/** "AA" and a sliders icon: opens the sheet's appearance panel. */
export function AppearanceButton({ onClick, floating = false }: { onClick: () => void; floating?: boolean }) {
  return (
    <button
      type="button"
      title="Appearance settings"
      aria-label="Appearance settings"
      data-appearance-toggle=""
      onClick={onClick}
      className={
        floating
          ? "flex h-9 items-center gap-1 rounded-full bg-neutral-900/85 px-3 text-[0.78rem] font-bold text-white shadow-lg backdrop-blur hover:bg-neutral-900"
          : "flex h-8 items-center gap-1 rounded-lg border border-[var(--border-ui)] px-2 text-[0.78rem] font-bold text-[var(--text-secondary)] hover:bg-[var(--surface-container)]"
      }
    >
      AA
      <SlidersHorizontal className="h-3.5 w-3.5" />
    </button>
  );
}
