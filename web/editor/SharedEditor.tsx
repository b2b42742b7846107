"use client";

// The co-edited editor: the record's shared document and provider, and the
// extensions that bind the editor to it and show the others' carets. Loaded
// by `RichTextEditorInner` only for an editor that co-edits.
import type { AnyExtension } from "@tiptap/core";
import Collaboration from "@tiptap/extension-collaboration";
import CollaborationCaret from "@tiptap/extension-collaboration-caret";
import { forwardRef } from "react";
import { ChangedBlockSync } from "./collab/block-sync";
import { othersCaretAwareness } from "./collab/caret-awareness";
import { SHARED_FIELD, useSharedDocument, type SharedDocument, type SharedDocumentTarget } from "./collab";
import { ConnectingCanvas, EditorBody, type CaretUser, type RichTextEditorHandle, type RichTextEditorInnerProps } from "./RichTextEditor";

function collaborationExtensions(shared: SharedDocument, user: CaretUser): AnyExtension[] {
  return [
    Collaboration.configure({ document: shared.doc, field: SHARED_FIELD }),
    ChangedBlockSync,
    CollaborationCaret.configure({ provider: { awareness: othersCaretAwareness(shared.provider.awareness) }, user }),
  ];
}

export const SharedEditor = forwardRef<RichTextEditorHandle, RichTextEditorInnerProps & { collaboration: SharedDocumentTarget }>(function SharedEditor(props, ref) {
  const shared = useSharedDocument(props.collaboration);
  if (!shared) return <ConnectingCanvas variant={props.variant} minHeight={props.minHeight} />;
  return <EditorBody ref={ref} {...props} shared={shared} sharedExtensions={collaborationExtensions} />;
});
