"use client";

import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import { Bold, Code, FileUp, Heading1, Heading2, Heading3, ImagePlus, Italic, List, ListOrdered, Quote, Redo2, Underline, Undo2, Video } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";

export interface EditorToolbarProps {
  editor: Editor | null;
  onOpenImagePicker?: () => void;
  onImportFile?: () => void;
  onAddYoutube?: () => void;
  className?: string;
  variant?: string;
}

interface ToolButton {
  title: string;
  icon: ReactNode;
  run: (editor: Editor) => void;
  active?: (editor: Editor) => boolean;
}

const GROUPS: ToolButton[][] = [
  [
    { title: "Undo", icon: <Undo2 />, run: (e) => e.chain().focus().undo().run() },
    { title: "Redo", icon: <Redo2 />, run: (e) => e.chain().focus().redo().run() },
  ],
  [
    { title: "Bold", icon: <Bold />, run: (e) => e.chain().focus().toggleBold().run(), active: (e) => e.isActive("bold") },
    { title: "Italic", icon: <Italic />, run: (e) => e.chain().focus().toggleItalic().run(), active: (e) => e.isActive("italic") },
    { title: "Underline", icon: <Underline />, run: (e) => e.chain().focus().toggleUnderline().run(), active: (e) => e.isActive("underline") },
  ],
  [
    { title: "H1", icon: <Heading1 />, run: (e) => e.chain().focus().toggleHeading({ level: 1 }).run(), active: (e) => e.isActive("heading", { level: 1 }) },
    { title: "H2", icon: <Heading2 />, run: (e) => e.chain().focus().toggleHeading({ level: 2 }).run(), active: (e) => e.isActive("heading", { level: 2 }) },
    { title: "H3", icon: <Heading3 />, run: (e) => e.chain().focus().toggleHeading({ level: 3 }).run(), active: (e) => e.isActive("heading", { level: 3 }) },
  ],
  [
    { title: "Bullets", icon: <List />, run: (e) => e.chain().focus().toggleBulletList().run(), active: (e) => e.isActive("bulletList") },
    { title: "Numbers", icon: <ListOrdered />, run: (e) => e.chain().focus().toggleOrderedList().run(), active: (e) => e.isActive("orderedList") },
  ],
  [
    { title: "Quote", icon: <Quote />, run: (e) => e.chain().focus().toggleBlockquote().run(), active: (e) => e.isActive("blockquote") },
    { title: "Code", icon: <Code />, run: (e) => e.chain().focus().toggleCodeBlock().run(), active: (e) => e.isActive("codeBlock") },
  ],
];

const BUTTON = "inline-flex h-8 w-8 items-center justify-center rounded-lg transition [&_svg]:h-4 [&_svg]:w-4";

function Divider() {
  return <span aria-hidden="true" className="mx-1 h-5 w-px bg-[var(--border-ui)]" />;
}

/** The formatting bar; it shows nothing until there is an editor. */
export function EditorToolbar(props: EditorToolbarProps) {
  if (!props.editor) return null;
  return <ToolbarBody {...props} editor={props.editor} />;
}

function ToolbarBody({ editor, onOpenImagePicker, onImportFile, onAddYoutube, className, variant = "default" }: EditorToolbarProps & { editor: Editor }) {
  // Re-render on selection and document changes so active states follow the cursor.
  const active = useEditorState({
    editor,
    selector: ({ editor: current }) => GROUPS.flat().map((button) => (button.active ? button.active(current) : false)),
  });
  let index = 0;
  return (
    <div
      role="toolbar"
      aria-label="Formatting"
      data-editor-toolbar=""
      className={cn(
        "flex flex-wrap items-center gap-0.5",
        variant === "default" && "rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)]/90 px-2 py-1 backdrop-blur",
        className,
      )}
    >
      {GROUPS.map((group, groupIndex) => (
        <span key={groupIndex} className="flex items-center gap-0.5">
          {groupIndex > 0 ? <Divider /> : null}
          {group.map((button) => {
            const isActive = active[index++];
            return (
              <button
                key={button.title}
                type="button"
                title={button.title}
                aria-label={button.title}
                aria-pressed={button.active ? isActive : undefined}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => button.run(editor)}
                className={cn(BUTTON, isActive ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}
              >
                {button.icon}
              </button>
            );
          })}
        </span>
      ))}
      <Divider />
      <button type="button" title="Insert image" aria-label="Insert image" onClick={() => onOpenImagePicker?.()} className={cn(BUTTON, "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}>
        <ImagePlus />
      </button>
      {onAddYoutube ? (
        <button type="button" title="Insert YouTube Video" aria-label="Insert YouTube Video" onClick={onAddYoutube} className={cn(BUTTON, "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}>
          <Video />
        </button>
      ) : null}
      {onImportFile ? (
        <button type="button" title="Import file" aria-label="Import file" onClick={onImportFile} className={cn(BUTTON, "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}>
          <FileUp />
        </button>
      ) : null}
    </div>
  );
}
