"use client";

import { MoreHorizontal, Plus } from "lucide-react";
import { getChapterText, type ChapterRow } from "@/web/foundation/data";

export interface ChapterOutlineProps {
  chapters: ChapterRow[];
  /** Card menus and the add card are offered to roles that may write. */
  canWrite: boolean;
  onOpen: (chapter: ChapterRow) => void;
  onMenu: (x: number, y: number, id: string) => void;
  onAdd: () => void;
  t: (key: string) => string;
}

function excerpt(chapter: ChapterRow): string {
  return getChapterText(chapter.content).replace(/<[^>]*>/g, " ").replace(/\s+/g, " ").trim().slice(0, 180);
}

/** Every chapter as a card, in list order, and a last card that adds one. */
export function ChapterOutline({ chapters, canWrite, onOpen, onMenu, onAdd, t }: ChapterOutlineProps) {
  return (
    <div className="mx-auto max-w-6xl" data-manuscript-outline="">
      <h2 className="text-xl font-black text-[var(--text-primary)]">{t("manuscript.outline.title")}</h2>
      <p className="mb-6 text-sm text-[var(--text-tertiary)]">{t("manuscript.outline.description")}</p>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
        {chapters.map((chapter, index) => (
          <article key={chapter.id} data-chapter-card={chapter.id} className="flex flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 shadow-sm">
            <div className="flex items-center justify-between">
              <span className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.66rem] font-bold uppercase">
                {t("manuscript.chapter.label")} {index + 1}
              </span>
              {canWrite ? (
                <button
                  type="button"
                  aria-label="Chapter menu"
                  title="Chapter menu"
                  onClick={(event) => {
                    event.stopPropagation();
                    onMenu(event.clientX, event.clientY, chapter.id);
                  }}
                  className="rounded-full p-1 text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
                >
                  <MoreHorizontal className="h-4 w-4" />
                </button>
              ) : null}
            </div>
            <h3 className="font-bold text-[var(--text-primary)]">{chapter.title || t("manuscript.chapter.untitled")}</h3>
            <p className="line-clamp-3 text-sm text-[var(--text-secondary)]">{excerpt(chapter) || t("manuscript.chapter.synopsis_placeholder")}</p>
            <div className="mt-auto flex items-center justify-between text-[0.72rem] text-[var(--text-tertiary)]">
              <span>
                {chapter.word_count ?? 0} {t("manuscript.words_suffix")}
              </span>
              <button type="button" onClick={() => onOpen(chapter)} className="font-bold text-[var(--primary)]">
                {t("ms.open_editor")}
              </button>
            </div>
          </article>
        ))}
        {canWrite ? (
          <button
            type="button"
            onClick={onAdd}
            className="flex min-h-[160px] flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed border-[var(--border-ui)] text-[var(--text-secondary)]"
          >
            <Plus className="h-5 w-5" />
            {t("ms.add_chapter")}
          </button>
        ) : null}
      </div>
    </div>
  );
}
