// The editor's modules (TipTap, ProseMirror, the co-editing document) are
// the largest part of a page that shows rich text. A page that can show its
// fields' text first and the editors a moment later loads them through this
// function, so that they stay out of the scripts the page needs to appear.
// The dynamic import names the editor's own module, not this library's
// index, so that nothing else of the library comes with it.

type EditorModule = typeof import("./RichTextEditor");

let loading: Promise<EditorModule> | null = null;
let loaded: EditorModule | null = null;

/** Loads the editor's modules once; later calls share the same promise. */
export function loadRichTextEditor(): Promise<EditorModule> {
  loading ??= import("./RichTextEditor").then(
    (module) => {
      loaded = module;
      return module;
    },
    (error: unknown) => {
      // A failed download (the network dropped) may be tried again later.
      loading = null;
      throw error;
    },
  );
  return loading;
}

/** The editor's modules when they have already loaded, else null (without starting a load). */
export function loadedRichTextEditor(): EditorModule | null {
  return loaded;
}
