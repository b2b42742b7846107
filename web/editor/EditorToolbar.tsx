"use client";

import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import { memo } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { EDITOR_COMMANDS, type EditorCommand, type EditorCommandState } from "./commands";

export interface EditorToolbarProps {
  editor: Editor | null;
  onOpenImagePicker?: () => void;
  onImportFile?: () => void;
  onAddYoutube?: () => void;
  className?: string;
  variant?: string;
}

const BUTTON = "inline-flex h-8 w-8 items-center justify-center rounded-lg transition [&_svg]:h-4 [&_svg]:w-4";

/** The toolbar's commands in their groups, in registry order. */
const GROUPS: EditorCommand[][] = (() => {
  const groups = new Map<number, EditorCommand[]>();
  for (const command of EDITOR_COMMANDS) {
    if (command.toolbarGroup === undefined) continue;
    groups.set(command.toolbarGroup, [...(groups.get(command.toolbarGroup) ?? []), command]);
  }
  return [...groups.entries()].sort(([a], [b]) => a - b).map(([, commands]) => commands);
})();

function Divider() {
  return <span aria-hidden="true" className="mx-1 h-5 w-px bg-[var(--border-ui)]" />;
}

/**
 * The formatting bar; it shows nothing until there is an editor. It renders
 * again when its properties change or the editor's active marks do, not
 * with every render of the page around it.
 */
export const EditorToolbar = memo(function EditorToolbar(props: EditorToolbarProps) {
  if (!props.editor) return null;
  return <ToolbarBody {...props} editor={props.editor} />;
});

function ToolbarBody({ editor, onOpenImagePicker, onImportFile, onAddYoutube, className, variant = "default" }: EditorToolbarProps & { editor: Editor }) {
  const state: EditorCommandState = { editor, openImagePicker: onOpenImagePicker, importFile: onImportFile, addYoutube: onAddYoutube };
  // Re-render on selection and document changes so active states follow the cursor.
  const active = useEditorState({
    editor,
    selector: ({ editor: current }) => GROUPS.flat().map((command) => command.active?.({ editor: current }) ?? false),
  });
  const activeById = new Map(GROUPS.flat().map((command, index) => [command.id, active[index]]));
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
          {group
            .filter((command) => command.enabled(state))
            .map((command) => {
              const isActive = activeById.get(command.id) ?? false;
              return (
                <button
                  key={command.id}
                  type="button"
                  title={command.label}
                  aria-label={command.label}
                  aria-pressed={command.active ? isActive : undefined}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => command.run(state)}
                  className={cn(BUTTON, isActive ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}
                >
                  <command.icon />
                </button>
              );
            })}
        </span>
      ))}
    </div>
  );
}
