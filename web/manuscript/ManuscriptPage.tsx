"use client";

import { BookOpen, FileText, Focus, LayoutGrid, Minimize2, MoreHorizontal, Plus, Type } from "lucide-react";
import { useSearchParams } from "next/navigation";
import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Editor } from "@tiptap/core";
import { getChapterText, resolveStorageImages, type ChapterRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useUiStore } from "@/web/foundation/store/ui-store";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { LoadingState, PageButton, PageHeader, PageIconButton, PageShell, SaveStatusPill, type SaveState } from "@/web/workspace";
import { EditorToolbar } from "./EditorToolbar";
import {
  ChapterSaver,
  countText,
  draftKey,
  parseDraft,
  sameChapterText,
  type ChapterSave,
} from "./manuscript-model";
import { LazyRichTextEditor, type RichTextEditorHandle } from "./RichTextEditor";
import { mentionItemsFromWorldElements } from "./mentions";
import { importChapterFile } from "./import";
import { MediaPickerDialog } from "./media/MediaPickerDialog";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";

/** Quiet time after the last change before a chapter is saved. */
export const AUTOSAVE_DELAY_MS = 1500;
const STATUS_MS = 2200;
const NARROW_WIDTH = 768;

function readDraft(id: string) {
  try {
    return parseDraft(window.localStorage.getItem(draftKey(id)));
  } catch {
    return null;
  }
}

function writeDraft(entry: ChapterSave) {
  try {
    window.localStorage.setItem(draftKey(entry.id), JSON.stringify({ draft: entry.text, title: entry.title }));
  } catch {
    // Storage full or refused: the text stays in the page and is still saved.
  }
}

/** Removes a draft only when it holds exactly what was saved, never a newer text. */
function clearDraftIfSaved(entry: ChapterSave) {
  const draft = readDraft(entry.id);
  if (draft && draft.draft === entry.text && (draft.title ?? "") === entry.title) {
    try {
      window.localStorage.removeItem(draftKey(entry.id));
    } catch {
      // Nothing to do: a stale draft equal to the stored text is harmless.
    }
  }
}

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => (typeof window === "undefined" ? 1280 : window.innerWidth));
  useEffect(() => {
    const update = () => setWidth(window.innerWidth);
    update();
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);
  return width;
}

export function ManuscriptPage() {
  return (
    <Suspense fallback={null}>
      <ManuscriptPageBody />
    </Suspense>
  );
}

function ManuscriptPageBody() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const { chapters: contextChapters, activeRole, loading, createChapterRecord, saveChapterRecord, deleteChapterRecord } = workspace;
  const searchParams = useSearchParams();
  const queryId = searchParams.get("id");
  const width = useWindowWidth();
  const narrow = width < NARROW_WIDTH;
  const editable = activeRole !== "viewer" && !narrow;

  const [chapters, setChapters] = useState<ChapterRow[]>(contextChapters);
  const [activeId, setActiveId] = useState<string | null>(null);
  const [loadedId, setLoadedId] = useState<string | null>(null);
  const [text, setText] = useState("");
  const [title, setTitle] = useState("");
  const [saving, setSaving] = useState(false);
  const [creating, setCreating] = useState(false);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [statusMessage, setStatusMessage] = useState<string | null>(null);
  const [view, setView] = useState<"editor" | "outline">("editor");
  const [editor, setEditor] = useState<Editor | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; id: string } | null>(null);
  const [focusMode, setFocusMode] = useState(false);
  const [narrowPanel, setNarrowPanel] = useState<"editor" | "outline">("editor");

  // Refs mirror what asynchronous callbacks (timers, saves, unmount) must see.
  const handleRef = useRef<RichTextEditorHandle | null>(null);
  // The instance itself is kept as well: on unmount React detaches the handle
  // before effect clean-ups run, but the instance can still be read then.
  const editorRef = useRef<Editor | null>(null);
  const unmountedRef = useRef(false);
  const loadedRef = useRef<string | null>(null);
  const currentRef = useRef({ text: "", title: "" });
  const savedRef = useRef({ text: "", title: "" });
  const editableRef = useRef(editable);
  editableRef.current = editable;
  const autosaveTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const openToken = useRef(0);
  const chaptersRef = useRef(chapters);
  chaptersRef.current = chapters;

  const showStatus = useCallback((message: string) => {
    setStatusMessage(message);
    if (statusTimer.current) clearTimeout(statusTimer.current);
    statusTimer.current = setTimeout(() => setStatusMessage(null), STATUS_MS);
  }, []);

  const saveRef = useRef(saveChapterRecord);
  saveRef.current = saveChapterRecord;
  const tRef = useRef(t);
  tRef.current = t;
  const showStatusRef = useRef(showStatus);
  showStatusRef.current = showStatus;

  // One saver for the life of the page. Its pending saves keep running after
  // the page goes away, so text typed just before leaving still reaches the
  // backend; later state updates of an unmounted page are simply ignored.
  const saverRef = useRef<ChapterSaver | null>(null);
  if (!saverRef.current) {
    saverRef.current = new ChapterSaver((entry) => saveRef.current(entry.id, entry.text, entry.title));
  }
  const saver = saverRef.current;
  saver.events = {
    onStart: () => {
      setSaving(true);
      setErrorMessage(null);
    },
    onSuccess: (entry) => {
      if (loadedRef.current === entry.id) savedRef.current = { text: entry.text, title: entry.title };
      clearDraftIfSaved(entry);
      showStatusRef.current(tRef.current("ms.saved"));
    },
    onFailure: (_entry, error) => {
      setErrorMessage(error instanceof Error && error.message ? error.message : tRef.current("ms.error.save"));
    },
    onSettled: () => setSaving(saver.busy),
  };

  const isDirty = useCallback(() => {
    const current = currentRef.current;
    return !sameChapterText(current.text, savedRef.current.text) || current.title !== savedRef.current.title;
  }, []);

  /**
   * Hands the loaded chapter's latest text to the saver now. With `force`
   * the editor's document is read directly, which includes keystrokes the
   * editor has not reported yet.
   */
  const flush = useCallback(
    (force: boolean) => {
      const id = loadedRef.current;
      if (!id || !editableRef.current) return;
      if (autosaveTimer.current) {
        clearTimeout(autosaveTimer.current);
        autosaveTimer.current = null;
      }
      if (force) {
        const instance = editorRef.current ?? handleRef.current?.getEditor() ?? null;
        const html = instance && !instance.isDestroyed ? instance.getHTML() : null;
        if (html !== null && html !== currentRef.current.text) {
          currentRef.current = { ...currentRef.current, text: html };
          if (loadedRef.current === id) setText(html);
        }
      }
      if (!isDirty()) return;
      const entry = { id, text: currentRef.current.text, title: currentRef.current.title };
      writeDraft(entry);
      saver.request(entry);
    },
    [isDirty, saver],
  );

  const openChapter = useCallback(
    (chapter: ChapterRow | null) => {
      flush(true);
      const token = ++openToken.current;
      loadedRef.current = null;
      setLoadedId(null);
      setEditor(null);
      setActiveId(chapter?.id ?? null);
      if (!chapter) return;
      const storedText = getChapterText(chapter.content);
      const storedTitle = chapter.title ?? "";
      let chosenText = storedText;
      let chosenTitle = storedTitle;
      const draft = readDraft(chapter.id);
      if (draft?.draft !== undefined && draft.draft !== storedText) chosenText = draft.draft;
      if (draft?.title !== undefined && draft.title !== storedTitle) chosenTitle = draft.title;
      // A save still queued for this chapter holds newer text than the list.
      const queued = saver.pending(chapter.id);
      if (queued) {
        chosenText = queued.text;
        chosenTitle = queued.title;
      }
      void resolveStorageImages(chosenText)
        .catch(() => chosenText)
        .then((resolved) => {
          if (token !== openToken.current) return;
          savedRef.current = { text: storedText, title: storedTitle };
          currentRef.current = { text: resolved, title: chosenTitle };
          setText(resolved);
          setTitle(chosenTitle);
          loadedRef.current = chapter.id;
          setLoadedId(chapter.id);
          setErrorMessage(null);
          setStatusMessage(null);
        });
    },
    [flush, saver],
  );

  useEffect(() => setChapters(contextChapters), [contextChapters]);

  // In narrow windows the panel follows the chapter: its text when one is
  // open, the outline when none is.
  useEffect(() => setNarrowPanel(activeId ? "editor" : "outline"), [activeId]);

  // Focus mode hides the sidebar; the flag it had before is put back when
  // focus mode ends, also when the page goes away while focusing.
  const sidebarBeforeFocus = useRef<boolean | null>(null);
  const enterFocus = useCallback(() => {
    if (sidebarBeforeFocus.current !== null) return;
    const ui = useUiStore.getState();
    sidebarBeforeFocus.current = ui.isSidebarHidden;
    ui.setSidebarHidden(true);
    setFocusMode(true);
  }, []);
  const leaveFocus = useCallback(() => {
    if (sidebarBeforeFocus.current === null) return;
    useUiStore.getState().setSidebarHidden(sidebarBeforeFocus.current);
    sidebarBeforeFocus.current = null;
    setFocusMode(false);
  }, []);
  const toggleFocus = useCallback(() => (sidebarBeforeFocus.current === null ? enterFocus() : leaveFocus()), [enterFocus, leaveFocus]);
  useEffect(() => leaveFocus, [leaveFocus]);

  // Which chapter is shown: the query's, else the first; a vanished active
  // chapter gives way to the first of the list.
  const lastQuery = useRef<string | null>(null);
  useEffect(() => {
    if (loading) return;
    const queryChanged = queryId !== lastQuery.current;
    lastQuery.current = queryId;
    const byQuery = queryId ? chapters.find((chapter) => chapter.id === queryId) : undefined;
    if (activeId === null || !chapters.some((chapter) => chapter.id === activeId)) {
      if (chapters.length === 0) {
        if (activeId !== null) openChapter(null);
        return;
      }
      openChapter(activeId === null && byQuery ? byQuery : chapters[0]);
      return;
    }
    if (queryChanged && byQuery && byQuery.id !== activeId) openChapter(byQuery);
  }, [loading, chapters, queryId, activeId, openChapter]);

  // Draft mirroring and autosave.
  useEffect(() => {
    currentRef.current = { text, title };
    if (!loadedId || loadedId !== activeId || !editable) return;
    if (!isDirty()) return;
    writeDraft({ id: loadedId, text, title });
    if (autosaveTimer.current) clearTimeout(autosaveTimer.current);
    autosaveTimer.current = setTimeout(() => {
      autosaveTimer.current = null;
      flush(false);
    }, AUTOSAVE_DELAY_MS);
  }, [text, title, loadedId, activeId, editable, isDirty, flush]);

  // Leaving the page (in-app navigation unmounts it): save what is pending.
  useEffect(() => {
    unmountedRef.current = false;
    return () => {
      unmountedRef.current = true;
      flush(true);
      if (statusTimer.current) clearTimeout(statusTimer.current);
    };
  }, [flush]);

  // Closing or reloading the window with unsaved work: save now and ask.
  useEffect(() => {
    const beforeUnload = (event: BeforeUnloadEvent) => {
      if (!loadedRef.current || !editableRef.current) return;
      flush(true);
      if (isDirty()) {
        event.preventDefault();
        event.returnValue = "";
      }
    };
    const pageHide = () => flush(true);
    window.addEventListener("beforeunload", beforeUnload);
    window.addEventListener("pagehide", pageHide);
    return () => {
      window.removeEventListener("beforeunload", beforeUnload);
      window.removeEventListener("pagehide", pageHide);
    };
  }, [flush, isDirty]);

  const addChapter = useCallback(async () => {
    if (!editableRef.current) return;
    setCreating(true);
    setErrorMessage(null);
    try {
      const created = await createChapterRecord();
      setChapters((list) => (list.some((chapter) => chapter.id === created.id) ? list : [...list, created]));
      openChapter(created);
      showStatus(t("ms.status.created"));
      leaveFocus();
      setView("editor");
    } catch (error) {
      setErrorMessage(error instanceof Error && error.message ? error.message : t("ms.error.create"));
    } finally {
      setCreating(false);
    }
  }, [createChapterRecord, openChapter, showStatus, leaveFocus, t]);

  const removeChapter = useCallback(
    async (id: string) => {
      setMenu(null);
      if (id === activeId) {
        if (loadedRef.current === id) {
          // The chapter is going away: its pending text must not be saved into it.
          loadedRef.current = null;
          if (autosaveTimer.current) clearTimeout(autosaveTimer.current);
        }
        openChapter(chaptersRef.current.find((chapter) => chapter.id !== id) ?? null);
      }
      try {
        await deleteChapterRecord(id);
        setChapters((list) => list.filter((chapter) => chapter.id !== id));
        showStatus(t("ms.status.deleted"));
      } catch (error) {
        setErrorMessage(error instanceof Error && error.message ? error.message : t("ms.error.delete"));
      }
    },
    [activeId, deleteChapterRecord, openChapter, showStatus, t],
  );

  // Ctrl/Cmd+S saves at once; Ctrl/Cmd+Shift+F switches focus mode; Alt+N
  // makes a chapter.
  const keyHandlers = useRef({ flush, addChapter, toggleFocus });
  keyHandlers.current = { flush, addChapter, toggleFocus };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === "s") {
        event.preventDefault();
        keyHandlers.current.flush(true);
      } else if ((event.ctrlKey || event.metaKey) && event.shiftKey && event.key.toLowerCase() === "f") {
        event.preventDefault();
        keyHandlers.current.toggleFocus();
      } else if (event.altKey && event.key.toLowerCase() === "n") {
        event.preventDefault();
        void keyHandlers.current.addChapter();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  useEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    window.addEventListener("click", close);
    return () => window.removeEventListener("click", close);
  }, [menu]);

  const onEditorChange = useCallback((chapterId: string, html: string) => {
    // An editor reporting after its chapter was switched away must not
    // overwrite the next chapter; its text was already flushed on switch.
    if (loadedRef.current !== chapterId) return;
    currentRef.current = { ...currentRef.current, text: html };
    setText(html);
    // The editor reports its last change while the page is going away.
    if (unmountedRef.current) flushRef.current(false);
  }, []);
  const flushRef = useRef(flush);
  flushRef.current = flush;

  const onEditorReady = useCallback((instance: Editor | null) => {
    editorRef.current = instance;
    setEditor(instance);
  }, []);

  // File import into the open chapter's editor. "Importing…" stays while
  // the file converts (a long PDF may take longer than the usual status
  // time); the outcome's status is cleared 2200 ms after the import ends.
  // The inserted text is an ordinary edit, saved by the autosave.
  const onImportFile = useCallback(() => {
    void importChapterFile({
      getEditor: () => (editableRef.current ? editorRef.current : null),
      onStart: () => {
        if (statusTimer.current) clearTimeout(statusTimer.current);
        setStatusMessage("Importing…");
      },
      onEnd: (ok) => {
        if (ok) {
          showStatus("Imported");
          return;
        }
        setErrorMessage("Failed to import file");
        if (statusTimer.current) clearTimeout(statusTimer.current);
        statusTimer.current = setTimeout(() => setStatusMessage(null), STATUS_MS);
      },
    });
  }, [showStatus]);

  // Image insertion. The picker is opened for one chapter, the one whose
  // editor (or toolbar) asked, and the chosen picture goes into that
  // chapter only: an editor of a chapter already switched away cannot open
  // it, and a chapter switch while it is open closes it.
  const [imagePickerFor, setImagePickerFor] = useState<string | null>(null);
  const openImagePicker = useCallback((chapterId: string | null) => {
    if (!chapterId || loadedRef.current !== chapterId || !editableRef.current) return;
    setImagePickerFor(chapterId);
  }, []);
  useEffect(() => {
    if (imagePickerFor !== null && imagePickerFor !== activeId) setImagePickerFor(null);
  }, [imagePickerFor, activeId]);
  const insertPickedImage = useCallback(async (chapterId: string, path: string) => {
    try {
      const address = await createCharacterImageSignedUrl(path);
      if (!address || loadedRef.current !== chapterId) return;
      handleRef.current?.insertImage(address, path);
    } catch (error) {
      console.error("Failed to insert image", error);
    }
  }, []);

  const saveState: SaveState = saving || creating ? "saving" : errorMessage ? "error" : statusMessage ? "saved" : "idle";
  const activeChapter = useMemo(() => chapters.find((chapter) => chapter.id === activeId) ?? null, [chapters, activeId]);
  // Both counts walk the whole chapter; the page renders for many reasons
  // other than a new text (save state, status, menus), so they are kept.
  const { words, characters } = useMemo(() => countText(text), [text]);
  const profile = workspace.profile;
  const { worldElements, activeProjectId } = workspace;
  const mentionItems = useMemo(
    () => mentionItemsFromWorldElements(worldElements, { currentProjectId: activeProjectId, currentFolderLabel: "This project", sharedFolderLabel: "Other projects" }),
    [worldElements, activeProjectId],
  );

  // The same toolbar serves the row above the sheet and, in focus mode, the
  // floating bar; both are offered only while the chapter can be edited.
  const renderToolbar = (variant: "default" | "plain") =>
    editor && editable ? <EditorToolbar editor={editor} variant={variant} onOpenImagePicker={() => openImagePicker(loadedRef.current)} onImportFile={onImportFile} /> : null;
  const showsText = narrow ? narrowPanel === "editor" : view === "editor";
  const showsOutline = narrow ? narrowPanel === "outline" : view === "outline";

  if (loading) {
    return <LoadingState title={t("dashboard.loading")} description={t("dashboard.loading.desc")} />;
  }

  const header = (
    <PageHeader
      icon={<BookOpen />}
      title={t("dashboard.nav.manuscript")}
      meta={activeChapter ? activeChapter.title || t("manuscript.chapter.untitled") : String(chapters.length)}
      actions={
        <div className="flex items-center gap-2">
          <span data-manuscript-save-state={saveState}>
            <SaveStatusPill state={saveState} />
          </span>
          {width >= 640 ? (
            <div className="flex rounded-full border border-[var(--border-ui)] p-0.5 text-[0.74rem] font-bold">
              {(["editor", "outline"] as const).map((option) => (
                <button
                  key={option}
                  type="button"
                  aria-pressed={view === option}
                  onClick={() => setView(option)}
                  className={cn("flex items-center gap-1 rounded-full px-3 py-1", view === option ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)]")}
                >
                  {option === "editor" ? <Type className="h-3.5 w-3.5" /> : <LayoutGrid className="h-3.5 w-3.5" />}
                  {t(`manuscript.view.${option}`)}
                </button>
              ))}
            </div>
          ) : null}
          {editable ? (
            <PageButton variant="primary" icon={<Plus />} onClick={() => void addChapter()} disabled={creating}>
              {t("ms.add_chapter")}
            </PageButton>
          ) : null}
          {view === "editor" && !narrow && activeChapter ? <PageIconButton icon={<Focus />} tooltip="Focus mode" shortcut="⌘⇧F" onClick={enterFocus} /> : null}
        </div>
      }
    />
  );

  return (
    <PageShell header={focusMode ? undefined : header} padded={false}>
      <div className="flex h-full min-h-0 flex-col" data-manuscript-page="" data-focus-mode={focusMode ? "" : undefined}>
        {narrow && !focusMode ? (
          <div className="flex shrink-0 justify-center gap-1 border-b border-[var(--border-ui)] px-4 py-1.5 text-[0.74rem] font-bold">
            {(["editor", "outline"] as const).map((panel) => (
              <button
                key={panel}
                type="button"
                aria-pressed={narrowPanel === panel}
                onClick={() => setNarrowPanel(panel)}
                className={cn("flex items-center gap-1 rounded-full px-3 py-1", narrowPanel === panel ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)]")}
              >
                {panel === "editor" ? <FileText className="h-3.5 w-3.5" /> : <LayoutGrid className="h-3.5 w-3.5" />}
                {panel === "editor" ? "Draft" : "Outline"}
              </button>
            ))}
          </div>
        ) : null}
        {!focusMode && showsText && activeChapter && editor && editable ? (
          <div className="shrink-0 border-b border-[var(--border-ui)] px-4 py-1" data-manuscript-toolbar="">
            {renderToolbar("plain")}
          </div>
        ) : null}
        <div className="min-h-0 flex-1 overflow-y-auto px-4 py-6">
          {showsOutline ? (
            <Outline
              chapters={chapters}
              canChange={activeRole !== "viewer"}
              editable={editable}
              onOpen={(chapter) => {
                if (chapter.id !== activeId) openChapter(chapter);
                setView("editor");
                setNarrowPanel("editor");
              }}
              onMenu={(x, y, id) => setMenu({ x, y, id })}
              onAdd={() => void addChapter()}
              t={t}
            />
          ) : activeChapter ? (
            <div
              className={cn(
                "mx-auto w-full max-w-[210mm] rounded-sm bg-[var(--background-surface)] px-8 py-10 shadow-lg transition-transform md:px-16",
                focusMode && "scale-[1.01] shadow-2xl",
                !editable && "opacity-95",
              )}
            >
              <input
                aria-label={t("ms.chapter_title_placeholder")}
                placeholder={t("ms.chapter_title_placeholder")}
                value={loadedId === activeId ? title : ""}
                readOnly={!editable}
                onChange={(event) => setTitle(event.target.value)}
                className={cn("mb-6 w-full bg-transparent text-center text-2xl font-bold text-[var(--text-primary)] outline-none", !editable && "cursor-default")}
              />
              {loadedId === activeId && loadedId ? (
                <LazyRichTextEditor
                  key={loadedId}
                  ref={handleRef}
                  value={text}
                  onChange={(html) => onEditorChange(loadedId, html)}
                  readOnly={!editable}
                  placeholder={t("ms.startWriting")}
                  variant="manuscript"
                  showToolbar={false}
                  onOpenImagePicker={() => openImagePicker(loadedId)}
                  mentionItems={mentionItems}
                  minHeight="237mm"
                  onEditorReady={onEditorReady}
                  collaborationId={loadedId}
                  collaborationTable="chapters"
                  currentUser={profile ? { id: profile.id, name: profile.name || "Anonymous Writer", avatarUrl: profile.avatar_url ?? null } : undefined}
                />
              ) : null}
            </div>
          ) : (
            <div className="flex h-full flex-col items-center justify-center gap-3 text-center">
              <FileText className="h-10 w-10 text-[var(--text-tertiary)]" />
              <p className="text-lg font-bold text-[var(--text-primary)]">{t("ms.readyToWrite")}</p>
              <p className="max-w-sm text-sm text-[var(--text-tertiary)]">{t("ms.selectChapter")}</p>
              {editable ? (
                <PageButton variant="primary" icon={<Plus />} onClick={() => void addChapter()} disabled={creating}>
                  {t("ms.createFirst")}
                </PageButton>
              ) : null}
            </div>
          )}
        </div>
        {focusMode ? (
          <>
            <div className="fixed right-4 top-4 z-40 flex gap-2">
              <button
                type="button"
                onClick={leaveFocus}
                className="flex items-center gap-1.5 rounded-full bg-neutral-900/85 px-3.5 py-2 text-[0.78rem] font-bold text-white shadow-lg backdrop-blur hover:bg-neutral-900"
              >
                <Minimize2 className="h-4 w-4" />
                {t("manuscript.focus.exit")}
              </button>
            </div>
            {editor && editable ? (
              <div className="fixed bottom-6 left-1/2 z-40 -translate-x-1/2" data-focus-toolbar="">
                {renderToolbar("default")}
              </div>
            ) : null}
          </>
        ) : null}
        {view === "editor" && !focusMode ? (
          <div className="flex shrink-0 items-center justify-between border-t border-[var(--border-ui)] px-4 py-1.5 text-[0.72rem] text-[var(--text-tertiary)]">
            <span className="flex items-center gap-1">
              <Type className="h-3.5 w-3.5" />
              {t("ms.normal_text")}
            </span>
            <span data-live-counts="">
              <span data-word-count="">{words}</span> {t("manuscript.words_suffix")} · <span data-char-count="">{characters}</span> {t("ms.chars")}
            </span>
          </div>
        ) : null}
      </div>
      {menu ? (
        <div
          role="menu"
          className="fixed z-50 min-w-[160px] rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-xl"
          style={{ left: menu.x, top: menu.y }}
          onClick={(event) => event.stopPropagation()}
        >
          <button
            type="button"
            role="menuitem"
            className="block w-full rounded-lg px-3 py-1.5 text-left text-sm hover:bg-[var(--surface-state-hover)]"
            onClick={() => {
              const chapter = chapters.find((entry) => entry.id === menu.id);
              setMenu(null);
              if (chapter && chapter.id !== activeId) openChapter(chapter);
              setView("editor");
              setNarrowPanel("editor");
            }}
          >
            {t("ms.open_editor")}
          </button>
          <button
            type="button"
            role="menuitem"
            className="block w-full rounded-lg px-3 py-1.5 text-left text-sm text-red-600 hover:bg-red-500/10"
            onClick={() => void removeChapter(menu.id)}
          >
            Delete chapter
          </button>
        </div>
      ) : null}
      <MediaPickerDialog
        isOpen={imagePickerFor !== null}
        onClose={() => setImagePickerFor(null)}
        onSelect={(path) => {
          if (imagePickerFor) void insertPickedImage(imagePickerFor, path);
        }}
      />
    </PageShell>
  );
}

interface OutlineProps {
  chapters: ChapterRow[];
  canChange: boolean;
  editable: boolean;
  onOpen: (chapter: ChapterRow) => void;
  onMenu: (x: number, y: number, id: string) => void;
  onAdd: () => void;
  t: (key: string) => string;
}

function excerpt(chapter: ChapterRow): string {
  return getChapterText(chapter.content).replace(/<[^>]*>/g, " ").replace(/\s+/g, " ").trim().slice(0, 180);
}

function Outline({ chapters, canChange, editable, onOpen, onMenu, onAdd, t }: OutlineProps) {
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
              {canChange ? (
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
        {editable ? (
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
