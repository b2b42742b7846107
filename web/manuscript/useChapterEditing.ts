"use client";

import type { Editor } from "@tiptap/core";
import { useCallback, useEffect, useRef, useState } from "react";
import { prefetchSharedDocument, type RichTextEditorHandle } from "@/web/editor";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { getChapterText, resolveStorageImages, type ChapterRow } from "@/web/foundation/data";
import { ChapterGoneError, type DashboardWorkspaceValue } from "@/web/foundation/workspace";
import { clearDraftIfSaved, createDraftPacer, readDraft, removeDraft, writeDraft } from "./drafts";
import { chapterDiffers, sameChapterText, type ChapterSave } from "./manuscript-model";
import { usePageStatus } from "./usePageStatus";

/** Quiet time after the last change before a chapter is saved. */
export const AUTOSAVE_DELAY_MS = 1500;
/** Wait before a failed save of the open chapter is tried again. */
export const RETRY_DELAY_MS = 1000;
/** Longest wait for an idle moment to write a draft. */
const DRAFT_IDLE_TIMEOUT_MS = 1000;

/** Runs `task` when the page is idle (a timer where there is no idle callback), at most `timeoutMs` later; returns its cancellation. */
function whenIdle(task: () => void, timeoutMs: number): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const handle = window.requestIdleCallback(task, { timeout: timeoutMs });
    return () => window.cancelIdleCallback(handle);
  }
  const handle = setTimeout(task, 0);
  return () => clearTimeout(handle);
}

type Workspace = Pick<DashboardWorkspaceValue, "chapters" | "loading" | "createChapterRecord" | "saveChapterRecord" | "deleteChapterRecord">;

export interface ChapterEditingOptions {
  workspace: Workspace;
  /** The chapter named by the address (`?id=`), if any. */
  queryId: string | null;
  /** Whether the active role may write; nothing is saved or created otherwise. */
  editable: boolean;
  t: (key: string) => string;
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/**
 * The chapter being written: which chapter is open, its text and title, the
 * draft kept in browser storage, the autosave and its retries, and the
 * creation and deletion of chapters.
 *
 * Saves go straight to the workspace, whose save queue runs the saves of
 * one chapter one after another and never lets one chapter wait for
 * another. A failed save is tried again every second only while its
 * chapter is open; the text of a chapter left meanwhile stays in its draft
 * and is saved when the chapter is opened again. A chapter deleted
 * elsewhere while it holds unsaved text is listed in `goneChapters`, its
 * text kept, until the author keeps it as a new chapter.
 */
export function useChapterEditing({ workspace, queryId, editable, t }: ChapterEditingOptions) {
  const { chapters: contextChapters, loading, createChapterRecord, saveChapterRecord, deleteChapterRecord } = workspace;
  const [chapters, setChapters] = useState<ChapterRow[]>(contextChapters);
  const [activeId, setActiveId] = useState<string | null>(null);
  const [loadedId, setLoadedId] = useState<string | null>(null);
  const [text, setText] = useState("");
  const [title, setTitle] = useState("");
  const [savesRunning, setSavesRunning] = useState(0);
  const [creating, setCreating] = useState(false);
  const status = usePageStatus();
  const { show: showStatus, setErrorMessage, clear: clearStatus } = status;
  const [editor, setEditor] = useState<Editor | null>(null);
  const [goneChapters, setGoneChapters] = useState<ChapterSave[]>([]);
  // What the loaded chapter held when it was opened: its stored text (the
  // seed of its shared document) and a kept draft that differs from it.
  const [opened, setOpened] = useState<{ stored: string; draft: string | null }>({ stored: "", draft: null });

  // Refs hold what timers, finishing saves and the unmount must see.
  const handleRef = useRef<RichTextEditorHandle | null>(null);
  // The instance is kept as well: on unmount React detaches the handle
  // before effect clean-ups run, but the instance can still be read then.
  const editorRef = useRef<Editor | null>(null);
  const loadedRef = useRef<string | null>(null);
  const currentRef = useRef({ text: "", title: "" });
  const savedRef = useRef({ text: "", title: "" });
  const editableRef = useRef(editable);
  editableRef.current = editable;
  const running = useRef(new Map<string, number>());
  const timers = useRef<{ autosave?: ReturnType<typeof setTimeout>; retry?: ReturnType<typeof setTimeout> }>({});
  const openToken = useRef(0);
  const unmounted = useRef(false);
  const latest = useRef({ saveChapterRecord, t, chapters });
  latest.current = { saveChapterRecord, t, chapters };

  const stopTimer = (name: "autosave" | "retry") => {
    clearTimeout(timers.current[name]);
    timers.current[name] = undefined;
  };

  const isDirty = useCallback(() => chapterDiffers(currentRef.current, savedRef.current), []);

  /** The text of a chapter that no longer exists is kept, never saved into it again. */
  const keepGoneText = useCallback((entry: ChapterSave) => {
    const draft = readDraft(entry.id);
    let kept = { id: entry.id, text: draft?.draft ?? entry.text, title: draft?.title ?? entry.title };
    if (loadedRef.current === entry.id) {
      kept = { id: entry.id, ...currentRef.current };
      loadedRef.current = null;
      stopTimer("autosave");
      stopTimer("retry");
    }
    writeDraft(kept);
    setGoneChapters((list) => [...list.filter((gone) => gone.id !== kept.id), kept]);
    setChapters((list) => list.filter((chapter) => chapter.id !== kept.id));
  }, []);

  const flushRef = useRef<(force: boolean) => void>(() => undefined);

  /** Writes the open chapter's draft now, while its text differs from the saved one. */
  const writeOpenDraft = useCallback(() => {
    const id = loadedRef.current;
    if (id && editableRef.current && isDirty()) writeDraft({ id, ...currentRef.current }, { unlessWritten: true });
  }, [isDirty]);
  const writeOpenDraftRef = useRef(writeOpenDraft);
  writeOpenDraftRef.current = writeOpenDraft;
  // The draft is written when the page is next idle (at the latest a second
  // later), with the text the chapter holds then; a long chapter's at most
  // once per pace while it keeps changing.
  const [draftPacer] = useState(() =>
    createDraftPacer({
      write: () => writeOpenDraftRef.current(),
      length: () => currentRef.current.text.length,
      idle: (task) => whenIdle(task, DRAFT_IDLE_TIMEOUT_MS),
    }),
  );
  const scheduleDraft = draftPacer.schedule;

  const send = useCallback(
    (entry: ChapterSave) => {
      running.current.set(entry.id, (running.current.get(entry.id) ?? 0) + 1);
      setSavesRunning((n) => n + 1);
      setErrorMessage(null);
      // Only a title changed against the one this text was based on is
      // sent: a co-editor's rename must not be undone by a save of text.
      const baseTitle = loadedRef.current === entry.id ? savedRef.current.title : undefined;
      latest.current
        .saveChapterRecord(entry.id, entry.text, baseTitle !== undefined && entry.title === baseTitle ? undefined : entry.title)
        .then(
          () => {
            if (loadedRef.current === entry.id) savedRef.current = { text: entry.text, title: entry.title };
            clearDraftIfSaved(entry);
            if (!unmounted.current) showStatus(latest.current.t("ms.saved"));
          },
          (error: unknown) => {
            if (error instanceof ChapterGoneError) keepGoneText(entry);
            else {
              // The draft stays while saves fail, also if another page of
              // this chapter removed it meanwhile (a chapter left since was
              // written at the switch, with its latest text).
              if (loadedRef.current === entry.id) writeDraft({ id: entry.id, ...currentRef.current });
              setErrorMessage(messageOf(error, latest.current.t("ms.error.save")));
            }
          },
        )
        .finally(() => {
          const left = (running.current.get(entry.id) ?? 1) - 1;
          if (left > 0) running.current.set(entry.id, left);
          else running.current.delete(entry.id);
          setSavesRunning((n) => n - 1);
          // Changed during the save, or the save failed: the open chapter
          // is saved again a second later; a chapter left meanwhile is not.
          if (loadedRef.current === entry.id && !running.current.has(entry.id) && isDirty() && !unmounted.current) {
            stopTimer("retry");
            timers.current.retry = setTimeout(() => flushRef.current(false), RETRY_DELAY_MS);
          }
        });
    },
    [isDirty, keepGoneText, showStatus, setErrorMessage],
  );

  /**
   * Hands the open chapter's latest text to the workspace now. With `force`
   * the editor's document is read directly, which includes keystrokes the
   * editor has not reported yet, and a save already running does not hold
   * it back (the chapter may be about to close).
   */
  const flush = useCallback(
    (force: boolean) => {
      const id = loadedRef.current;
      if (!id || !editableRef.current) return;
      stopTimer("autosave");
      if (force) {
        const handle = handleRef.current;
        const instance = editorRef.current ?? handle?.getEditor() ?? null;
        // The handle writes again only the blocks changed since the editor's
        // last report; the bare instance (left once the handle is detached
        // on unmount) writes the whole chapter.
        const html = !instance || instance.isDestroyed ? null : handle && handle.getEditor() === instance ? handle.getHTML() : instance.getHTML();
        if (html !== null && !sameChapterText(html, currentRef.current.text)) {
          currentRef.current = { ...currentRef.current, text: html };
          setText(html);
        }
      }
      if (!isDirty()) return;
      if (!force && running.current.has(id)) return;
      stopTimer("retry");
      const entry = { id, ...currentRef.current };
      writeDraft(entry, { unlessWritten: !force });
      send(entry);
    },
    [isDirty, send],
  );
  flushRef.current = flush;

  const openChapter = useCallback(
    (chapter: ChapterRow | null) => {
      flush(true);
      stopTimer("autosave");
      stopTimer("retry");
      const token = ++openToken.current;
      loadedRef.current = null;
      setLoadedId(null);
      setEditor(null);
      setActiveId(chapter?.id ?? null);
      if (!chapter) return;
      // The chapter's shared state (megabytes for a long chapter) is read
      // while the page makes its editor, not after.
      void getSupabase().then(
        (client) => token === openToken.current && prefetchSharedDocument(client, "chapters", chapter.id),
        () => undefined,
      );
      const storedText = getChapterText(chapter.content);
      const storedTitle = chapter.title ?? "";
      const draft = readDraft(chapter.id);
      const chosenText = draft?.draft !== undefined && !sameChapterText(draft.draft, storedText) ? draft.draft : storedText;
      const chosenTitle = draft?.title !== undefined && draft.title !== storedTitle ? draft.title : storedTitle;
      void resolveStorageImages(chosenText)
        .catch(() => chosenText)
        .then((resolved) => {
          if (token !== openToken.current) return;
          savedRef.current = { text: storedText, title: storedTitle };
          currentRef.current = { text: resolved, title: chosenTitle };
          setOpened({ stored: storedText, draft: chosenText !== storedText ? chosenText : null });
          setText(resolved);
          setTitle(chosenTitle);
          loadedRef.current = chapter.id;
          setLoadedId(chapter.id);
          clearStatus();
        });
    },
    [flush, clearStatus],
  );

  useEffect(() => setChapters(contextChapters.filter((chapter) => !goneChapters.some((gone) => gone.id === chapter.id))), [contextChapters, goneChapters]);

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

  // Draft mirroring and autosave. The draft of a long chapter is large
  // (about a megabyte of browser storage for 100,000 words), so it is
  // written when the page is next idle, with whatever the chapter holds
  // then; a save, a switch and the page's closing write it at once.
  useEffect(() => {
    currentRef.current = { text, title };
    if (!loadedId || loadedId !== activeId || !editable || !isDirty()) return;
    scheduleDraft();
    stopTimer("autosave");
    timers.current.autosave = setTimeout(() => flush(false), AUTOSAVE_DELAY_MS);
  }, [text, title, loadedId, activeId, editable, isDirty, flush, scheduleDraft]);

  // Leaving the page (in-app navigation unmounts it): save what is pending.
  // The save itself runs in the workspace, which outlives the page.
  useEffect(() => {
    unmounted.current = false;
    return () => {
      flush(true);
      unmounted.current = true;
      stopTimer("autosave");
      stopTimer("retry");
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
    // A hidden page may be ended without another event: its draft is
    // brought up to date (a long chapter's may be a few seconds behind).
    const hidden = () => {
      if (document.visibilityState === "hidden") draftPacer.writeNow();
    };
    window.addEventListener("beforeunload", beforeUnload);
    window.addEventListener("pagehide", pageHide);
    document.addEventListener("visibilitychange", hidden);
    return () => {
      window.removeEventListener("beforeunload", beforeUnload);
      window.removeEventListener("pagehide", pageHide);
      document.removeEventListener("visibilitychange", hidden);
    };
  }, [flush, isDirty, draftPacer]);

  const onEditorChange = useCallback((chapterId: string, html: string) => {
    // An editor reporting after its chapter was switched away must not
    // overwrite the next chapter; its text was already flushed on switch.
    if (loadedRef.current !== chapterId) return;
    currentRef.current = { ...currentRef.current, text: html };
    setText(html);
    // The editor reports its last change while the page is going away.
    if (unmounted.current) flushRef.current(false);
  }, []);

  const onEditorReady = useCallback((instance: Editor | null) => {
    editorRef.current = instance;
    setEditor(instance);
  }, []);

  /** Makes a chapter and opens it; true when it was made. */
  const addChapter = useCallback(
    async (chapterTitle?: string): Promise<ChapterRow | null> => {
      if (!editableRef.current) return null;
      setCreating(true);
      setErrorMessage(null);
      try {
        const created = await createChapterRecord(chapterTitle);
        setChapters((list) => (list.some((chapter) => chapter.id === created.id) ? list : [...list, created]));
        openChapter(created);
        showStatus(t("ms.status.created"));
        return created;
      } catch (error) {
        setErrorMessage(messageOf(error, t("ms.error.create")));
        return null;
      } finally {
        setCreating(false);
      }
    },
    [createChapterRecord, openChapter, showStatus, setErrorMessage, t],
  );

  /**
   * Keeps the text of a chapter deleted elsewhere as a new chapter: its
   * draft moves to the new chapter before that chapter opens, so the
   * opening finds it and the autosave stores it.
   */
  const keepGoneChapter = useCallback(
    async (id: string) => {
      const gone = goneChapters.find((entry) => entry.id === id);
      if (!gone || !editableRef.current) return;
      setCreating(true);
      setErrorMessage(null);
      try {
        const created = await createChapterRecord(gone.title || undefined);
        writeDraft({ id: created.id, text: gone.text, title: gone.title || (created.title ?? "") });
        removeDraft(gone.id);
        setGoneChapters((list) => list.filter((entry) => entry.id !== id));
        setChapters((list) => (list.some((chapter) => chapter.id === created.id) ? list : [...list, created]));
        openChapter(created);
      } catch (error) {
        setErrorMessage(messageOf(error, t("ms.error.create")));
      } finally {
        setCreating(false);
      }
    },
    [createChapterRecord, goneChapters, openChapter, setErrorMessage, t],
  );

  const removeChapter = useCallback(
    async (id: string) => {
      if (id === activeId) {
        if (loadedRef.current === id) {
          // The author deletes the chapter: its pending text goes with it.
          loadedRef.current = null;
          stopTimer("autosave");
          stopTimer("retry");
        }
        openChapter(latest.current.chapters.find((chapter) => chapter.id !== id) ?? null);
      }
      try {
        await deleteChapterRecord(id);
        setChapters((list) => list.filter((chapter) => chapter.id !== id));
        showStatus(t("ms.status.deleted"));
      } catch (error) {
        setErrorMessage(messageOf(error, t("ms.error.delete")));
      }
    },
    [activeId, deleteChapterRecord, openChapter, showStatus, setErrorMessage, t],
  );

  const saving = savesRunning > 0 || creating;
  return {
    chapters,
    activeId,
    activeChapter: chapters.find((chapter) => chapter.id === activeId) ?? null,
    loadedId,
    opened,
    text,
    title,
    setTitle,
    editor,
    handleRef,
    editorRef,
    /** Whether `id` is the chapter whose text the page holds now. */
    isLoaded: (id: string | null) => id !== null && loadedRef.current === id,
    saveState: saving ? "saving" : status.errorMessage ? "error" : status.statusMessage ? "saved" : "idle",
    creating,
    holdStatus: status.hold,
    endStatus: status.end,
    flush,
    openChapter,
    addChapter,
    removeChapter,
    goneChapters,
    keepGoneChapter,
    onEditorChange,
    onEditorReady,
  } as const;
}

export type ChapterEditing = ReturnType<typeof useChapterEditing>;
