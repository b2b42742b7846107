"use client";

import { useSearchParams } from "next/navigation";
import { Suspense, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import { EditorServicesProvider, EditorToolbar, importChapterFile, useCommandShortcuts } from "@/web/editor";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { exportChapterDocx } from "@/web/export";
import { LoadingState, PageShell } from "@/web/workspace";
import { ChapterImagePicker, useChapterImagePicker } from "./ChapterImagePicker";
import { ChapterMenu, type ChapterMenuState } from "./components/ChapterMenu";
import { ChapterOutline } from "./components/ChapterOutline";
import { ChapterSheet, GoneChapters, NoChapter } from "./components/ChapterSheet";
import { FocusBar, useFocusMode } from "./components/FocusMode";
import { AppearanceButton, ManuscriptHeader, type ManuscriptView } from "./components/ManuscriptHeader";
import { NarrowPanelBar, StatusBar, type NarrowPanel } from "./components/PageBars";
import { MANUSCRIPT_COMMANDS, type ManuscriptCommandState } from "./manuscript-commands";
import { countText } from "./manuscript-model";
import { mentionItemsFromWorldElements } from "./mention-items";
import { AppearancePanel } from "./sheet/AppearancePanel";
import { GoalsPanel } from "./sheet/GoalsPanel";
import { useGoalTimer } from "./sheet/useGoalTimer";
import { useSheetAppearance } from "./sheet/useSheetAppearance";
import { GoalDialogs } from "./sheet/ValueDialog";
import { useChapterEditing } from "./useChapterEditing";

const NARROW_WIDTH = 768;
const VIEW_SWITCH_WIDTH = 640;

// What the editors of this page get from the application.
const EDITOR_SERVICES = { whenClientReady: getSupabase, signImageUrl: createCharacterImageSignedUrl };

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
      <EditorServicesProvider services={EDITOR_SERVICES}>
        <ManuscriptPageBody />
      </EditorServicesProvider>
    </Suspense>
  );
}

function ManuscriptPageBody() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const { activeRole, loading, profile, worldElements, activeProjectId, saveActiveProjectRecord } = workspace;
  const activeProject = workspace.workspace?.activeProject ?? null;
  const queryId = useSearchParams().get("id");
  const width = useWindowWidth();
  const narrow = width < NARROW_WIDTH;
  // Writing depends on the role alone; a narrow window changes the layout,
  // never whether text is saved.
  const canWrite = activeRole !== "viewer";

  const editing = useChapterEditing({ workspace, queryId, editable: canWrite, t });
  const { activeChapter, activeId, editor } = editing;
  const focus = useFocusMode();
  const [view, setView] = useState<ManuscriptView>("editor");
  const [narrowPanel, setNarrowPanel] = useState<NarrowPanel>("editor");
  const [menu, setMenu] = useState<ChapterMenuState | null>(null);
  const closeMenu = useCallback(() => setMenu(null), []);
  const sheet = useSheetAppearance();
  const [appearanceOpen, setAppearanceOpen] = useState(false);
  const closeAppearance = useCallback(() => setAppearanceOpen(false), []);
  const toggleAppearance = useCallback(() => setAppearanceOpen((open) => !open), []);
  const saveSettings = useCallback((settings: Record<string, unknown>) => saveActiveProjectRecord({ settings }), [saveActiveProjectRecord]);
  const timer = useGoalTimer({ projectId: activeProject?.id ?? null, settings: activeProject?.settings ?? null, saveSettings });
  const picker = useChapterImagePicker(activeId, (id) => canWrite && editing.isLoaded(id));

  // In narrow windows the panel follows the chapter: its text when one is
  // open, the outline when none is.
  useEffect(() => setNarrowPanel(activeId ? "editor" : "outline"), [activeId]);

  const addChapter = useCallback(async () => {
    if (!(await editing.addChapter())) return;
    focus.leave();
    setView("editor");
  }, [editing, focus]);

  const showChapter = (id: string) => {
    const chapter = editing.chapters.find((entry) => entry.id === id);
    setMenu(null);
    if (chapter && chapter.id !== activeId) editing.openChapter(chapter);
    setView("editor");
    setNarrowPanel("editor");
  };

  const commandState: ManuscriptCommandState = { canWrite, saveNow: () => editing.flush(true), toggleFocus: focus.toggle, addChapter: () => void addChapter() };
  useCommandShortcuts(MANUSCRIPT_COMMANDS, commandState);

  // File import into the open chapter's editor. "Importing…" stays while
  // the file converts; the inserted text is an ordinary edit, saved by the
  // autosave.
  const { holdStatus, endStatus, editorRef } = editing;
  const onImportFile = useCallback(() => {
    void importChapterFile({
      getEditor: () => (canWrite ? editorRef.current : null),
      onStart: () => holdStatus("Importing…"),
      onEnd: (ok) => endStatus(ok ? null : "Failed to import file", "Imported"),
    });
  }, [canWrite, editorRef, holdStatus, endStatus]);

  // One chapter as a DOCX file, named after the project: a download in a
  // browser, the native save dialog in the desktop host. The engine reads
  // the chapter as stored.
  const exportingChapter = useRef(false);
  const onExportChapter = useCallback(async () => {
    const chapterId = editing.loadedId;
    if (!activeProjectId || !chapterId || exportingChapter.current) return;
    exportingChapter.current = true;
    holdStatus("Exporting…");
    try {
      const outcome = await exportChapterDocx(activeProjectId, chapterId);
      // A save dialog the user cancelled stored nothing, so nothing is reported as exported.
      endStatus(null, outcome.saved ? "Exported" : "");
    } catch (error) {
      endStatus(error instanceof Error && error.message ? error.message : "Failed to export chapter", "Exported");
    } finally {
      exportingChapter.current = false;
    }
  }, [activeProjectId, editing.loadedId, holdStatus, endStatus]);

  // Both counts walk the whole chapter; the page renders for many reasons
  // other than a new text (save state, status, menus), so they are kept.
  // They follow the text in a render of their own after the one that takes
  // the new text, which a keystroke arriving meanwhile goes ahead of.
  const countedText = useDeferredValue(editing.text);
  const { words, characters } = useMemo(() => countText(countedText), [countedText]);
  const mentionItems = useMemo(
    () => mentionItemsFromWorldElements(worldElements, { currentProjectId: activeProjectId, currentFolderLabel: "This project", sharedFolderLabel: "Other projects" }),
    [worldElements, activeProjectId],
  );

  const profileId = profile?.id;
  const profileName = profile?.name;
  const profileAvatar = profile?.avatar_url;
  const currentUser = useMemo(
    () => (profileId ? { id: profileId, name: profileName || "Anonymous Writer", avatarUrl: profileAvatar ?? null } : undefined),
    [profileId, profileName, profileAvatar],
  );
  const { open: openPicker } = picker;
  const loadedChapterId = editing.loadedId;
  const openPickerForLoaded = useCallback(() => openPicker(loadedChapterId), [openPicker, loadedChapterId]);

  if (loading) return <LoadingState title={t("dashboard.loading")} description={t("dashboard.loading.desc")} />;

  // The same toolbar serves the row above the sheet and, in focus mode, the
  // floating bar; both are offered only while the chapter can be written.
  const toolbar = (variant: "default" | "plain") =>
    editor && canWrite ? <EditorToolbar editor={editor} variant={variant} onOpenImagePicker={openPickerForLoaded} onImportFile={onImportFile} /> : null;
  const showsText = narrow ? narrowPanel === "editor" : view === "editor";
  const showsOutline = narrow ? narrowPanel === "outline" : view === "outline";
  const { focusMode } = focus;

  const header = (
    <ManuscriptHeader
      saveState={editing.saveState}
      chapterTitle={activeChapter ? activeChapter.title ?? "" : null}
      chapterCount={editing.chapters.length}
      view={view}
      onView={setView}
      showViewSwitch={width >= VIEW_SWITCH_WIDTH}
      canWrite={canWrite}
      creating={editing.creating}
      onAdd={() => void addChapter()}
      onFocus={view === "editor" && !narrow && activeChapter ? focus.enter : null}
      onExport={view === "editor" && activeChapter ? () => void onExportChapter() : null}
      onAppearance={view === "editor" && activeChapter ? toggleAppearance : null}
      t={t}
    />
  );

  return (
    <PageShell header={focusMode ? undefined : header} padded={false}>
      <div className="flex h-full min-h-0 flex-col" data-manuscript-page="" data-focus-mode={focusMode ? "" : undefined}>
        {narrow && !focusMode ? <NarrowPanelBar panel={narrowPanel} onPanel={setNarrowPanel} /> : null}
        <GoneChapters chapters={editing.goneChapters} canWrite={canWrite} creating={editing.creating} onKeep={(id) => void editing.keepGoneChapter(id)} />
        {!focusMode && showsText && activeChapter && editor && canWrite ? (
          <div className="shrink-0 border-b border-[var(--border-ui)] px-4 py-1" data-manuscript-toolbar="">
            {toolbar("plain")}
          </div>
        ) : null}
        <div className="min-h-0 flex-1 overflow-y-auto px-4 py-6">
          {narrow && narrowPanel === "goals" ? (
            <GoalsPanel words={words} timer={timer} />
          ) : showsOutline ? (
            <ChapterOutline chapters={editing.chapters} canWrite={canWrite} onOpen={(chapter) => showChapter(chapter.id)} onMenu={(x, y, id) => setMenu({ x, y, id })} onAdd={() => void addChapter()} t={t} />
          ) : activeChapter ? (
            <ChapterSheet
              loadedId={editing.loadedId === activeId ? editing.loadedId : null}
              title={editing.title}
              text={editing.text}
              opened={editing.opened}
              editable={canWrite}
              focusMode={focusMode}
              onTitle={editing.setTitle}
              onText={editing.onEditorChange}
              onEditorReady={editing.onEditorReady}
              onOpenImagePicker={picker.open}
              handleRef={editing.handleRef}
              mentionItems={mentionItems}
              currentUser={currentUser}
              appearance={sheet.appearance}
              canvas={sheet.canvas}
              t={t}
            />
          ) : (
            <NoChapter canWrite={canWrite} creating={editing.creating} onAdd={() => void addChapter()} t={t} />
          )}
        </div>
        {focusMode ? <FocusBar onExit={focus.leave} toolbar={toolbar("default")} appearanceButton={activeChapter ? <AppearanceButton floating onClick={toggleAppearance} /> : null} t={t} /> : null}
        {view === "editor" && !focusMode ? <StatusBar words={words} characters={characters} timer={timer} t={t} /> : null}
      </div>
      <ChapterMenu
        menu={menu}
        onClose={closeMenu}
        onOpen={showChapter}
        onDelete={(id) => {
          setMenu(null);
          void editing.removeChapter(id);
        }}
        t={t}
      />
      {appearanceOpen && activeChapter ? <AppearancePanel sheet={sheet} focusMode={focusMode} onClose={closeAppearance} /> : null}
      <GoalDialogs timer={timer} />
      <ChapterImagePicker pickerFor={picker.pickerFor} onClose={picker.close} stillOpen={editing.isLoaded} handle={() => editing.handleRef.current} />
    </PageShell>
  );
}
