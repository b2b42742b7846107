// The rich-text editor and the manuscript page.
export { LazyRichTextEditor, RichTextEditor, RichTextEditorInner, OPEN_IMAGE_PICKER_EVENT, CHANGE_DELAY_MS } from "./RichTextEditor";
export type { RichTextEditorProps, RichTextEditorHandle, CollaborationUser } from "./RichTextEditor";
export { EditorToolbar, type EditorToolbarProps } from "./EditorToolbar";
export { contentExtensions, isSafeLinkHref } from "./extensions";
export { ManuscriptPage } from "./ManuscriptPage";
