"use client";

import type { AnyExtension, Editor } from "@tiptap/core";
import { Placeholder } from "@tiptap/extensions";
import { EditorContent, useEditor } from "@tiptap/react";
import { forwardRef, lazy, Suspense, useCallback, useEffect, useImperativeHandle, useRef, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { EditorToolbar } from "./EditorToolbar";
import type { CollabClient, SharedDocument, SharedDocumentTarget } from "./collab";
import { buildContentExtensions, createDocumentSerializer, isVideoAddress, SlashCommand, videoSizeForWidth } from "./extensions";
import { createEditorMention, type MentionItem } from "./mentions";
import { registerPendingChangeFlush } from "./mentions/navigation";
import { useEditorServices } from "./services";
import { slashCommandMenuRender } from "./SlashCommandMenu";
import { YouTubeDialog } from "./YouTubeDialog";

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
  mentionItems?: MentionItem[];
  /** The record whose text is co-edited; co-editing is on when given. */
  collaborationId?: string;
  /** @default "chapters" */
  collaborationTable?: "chapters" | "world_elements";
  /**
   * The record's stored HTML, which seeds a record that has no shared state
   * yet. Must be the text as stored (the same for everyone who opens the
   * record), not one with addresses refreshed for this page.
   * @default `value` as it was when the editor was created
   */
  collaborationFallback?: string;
  /** Unsaved text of this person's (a kept draft) that enters a freshly seeded shared document as their edit. */
  collaborationDraft?: string | null;
  /** The local person shown to co-editors. */
  currentUser?: CollaborationUser;
}

export interface RichTextEditorHandle {
  insertImage: (src: string, storagePath?: string) => void;
  insertYoutube: (src: string) => void;
  focus: () => void;
  getEditor: () => Editor | null;
  getHTML: () => string;
}

/** Caret colour of a person who has none. */
export const DEFAULT_CARET_COLOR = "#007aff";

function isCollabClient(value: unknown): value is CollabClient {
  const candidate = value as Partial<CollabClient> | null;
  return !!candidate && typeof candidate.from === "function" && typeof candidate.channel === "function" && typeof candidate.removeChannel === "function";
}

const NO_MENTION_ITEMS: MentionItem[] = [];

/**
 * The "/" and "@" menus of one editor. Both read what may change (the page's
 * picker function, its mention entries) through the getters at the moment
 * they are used, so they are built once per editor and a new list of entries
 * never re-creates the editor.
 */
export function buildSuggestionMenus(getters: { openImagePicker: () => void; mentionItems: () => readonly MentionItem[] }): AnyExtension[] {
  return [
    createEditorMention(getters.mentionItems),
    SlashCommand.configure({ openImagePicker: getters.openImagePicker, render: slashCommandMenuRender }),
  ];
}

/** Waits for the backend client (through the editor services), builds the two suggestion menus and decides whether co-editing is on. */
export const RichTextEditor = forwardRef<RichTextEditorHandle, RichTextEditorProps>(function RichTextEditor(props, ref) {
  const pickerRef = useRef(props.onOpenImagePicker);
  pickerRef.current = props.onOpenImagePicker;
  const itemsRef = useRef(props.mentionItems ?? NO_MENTION_ITEMS);
  itemsRef.current = props.mentionItems ?? NO_MENTION_ITEMS;
  // The slash command "Image" reaches this editor's picker only; the window
  // event stays for callers outside the editor and reaches every editor.
  const [menus] = useState(() =>
    buildSuggestionMenus({ openImagePicker: () => pickerRef.current?.(), mentionItems: () => itemsRef.current }),
  );
  const { whenClientReady } = useEditorServices();
  // The backend client, once known; "none" when the application gave
  // something that is not one (an editor without a backend edits alone).
  const [client, setClient] = useState<CollabClient | "none" | null>(null);
  useEffect(() => {
    let alive = true;
    Promise.resolve()
      .then(() => whenClientReady())
      .then(
        (value) => alive && setClient(isCollabClient(value) ? value : "none"),
        () => undefined,
      );
    return () => {
      alive = false;
    };
  }, [whenClientReady]);

  // The text the record held when its editor was made seeds its shared
  // document; another record takes the text it arrives with.
  const fallbackRef = useRef({ id: props.collaborationId, text: props.collaborationFallback ?? props.value ?? "" });
  if (fallbackRef.current.id !== props.collaborationId) fallbackRef.current = { id: props.collaborationId, text: props.collaborationFallback ?? props.value ?? "" };
  const coEditing = Boolean(props.collaborationId) && client !== "none";
  // Fetched while the backend client is still being made.
  if (props.collaborationId) void loadSharedEditor().catch(() => undefined);
  if (coEditing && !client) return <ConnectingCanvas variant={props.variant} minHeight={props.minHeight} />;
  const sharedClient = coEditing && typeof client === "object" ? client : null;
  const key = coEditing ? `${props.collaborationId}:${props.currentUser?.id ?? "anon"}:${Boolean(sharedClient)}` : "local";
  const collaboration =
    sharedClient && props.collaborationId
      ? {
          client: sharedClient,
          table: props.collaborationTable ?? "chapters",
          id: props.collaborationId,
          fallback: props.collaborationFallback ?? fallbackRef.current.text,
          draft: props.collaborationDraft ?? null,
          canWrite: !props.readOnly,
          shown: props.value,
        }
      : undefined;
  return <RichTextEditorInner key={key} ref={ref} {...props} menuExtensions={menus} collaboration={collaboration} />;
});

/** Shown while a co-edited editor waits for the backend client or for its record's shared text. */
export function ConnectingCanvas({ variant, minHeight }: { variant?: RichTextEditorProps["variant"]; minHeight?: string }) {
  return (
    <div
      className={cn(
        "flex items-center justify-center gap-2 text-sm text-[var(--text-tertiary)]",
        variant !== "manuscript" && "rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-sm",
      )}
      style={{ minHeight: minHeight ?? "200px" }}
      data-connecting-canvas=""
    >
      <span className="h-3 w-3 animate-spin rounded-full border-2 border-current border-t-transparent" />
      Connecting creative canvas...
    </div>
  );
}

const SURFACE_TEXT = {
  default: "text-[0.875rem] leading-[1.625] md:text-[1rem]",
  // Blocks outside the viewport skip layout and paint: a chapter runs to
  // hundreds of thousands of words, and without this the browser lays out
  // and paints the whole chapter again for each keystroke. Each block keeps
  // its last measured height, so the scroll height stays stable.
  manuscript:
    "text-[1rem] leading-[1.625] md:text-[1.125rem] md:leading-[2] [&_p]:mb-3 [&_p]:leading-[1.5rem] md:[&_p]:mb-4 md:[&_p]:leading-[2rem] [&_.ProseMirror>*]:[content-visibility:auto] [&_.ProseMirror>*]:[contain-intrinsic-size:auto_6rem]",
};

// Co-editors' carets: a thin line in the person's colour with their name
// on a small tag above it.
const CARET_STYLE =
  "[&_.collaboration-carets__caret]:relative [&_.collaboration-carets__caret]:-mx-px [&_.collaboration-carets__caret]:border-x [&_.collaboration-carets__caret]:border-solid [&_.collaboration-carets__caret]:pointer-events-none [&_.collaboration-carets__label]:absolute [&_.collaboration-carets__label]:-top-[1.3em] [&_.collaboration-carets__label]:-left-px [&_.collaboration-carets__label]:whitespace-nowrap [&_.collaboration-carets__label]:rounded [&_.collaboration-carets__label]:px-1 [&_.collaboration-carets__label]:py-px [&_.collaboration-carets__label]:text-[0.7rem] [&_.collaboration-carets__label]:font-semibold [&_.collaboration-carets__label]:leading-normal [&_.collaboration-carets__label]:text-white [&_.collaboration-carets__label]:select-none";

export interface RichTextEditorInnerProps extends RichTextEditorProps {
  /** The suggestion menus built by `RichTextEditor`; without them the editor has neither menu. */
  menuExtensions?: AnyExtension[];
  /** The record to co-edit and the backend client to do it with; the editor edits alone without it. */
  collaboration?: SharedDocumentTarget;
}

/** How a co-edited editor shows this person to the others. */
export interface CaretUser {
  name: string;
  color: string;
  avatarUrl: string | null;
}

// Co-editing (the shared document, its provider, the document binding and
// the carets) is a module of its own, loaded only when an editor co-edits:
// the story bible's fields and other editors that edit alone never load it.
type SharedEditorModule = typeof import("./SharedEditor");
let sharedEditorModule: Promise<SharedEditorModule> | null = null;
function loadSharedEditor(): Promise<SharedEditorModule> {
  sharedEditorModule ??= import("./SharedEditor").catch((error: unknown) => {
    // A failed download may be tried again by the next editor.
    sharedEditorModule = null;
    throw error;
  });
  return sharedEditorModule;
}
const LazySharedEditor = lazy(() => loadSharedEditor().then((module) => ({ default: module.SharedEditor })));

/**
 * Owns the editor instance and, when co-editing, the record's shared
 * document and its provider (made anew for every record and person, and
 * destroyed with this component).
 */
export const RichTextEditorInner = forwardRef<RichTextEditorHandle, RichTextEditorInnerProps>(function RichTextEditorInner(props, ref) {
  if (!props.collaboration) return <EditorBody ref={ref} {...props} />;
  return (
    <Suspense fallback={<ConnectingCanvas variant={props.variant} minHeight={props.minHeight} />}>
      <LazySharedEditor ref={ref} {...props} collaboration={props.collaboration} />
    </Suspense>
  );
});

export interface EditorBodyProps extends RichTextEditorInnerProps {
  /** The record's shared document, when co-editing. */
  shared?: SharedDocument;
  /** The extensions that bind the editor to `shared` and show the others' carets (made by the co-editing module). */
  sharedExtensions?: (shared: SharedDocument, user: CaretUser) => AnyExtension[];
}

/** The editor instance, the change timer, the toolbar and the video dialog. */
export const EditorBody = forwardRef<RichTextEditorHandle, EditorBodyProps>(function EditorBody(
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
    menuExtensions,
    shared,
    sharedExtensions,
    currentUser,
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
  // The editor's HTML, written again only for the blocks changed since the
  // last time (the same text as `getHTML()`): every change report of a long
  // chapter would otherwise serialise all of it, a long task that the next
  // keystroke waits behind.
  const [serialize] = useState(createDocumentSerializer);
  const htmlOf = useCallback((instance: Editor) => serialize(instance.state.doc, instance.schema), [serialize]);

  // The person as the others see them; read when the editor is made.
  const user: CaretUser = {
    name: currentUser?.name || "Anonymous",
    color: currentUser?.color || DEFAULT_CARET_COLOR,
    avatarUrl: currentUser?.avatarUrl ?? null,
  };
  // What the instance is made from, kept for its whole life: options that
  // differ from the instance's make the framework apply them again on every
  // render (a full view update of the whole document), and a new text
  // arrives through the effect below, never as new initial content.
  const [extensions] = useState(() => [
    ...buildContentExtensions(
      menuExtensions?.find((extension) => extension.name === "mention"),
      Boolean(shared),
    ),
    ...(menuExtensions ?? []).filter((extension) => extension.name !== "mention"),
    Placeholder.configure({ placeholder }),
    ...(shared && sharedExtensions ? sharedExtensions(shared, user) : []),
  ]);
  const [initialContent] = useState(() => value ?? "");
  const editor = useEditor({
    immediatelyRender: false,
    editable: !readOnly,
    // A co-edited editor has no content of its own: its text is the shared document's.
    ...(shared ? {} : { content: initialContent }),
    extensions,
    onUpdate: ({ editor: current, transaction }) => {
      if (transaction.getMeta("tovik:external")) return;
      pendingRef.current = current;
      if (timerRef.current) clearTimeout(timerRef.current);
      timerRef.current = setTimeout(() => {
        timerRef.current = null;
        pendingRef.current = null;
        onChangeRef.current?.(htmlOf(current));
      }, CHANGE_DELAY_MS);
    },
  });

  // Reports a change still waiting in the timer at once.
  const flushPendingChange = useCallback(() => {
    if (!timerRef.current) return;
    clearTimeout(timerRef.current);
    timerRef.current = null;
    const pending = pendingRef.current;
    pendingRef.current = null;
    if (pending && !pending.isDestroyed) onChangeRef.current?.(htmlOf(pending));
  }, [htmlOf]);

  // Hand the instance out, and on unmount report a change still waiting in
  // the timer so that the last keystrokes before a switch are never dropped.
  useEffect(() => {
    if (!editor) return;
    onReadyRef.current?.(editor);
    const unregister = registerPendingChangeFlush(editor, flushPendingChange);
    return () => {
      unregister();
      flushPendingChange();
      onReadyRef.current?.(null);
    };
  }, [editor, flushPendingChange]);

  useEffect(() => {
    if (editor && !editor.isDestroyed) editor.setEditable(!readOnly, false);
  }, [editor, readOnly]);

  // Outside values replace the document only while the author is not in it,
  // and never on a read-only editor, which keeps its first content. A
  // co-edited document is never replaced: its text is the shared one.
  useEffect(() => {
    if (shared || !editor || editor.isDestroyed || !editor.isEditable || value === undefined) return;
    if (editor.isFocused || value === htmlOf(editor)) return;
    editor.chain().setMeta("tovik:external", true).setContent(value, { emitUpdate: false }).run();
  }, [shared, editor, value, htmlOf]);

  // Name and colour changes reach the others without making a new editor.
  const userKey = `${user.name}\u0000${user.color}\u0000${user.avatarUrl ?? ""}`;
  useEffect(() => {
    if (!shared || shared.provider.isDestroyed) return;
    const [name, color, avatarUrl] = userKey.split("\u0000");
    shared.provider.awareness.setLocalStateField("user", { name, color, avatarUrl: avatarUrl || null });
  }, [shared, userKey]);

  useEffect(() => {
    const open = () => pickerRef.current?.();
    window.addEventListener(OPEN_IMAGE_PICKER_EVENT, open);
    return () => window.removeEventListener(OPEN_IMAGE_PICKER_EVENT, open);
  }, []);

  const [videoDialogOpen, setVideoDialogOpen] = useState(false);
  const closeVideoDialog = useCallback(() => setVideoDialogOpen(false), []);
  // Sized to the editing area as it is now, never below 320 × 180.
  const insertVideoFromDialog = (url: string): boolean => {
    if (!isVideoAddress(url)) return false;
    if (!editor || editor.isDestroyed) return true;
    let width: number | null = null;
    try {
      width = editor.view.dom.clientWidth;
    } catch {
      width = null;
    }
    editor.chain().focus().setYoutubeVideo({ src: url, ...videoSizeForWidth(width) }).run();
    return true;
  };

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
      getHTML: () => (editor && !editor.isDestroyed ? htmlOf(editor) : ""),
    }),
    [editor, htmlOf],
  );

  const manuscript = variant === "manuscript";
  return (
    <div className={cn("flex w-full flex-col gap-2", className)} data-rich-text-editor="" data-variant={variant}>
      {showToolbar && !readOnly ? (
        <EditorToolbar editor={editor} onOpenImagePicker={() => pickerRef.current?.()} onAddYoutube={() => setVideoDialogOpen(true)} />
      ) : null}
      <YouTubeDialog isOpen={videoDialogOpen} onClose={closeVideoDialog} onSubmit={insertVideoFromDialog} />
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
            shared && CARET_STYLE,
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
