"use client";

import type { Editor } from "@tiptap/core";
import { Placeholder } from "@tiptap/extensions";
import { EditorContent, useEditor } from "@tiptap/react";
import { forwardRef, useEffect, useImperativeHandle, useRef, useState } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { cn } from "@/web/foundation/ui/cn";
import { EditorToolbar } from "./EditorToolbar";
import { contentExtensions } from "./extensions";

/** The window event that asks every mounted editor to open its image picker. */
export const OPEN_IMAGE_PICKER_EVENT = "tovik:open-image-picker";

/** Quiet time after the last document change before `onChange` is told. */
export const CHANGE_DELAY_MS = 350;

export interface CollaborationUser {
  id: string;
  name?: string;
  color?: string;
  avatarUrl?: string | null;
}

export interface RichTextEditorProps {
  value?: string;
  onChange?: (html: string) => void;
  placeholder?: string;
  readOnly?: boolean;
  className?: string;
  contentClassName?: string;
  minHeight?: string;
  showToolbar?: boolean;
  onOpenImagePicker?: () => void;
  variant?: "default" | "manuscript";
  onEditorReady?: (editor: Editor | null) => void;
  collaborationId?: string;
  collaborationTable?: "chapters" | "world_elements";
  currentUser?: CollaborationUser;
}

export interface RichTextEditorHandle {
  insertImage: (src: string, storagePath?: string) => void;
  insertYoutube: (src: string) => void;
  focus: () => void;
  getEditor: () => Editor | null;
  getHTML: () => string;
}

/**
 * The co-editing document provider is not wired yet. Until it is, an editor
 * given a record to co-edit edits the record's stored HTML on its own, which
 * keeps every page usable; the switch below is where the shared document
 * and its provider take over.
 */
const CO_EDITING_AVAILABLE = false;

/** Obtains the backend client and decides whether co-editing is on. */
export const RichTextEditor = forwardRef<RichTextEditorHandle, RichTextEditorProps>(function RichTextEditor(props, ref) {
  const [clientReady, setClientReady] = useState(false);
  useEffect(() => {
    let alive = true;
    Promise.resolve()
      .then(() => getSupabase())
      .then(
        () => alive && setClientReady(true),
        () => undefined,
      );
    return () => {
      alive = false;
    };
  }, []);

  const coEditing = CO_EDITING_AVAILABLE && Boolean(props.collaborationId);
  if (coEditing && !clientReady) {
    return (
      <div
        className={cn(
          "flex items-center justify-center gap-2 text-sm text-[var(--text-tertiary)]",
          props.variant !== "manuscript" && "rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-sm",
        )}
        style={{ minHeight: props.minHeight ?? "200px" }}
      >
        <span className="h-3 w-3 animate-spin rounded-full border-2 border-current border-t-transparent" />
        Connecting creative canvas...
      </div>
    );
  }
  const key = coEditing ? `${props.collaborationId}:${props.currentUser?.id ?? "anon"}:${clientReady}` : "local";
  return <RichTextEditorInner key={key} ref={ref} {...props} />;
});

const SURFACE_TEXT = {
  default: "text-[0.875rem] leading-[1.625] md:text-[1rem]",
  manuscript:
    "text-[1rem] leading-[1.625] md:text-[1.125rem] md:leading-[2] [&_p]:mb-3 [&_p]:leading-[1.5rem] md:[&_p]:mb-4 md:[&_p]:leading-[2rem]",
};

/** Owns the editor instance, the change timer and the toolbar. */
export const RichTextEditorInner = forwardRef<RichTextEditorHandle, RichTextEditorProps>(function RichTextEditorInner(
  {
    value,
    onChange,
    placeholder = "Start writing...",
    readOnly = false,
    className,
    contentClassName,
    minHeight,
    showToolbar = true,
    onOpenImagePicker,
    variant = "default",
    onEditorReady,
  },
  ref,
) {
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const onReadyRef = useRef(onEditorReady);
  onReadyRef.current = onEditorReady;
  const pickerRef = useRef(onOpenImagePicker);
  pickerRef.current = onOpenImagePicker;
  const timerRef = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pendingRef = useRef<Editor | null>(null);

  const editor = useEditor({
    immediatelyRender: false,
    editable: !readOnly,
    content: value ?? "",
    extensions: [...contentExtensions, Placeholder.configure({ placeholder })],
    onUpdate: ({ editor: current, transaction }) => {
      if (transaction.getMeta("tovik:external")) return;
      pendingRef.current = current;
      if (timerRef.current) clearTimeout(timerRef.current);
      timerRef.current = setTimeout(() => {
        timerRef.current = null;
        pendingRef.current = null;
        onChangeRef.current?.(current.getHTML());
      }, CHANGE_DELAY_MS);
    },
  });

  // Hand the instance out, and on unmount report a change still waiting in
  // the timer so that the last keystrokes before a switch are never dropped.
  useEffect(() => {
    if (!editor) return;
    onReadyRef.current?.(editor);
    return () => {
      if (timerRef.current) {
        clearTimeout(timerRef.current);
        timerRef.current = null;
        const pending = pendingRef.current;
        pendingRef.current = null;
        if (pending && !pending.isDestroyed) onChangeRef.current?.(pending.getHTML());
      }
      onReadyRef.current?.(null);
    };
  }, [editor]);

  useEffect(() => {
    if (editor && !editor.isDestroyed) editor.setEditable(!readOnly, false);
  }, [editor, readOnly]);

  // Outside values replace the document only while the author is not in it,
  // and never on a read-only editor, which keeps its first content.
  useEffect(() => {
    if (!editor || editor.isDestroyed || !editor.isEditable || value === undefined) return;
    if (editor.isFocused || value === editor.getHTML()) return;
    editor.chain().setMeta("tovik:external", true).setContent(value, { emitUpdate: false }).run();
  }, [editor, value]);

  useEffect(() => {
    const open = () => pickerRef.current?.();
    window.addEventListener(OPEN_IMAGE_PICKER_EVENT, open);
    return () => window.removeEventListener(OPEN_IMAGE_PICKER_EVENT, open);
  }, []);

  useImperativeHandle(
    ref,
    () => ({
      insertImage: (src, storagePath) => {
        if (!editor || !src) return;
        editor.chain().focus().setImage({ src, ...(storagePath ? { storagePath } : {}) } as { src: string }).run();
      },
      insertYoutube: (src) => {
        if (!editor || !src) return;
        editor.commands.setYoutubeVideo({ src, width: 640, height: 480 });
      },
      focus: () => editor?.commands.focus(),
      getEditor: () => editor ?? null,
      getHTML: () => (editor && !editor.isDestroyed ? editor.getHTML() : ""),
    }),
    [editor],
  );

  const manuscript = variant === "manuscript";
  return (
    <div className={cn("flex w-full flex-col gap-2", className)} data-rich-text-editor="" data-variant={variant}>
      {showToolbar && !readOnly ? <EditorToolbar editor={editor} onOpenImagePicker={() => pickerRef.current?.()} /> : null}
      <div
        className={cn(
          "w-full",
          !manuscript && !readOnly && "rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-4 py-3 shadow-sm",
          !manuscript && readOnly && "rounded-xl bg-transparent px-4 py-3",
          contentClassName,
        )}
        style={minHeight ? { minHeight } : undefined}
      >
        <EditorContent
          editor={editor}
          className={cn(
            "tovik-rich-text text-[var(--text-primary)] [&_.ProseMirror]:outline-none [&_.ProseMirror]:min-h-[inherit] [&_p.is-editor-empty:first-child::before]:pointer-events-none [&_p.is-editor-empty:first-child::before]:float-left [&_p.is-editor-empty:first-child::before]:h-0 [&_p.is-editor-empty:first-child::before]:text-[var(--text-tertiary)] [&_p.is-editor-empty:first-child::before]:content-[attr(data-placeholder)] [&_h1]:text-[1.75em] [&_h1]:font-bold [&_h2]:text-[1.4em] [&_h2]:font-bold [&_h3]:text-[1.2em] [&_h3]:font-semibold [&_ul]:list-disc [&_ul]:pl-6 [&_ol]:list-decimal [&_ol]:pl-6 [&_blockquote]:border-l-4 [&_blockquote]:border-[var(--border-ui)] [&_blockquote]:pl-4 [&_blockquote]:italic [&_pre]:rounded-lg [&_pre]:bg-[var(--surface-container)] [&_pre]:p-3 [&_a]:text-[var(--primary)] [&_a]:underline [&_img]:max-w-full",
            SURFACE_TEXT[manuscript ? "manuscript" : "default"],
            contentClassName,
          )}
          style={minHeight ? { minHeight } : undefined}
        />
      </div>
    </div>
  );
});

/** What pages use: forwards its properties and handle to `RichTextEditor`. */
export const LazyRichTextEditor = forwardRef<RichTextEditorHandle, RichTextEditorProps>(function LazyRichTextEditor(props, ref) {
  return <RichTextEditor ref={ref} {...props} />;
});
