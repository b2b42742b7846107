"use client";

import { NodeViewWrapper, type NodeViewProps } from "@tiptap/react";
import { AppRouterContext } from "next/dist/shared/lib/app-router-context.shared-runtime";
import { useContext } from "react";
import { cn } from "@/web/foundation/ui/cn";
import { MENTION_FOLDER_STYLES, MENTION_KIND_STYLES, isMentionKind, mentionFolderCategory } from "./model";
import { openMentionEntry } from "./navigation";

/**
 * How a mention is drawn inside the editor: a focusable pill coloured by its
 * folder category with a dot in its kind's colour. It reads only the node's
 * attributes; clicking it, or Enter or Space on it, opens the entry's page,
 * also in a read-only editor.
 */
export function MentionChip({ node, editor }: NodeViewProps) {
  // Only mounted inside the app's router; the editor also runs without one.
  const router = useContext(AppRouterContext);
  const attrs = node.attrs as { id?: string | null; label?: string | null; type?: string | null; folderCategory?: string | null };
  const folder = MENTION_FOLDER_STYLES[mentionFolderCategory(attrs.folderCategory)];
  const dot = isMentionKind(attrs.type) ? MENTION_KIND_STYLES[attrs.type].dotClass : "bg-[var(--primary)]";
  const label = attrs.label ?? attrs.id ?? "";
  const open = () => openMentionEntry(attrs.type, attrs.id, { editor, router });

  return (
    <NodeViewWrapper as="span" className="mention-chip inline" data-mention-chip="" data-id={attrs.id ?? undefined}>
      <button
        type="button"
        title={label}
        onClick={(event) => {
          event.preventDefault();
          open();
        }}
        className={cn(
          "mx-0.5 inline-flex max-w-full items-center gap-1.5 rounded-full border px-2 py-px align-baseline text-[0.9em] font-medium leading-normal focus:outline-none focus-visible:ring-2 focus-visible:ring-[var(--primary)]",
          folder.chipClass,
        )}
      >
        <span aria-hidden="true" className={cn("h-1.5 w-1.5 shrink-0 rounded-full", dot)} />
        <span className="max-w-[180px] truncate">{label}</span>
      </button>
    </NodeViewWrapper>
  );
}
