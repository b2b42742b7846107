"use client";

import type { Editor } from "@tiptap/core";
import { FileText, Plus } from "lucide-react";
import { memo, useCallback, useRef, type CSSProperties, type Ref } from "react";
import { LazyRichTextEditor, type CollaborationUser, type MentionItem, type RichTextEditorHandle } from "@/web/editor";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton } from "@/web/workspace";
import { CANVAS_THEMES, FONTS, layoutCaption, LINE_SPACINGS, type Appearance, type CanvasTheme } from "../sheet/appearance";
import { PageBreaks } from "../sheet/PageBreaks";

export interface ChapterSheetProps {
  /** The chapter whose text is held, or null while it is being opened. */
  loadedId: string | null;
  title: string;
  text: string;
  /** The loaded chapter's stored text and its kept draft, if any, when it was opened. */
  opened: { stored: string; draft: string | null };
  editable: boolean;
  focusMode: boolean;
  onTitle: (title: string) => void;
  onText: (chapterId: string, html: string) => void;
  onEditorReady: (editor: Editor | null) => void;
  onOpenImagePicker: (chapterId: string) => void;
  handleRef: Ref<RichTextEditorHandle>;
  mentionItems: MentionItem[];
  currentUser?: CollaborationUser;
  appearance: Appearance;
  /** The canvas shown (the stored one as adjusted to light or dark mode). */
  canvas: CanvasTheme;
  t: (key: string) => string;
}

/**
 * The chosen type as a style sheet for the sheet's editor. It must win over
 * the editor's own "manuscript" type, which sits on the same elements; every
 * value comes from the fixed tables or is a number, never stored text.
 */
function sheetTypeCss(appearance: Appearance): string {
  const font = FONTS.find((entry) => entry.id === appearance.font);
  const spacing = LINE_SPACINGS.find((entry) => entry.id === appearance.lineSpacing);
  const size = Number.isFinite(appearance.size) ? appearance.size : 18;
  const text = [`font-size: ${size}px !important;`, font ? `font-family: ${font.family} !important;` : "", spacing ? `line-height: ${spacing.lineHeight} !important;` : ""].join(" ");
  const paragraph = spacing ? `line-height: ${spacing.lineHeight} !important; margin-top: ${spacing.paragraphMargin} !important; margin-bottom: ${spacing.paragraphMargin} !important;` : "";
  return `#${SHEET_ID} .tovik-rich-text { ${text} } #${SHEET_ID} .tovik-rich-text p { ${paragraph} }`;
}

const SHEET_ID = "manuscript-editor-container";

/** The page-like sheet of the open chapter: its title field and its editor (a new one per chapter), in the chosen size, canvas and type. */
export function ChapterSheet({ loadedId, title, text, opened, editable, focusMode, onTitle, onText, onEditorReady, onOpenImagePicker, handleRef, mentionItems, currentUser, appearance, canvas, t }: ChapterSheetProps) {
  const sheetRef = useRef<HTMLDivElement | null>(null);
  // The editor takes the chapter's text when the chapter opens; from then on
  // the text is the editor's own (and the shared document's), and each new
  // text it reports renders the page, never the editor again.
  const openedText = useRef({ id: loadedId, text });
  if (openedText.current.id !== loadedId) openedText.current = { id: loadedId, text };
  const theme = CANVAS_THEMES.find((entry) => entry.id === canvas) ?? CANVAS_THEMES[0];
  const font = FONTS.find((entry) => entry.id === appearance.font);
  const style = {
    maxWidth: `${appearance.width}mm`,
    minHeight: `${appearance.height}mm`,
    background: theme.background,
    color: theme.text,
    borderColor: theme.border,
    "--text-primary": theme.text,
    "--text-secondary": theme.text,
    "--border-ui": theme.border,
  } as CSSProperties;
  return (
    <div className="flex flex-col items-center gap-3">
      <style>{sheetTypeCss(appearance)}</style>
      <div
        id={SHEET_ID}
        ref={sheetRef}
        data-canvas-theme={canvas}
        className={cn(
          "relative mx-auto w-full rounded-[24px] border px-[24px] py-[32px] shadow-lg transition-transform md:px-[25mm] md:py-[28mm]",
          focusMode && "scale-[1.01] shadow-2xl",
          !editable && "opacity-95",
        )}
        style={style}
      >
        <input
          aria-label={t("ms.chapter_title_placeholder")}
          placeholder={t("ms.chapter_title_placeholder")}
          value={loadedId ? title : ""}
          readOnly={!editable}
          onChange={(event) => onTitle(event.target.value)}
          style={font ? { fontFamily: font.family } : undefined}
          className={cn("mb-6 w-full bg-transparent text-center text-[1.8rem] font-bold text-[var(--text-primary)] outline-none md:text-[2.4rem]", !editable && "cursor-default")}
        />
        {loadedId ? (
          <ChapterEditor
            key={loadedId}
            chapterId={loadedId}
            text={openedText.current.text}
            opened={opened}
            editable={editable}
            placeholder={t("ms.startWriting")}
            onText={onText}
            onEditorReady={onEditorReady}
            onOpenImagePicker={onOpenImagePicker}
            handleRef={handleRef}
            mentionItems={mentionItems}
            currentUser={currentUser}
          />
        ) : null}
        {/* The breaks follow the editor's height through their own size observer, not each new text. */}
        {appearance.pageBreaks ? <PageBreaks sheetRef={sheetRef} pageHeightMm={appearance.height} version={loadedId} /> : null}
      </div>
      <p className="text-[0.7rem] font-semibold uppercase tracking-wide text-[var(--text-tertiary)]" data-layout-caption="">
        {layoutCaption(appearance.preset, appearance.width, appearance.height)}
      </p>
    </div>
  );
}

type ChapterEditorProps = Pick<ChapterSheetProps, "opened" | "editable" | "onText" | "onEditorReady" | "onOpenImagePicker" | "handleRef" | "mentionItems" | "currentUser"> & {
  chapterId: string;
  /** The chapter's text when it was opened. */
  text: string;
  placeholder: string;
};

/** The open chapter's co-edited editor; it renders again only when one of its own properties changes. */
const ChapterEditor = memo(function ChapterEditor({ chapterId, text, opened, editable, placeholder, onText, onEditorReady, onOpenImagePicker, handleRef, mentionItems, currentUser }: ChapterEditorProps) {
  const onChange = useCallback((html: string) => onText(chapterId, html), [onText, chapterId]);
  const openPicker = useCallback(() => onOpenImagePicker(chapterId), [onOpenImagePicker, chapterId]);
  return (
    <LazyRichTextEditor
      ref={handleRef}
      value={text}
      onChange={onChange}
      readOnly={!editable}
      placeholder={placeholder}
      variant="manuscript"
      showToolbar={false}
      onOpenImagePicker={openPicker}
      mentionItems={mentionItems}
      minHeight="237mm"
      onEditorReady={onEditorReady}
      collaborationId={chapterId}
      collaborationTable="chapters"
      collaborationFallback={opened.stored}
      collaborationDraft={opened.draft}
      currentUser={currentUser}
    />
  );
});

/** Shown when the project has no chapter open: an invitation to write. */
export function NoChapter({ canWrite, creating, onAdd, t }: { canWrite: boolean; creating: boolean; onAdd: () => void; t: (key: string) => string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 text-center">
      <FileText className="h-10 w-10 text-[var(--text-tertiary)]" />
      <p className="text-lg font-bold text-[var(--text-primary)]">{t("ms.readyToWrite")}</p>
      <p className="max-w-sm text-sm text-[var(--text-tertiary)]">{t("ms.selectChapter")}</p>
      {canWrite ? (
        <PageButton variant="primary" icon={<Plus />} onClick={onAdd} disabled={creating}>
          {t("ms.createFirst")}
        </PageButton>
      ) : null}
    </div>
  );
}

/**
 * Chapters deleted elsewhere while they held unsaved text. The text is
 * kept (in the page and in browser storage) until the author keeps it as
 * a new chapter.
 */
export function GoneChapters({ chapters, canWrite, creating, onKeep }: { chapters: { id: string; title: string }[]; canWrite: boolean; creating: boolean; onKeep: (id: string) => void }) {
  if (chapters.length === 0) return null;
  return (
    <div className="shrink-0 space-y-1 border-b border-amber-500/40 bg-amber-500/10 px-4 py-2 text-sm text-[var(--text-primary)]" role="status">
      {chapters.map((chapter) => (
        <div key={chapter.id} className="flex flex-wrap items-center justify-between gap-2" data-gone-chapter={chapter.id}>
          <span>
            {`"${chapter.title || "Untitled Chapter"}" was deleted elsewhere. Its unsaved text is kept.`}
          </span>
          {canWrite ? (
            <PageButton variant="primary" icon={<Plus />} onClick={() => onKeep(chapter.id)} disabled={creating}>
              Keep as new chapter
            </PageButton>
          ) : null}
        </div>
      ))}
    </div>
  );
}
