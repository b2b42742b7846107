// The editor's modules (TipTap, ProseMirror, the co-editing document) are
// the largest part of a page that shows rich text. A page that can show its
// fields' text first and the editors a moment later loads them through this
// function, so that they stay out of the scripts the page needs to appear.
// The dynamic import names the editor's own module, not this library's
// index, so that nothing else of the library comes with it.

/** Loads the editor's modules once; later calls share the same promise. */
let loading: Promise<typeof import("./RichTextEditor")> | null = null;

export function loadRichTextEditor(): Promise<typeof import("./RichTextEditor")> {
  loading ??= import("./RichTextEditor").catch((error: unknown) => {
    // A failed download (the network dropped) may be tried again later.
    loading = null;
    throw error;
  });
  return loading;
}
