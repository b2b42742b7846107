"use client";

import { type ReactNode, Suspense, useEffect, useMemo, useRef, useState } from "react";
import { EditorServicesProvider, loadedRichTextEditor, loadRichTextEditor, type MentionItem, type RichTextEditorHandle } from "@/web/editor";
import { plainText } from "@/web/entry-kit";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { createCharacterImageSignedUrl, type WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { MediaPickerDialog, toMentionItem } from "@/web/manuscript";

/** What the editors of the story-bible pages get from the application. */
export const BIBLE_EDITOR_SERVICES = { whenClientReady: getSupabase, signImageUrl: createCharacterImageSignedUrl };

// The editor's modules load apart from the page (see `loadRichTextEditor`;
// the workspace shell starts loading them early for the pages that open an
// entry at once); until they are there each field shows its text.
type EditorModule = Awaited<ReturnType<typeof loadRichTextEditor>>;

/** Whether the editor's modules are there: a view that mounts its editors one at a time starts once they are. */
export function useBibleEditorLoaded(): boolean {
  return useEditorModule() !== null;
}

/** The editor's modules once loaded; null until then (and after a failed download, until the field mounts again). */
function useEditorModule(): EditorModule | null {
  const [loaded, setLoaded] = useState<EditorModule | null>(loadedRichTextEditor);
  useEffect(() => {
    if (loaded) return;
    let alive = true;
    loadRichTextEditor().then(
      (module) => {
        if (alive) setLoaded(module);
      },
      (error: unknown) => console.error("Failed to load the editor", error),
    );
    return () => {
      alive = false;
    };
  }, [loaded]);
  return loaded;
}

/** A page whose entries hold rich text: the address is read on the client, the editors get the services above. */
export function BiblePage({ children }: { children: ReactNode }) {
  return (
    <Suspense fallback={null}>
      <EditorServicesProvider services={BIBLE_EDITOR_SERVICES}>{children}</EditorServicesProvider>
    </Suspense>
  );
}

const MENTION_KINDS = new Set(["character", "location", "item", "lore"]);

/** The "@" entries of an entry's editors: the workspace's characters, locations, items and lore. */
export function useBibleMentionItems(elements: readonly WorldElement[], projectId: string | null | undefined): MentionItem[] {
  const { t } = useLanguage();
  const current = t("common.current_project");
  const shared = t("common.shared_projects");
  return useMemo(
    () =>
      elements
        .filter((element) => MENTION_KINDS.has(element.type))
        .map((element) => toMentionItem(element, { currentProjectId: projectId, currentFolderLabel: current, sharedFolderLabel: shared })),
    [elements, projectId, current, shared],
  );
}

export interface BibleRichTextProps {
  value: string;
  onChange: (html: string) => void;
  readOnly: boolean;
  placeholder: string;
  minHeight: string;
  mentionItems: MentionItem[];
}

/**
 * One rich-text field of a story-bible entry: the shared editor with a
 * borderless surface, its "@" entries, and pictures chosen from the
 * project's library inserted at the cursor.
 */
export function BibleRichText({ value, onChange, readOnly, placeholder, minHeight, mentionItems }: BibleRichTextProps) {
  const handle = useRef<RichTextEditorHandle>(null);
  const [picking, setPicking] = useState(false);
  const insert = async (path: string) => {
    try {
      const address = await createCharacterImageSignedUrl(path);
      if (address) handle.current?.insertImage(address, path);
    } catch (error) {
      console.error("Failed to insert image", error);
    }
  };
  const editor = useEditorModule();
  if (!editor) return <StoredTextPreview html={value} placeholder={placeholder} minHeight={minHeight} />;
  const { RichTextEditor } = editor;
  return (
    <>
      <RichTextEditor
        ref={handle}
        value={value}
        onChange={onChange}
        readOnly={readOnly}
        placeholder={placeholder}
        minHeight={minHeight}
        mentionItems={mentionItems}
        onOpenImagePicker={readOnly ? undefined : () => setPicking(true)}
        contentClassName="p-0 text-[0.9rem] leading-[1.6] text-[var(--text-primary)] border-0"
      />
      {picking ? (
        <MediaPickerDialog
          isOpen
          onClose={() => setPicking(false)}
          onSelect={(path) => {
            setPicking(false);
            void insert(path);
          }}
        />
      ) : null}
    </>
  );
}

/**
 * A rich-text field before its editor is there: its text, or its
 * placeholder, in the editor's place and at its height. It takes no
 * typing, so nothing typed can be lost before the editor arrives.
 */
export function StoredTextPreview({ html, placeholder, minHeight }: { html: string; placeholder: string; minHeight: string }) {
  const text = plainText(html);
  return (
    <div data-field-preview="" style={{ minHeight }} className="whitespace-pre-wrap text-[0.9rem] leading-[1.6] text-[var(--text-primary)]">
      {text || <span className="text-[var(--text-tertiary)]">{placeholder}</span>}
    </div>
  );
}
