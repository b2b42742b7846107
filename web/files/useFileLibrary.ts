"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import type { FileRow } from "@/web/foundation/data";
import { downloadFile } from "./download";
import { DELETE_FALLBACK, DOWNLOAD_FALLBACK, bulkDeleteQuestion, deleteBatch, messageOf, uploadBatch } from "./file-model";

/** How long a status message stands. */
export const STATUS_MS = 3000;
/** How long the finished figure (100 %) stays before the upload ends, so that it is seen at all. */
const FINISHED_HOLD_MS = 250;

export interface FileLibraryOptions {
  upload: (file: File) => Promise<unknown>;
  remove: (fileId: string) => Promise<void>;
  /** Asks a yes-or-no question and waits for the answer. */
  confirm: (question: string) => Promise<boolean>;
}

/**
 * The library's operations and what the page shows of them: the uploading
 * flag and progress, the file being deleted, bulk deletion, the last error
 * and the last status message (gone after three seconds), and the selection.
 */
export function useFileLibrary({ upload, remove, confirm }: FileLibraryOptions) {
  const [uploading, setUploading] = useState(false);
  const [progress, setProgress] = useState(0);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  const [bulkDeleting, setBulkDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [status, setStatusText] = useState<string | null>(null);
  const [selected, setSelected] = useState<Set<string>>(() => new Set());
  const statusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => () => {
    if (statusTimer.current) clearTimeout(statusTimer.current);
  }, []);

  const setStatus = useCallback((text: string | null) => {
    if (statusTimer.current) clearTimeout(statusTimer.current);
    statusTimer.current = null;
    setStatusText(text);
    if (text !== null) statusTimer.current = setTimeout(() => setStatusText(null), STATUS_MS);
  }, []);

  /** Uploads a batch; resolves true when every file was stored. */
  const uploadFiles = useCallback(
    async (files: readonly File[]): Promise<boolean> => {
      if (files.length === 0) return false;
      let started = false;
      const outcome = await uploadBatch(files, upload, (percent) => {
        if (!started) {
          started = true;
          setUploading(true);
          setError(null);
          setStatus(null);
        }
        setProgress(percent);
      });
      if (outcome.kind === "done") await new Promise((resolve) => setTimeout(resolve, FINISHED_HOLD_MS));
      setUploading(false);
      setProgress(0);
      if (outcome.kind === "invalid" || outcome.kind === "failed") setError(outcome.error);
      if (outcome.kind === "done") setStatus(outcome.status);
      return outcome.kind === "done";
    },
    [upload, setStatus],
  );

  const deleteOne = useCallback(
    async (file: FileRow): Promise<boolean> => {
      setDeletingId(file.id);
      setError(null);
      setStatus(null);
      try {
        await remove(file.id);
        setStatus("File deleted.");
        setSelected((current) => {
          const next = new Set(current);
          next.delete(file.id);
          return next;
        });
        return true;
      } catch (thrown) {
        setError(messageOf(thrown, DELETE_FALLBACK));
        return false;
      } finally {
        setDeletingId(null);
      }
    },
    [remove, setStatus],
  );

  const download = useCallback(async (file: FileRow) => {
    try {
      await downloadFile(file);
    } catch (thrown) {
      setError(messageOf(thrown, DOWNLOAD_FALLBACK));
    }
  }, []);

  const downloadSelected = useCallback(
    async (files: readonly FileRow[]) => {
      for (const file of files) {
        if (!selected.has(file.id)) continue;
        await download(file);
      }
      setSelected(new Set());
    },
    [selected, download],
  );

  const deleteSelected = useCallback(async () => {
    const ids = [...selected];
    if (ids.length === 0) return;
    if (!(await confirm(bulkDeleteQuestion(ids.length)))) return;
    setBulkDeleting(true);
    setError(null);
    setStatus(null);
    const outcome = await deleteBatch(ids, remove);
    setBulkDeleting(false);
    if (outcome.ok) {
      setStatus(outcome.status);
      setSelected(new Set());
    } else {
      setError(outcome.error);
    }
  }, [selected, confirm, remove, setStatus]);

  return { uploading, progress, deletingId, bulkDeleting, error, status, selected, setSelected, uploadFiles, deleteOne, download, downloadSelected, deleteSelected };
}

export type FileLibrary = ReturnType<typeof useFileLibrary>;
