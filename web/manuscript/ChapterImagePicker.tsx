"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import type { RichTextEditorHandle } from "@/web/editor";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";
import { MediaPickerDialog } from "./media/MediaPickerDialog";

/**
 * Image insertion into the open chapter. The picker is opened for one
 * chapter, the one whose editor (or toolbar) asked, and the chosen picture
 * goes into that chapter only: an editor of a chapter already switched away
 * cannot open it, and a chapter switch while it is open closes it.
 */
export function useChapterImagePicker(activeId: string | null, canOpen: (chapterId: string) => boolean) {
  const [pickerFor, setPickerFor] = useState<string | null>(null);
  // Read when asked, so that \`open\` stays the same function across renders.
  const canOpenRef = useRef(canOpen);
  canOpenRef.current = canOpen;
  const open = useCallback((chapterId: string | null) => {
    if (chapterId && canOpenRef.current(chapterId)) setPickerFor(chapterId);
  }, []);
  useEffect(() => {
    if (pickerFor !== null && pickerFor !== activeId) setPickerFor(null);
  }, [pickerFor, activeId]);
  return { pickerFor, open, close: useCallback(() => setPickerFor(null), []) };
}

export interface ChapterImagePickerProps {
  pickerFor: string | null;
  onClose: () => void;
  /** Whether the chapter still holds its editor when the signed address arrives. */
  stillOpen: (chapterId: string) => boolean;
  handle: () => RichTextEditorHandle | null;
}

export function ChapterImagePicker({ pickerFor, onClose, stillOpen, handle }: ChapterImagePickerProps) {
  const insert = async (chapterId: string, path: string) => {
    try {
      const address = await createCharacterImageSignedUrl(path);
      if (!address || !stillOpen(chapterId)) return;
      handle()?.insertImage(address, path);
    } catch (error) {
      console.error("Failed to insert image", error);
    }
  };
  return (
    <MediaPickerDialog
      isOpen={pickerFor !== null}
      onClose={onClose}
      onSelect={(path) => {
        if (pickerFor) void insert(pickerFor, path);
      }}
    />
  );
}
