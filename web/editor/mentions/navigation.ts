import type { Editor } from "@tiptap/core";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { mentionEntryHref } from "./model";

// Editors register how to hand over a change still waiting in their change
// timer. Leaving the page in place unmounts the editor; reporting the change
// first lets the page keep it (its draft copy) before it goes away.
const pendingChangeFlushers = new WeakMap<Editor, () => void>();

export function registerPendingChangeFlush(editor: Editor, flush: () => void): () => void {
  pendingChangeFlushers.set(editor, flush);
  return () => {
    if (pendingChangeFlushers.get(editor) === flush) pendingChangeFlushers.delete(editor);
  };
}

export interface InPlaceNavigator {
  push(href: string): void;
}

/**
 * Opens a mentioned entry's page. In a browser that is a new tab without
 * opener and referrer. The desktop host shows a single window, where a new
 * browsing context would either be refused or leave the application, so
 * there the entry opens in place: through the app's router when one is
 * mounted, else by loading the address.
 */
export function openMentionEntry(type: unknown, id: unknown, options: { editor?: Editor | null; router?: InPlaceNavigator | null } = {}): boolean {
  const href = mentionEntryHref(type, id);
  if (!href) return false;
  if (!isDesktopHost()) {
    try {
      window.open(href, "_blank", "noopener,noreferrer");
    } catch {
      // A blocked pop-up is not something the page can do anything about.
    }
    return true;
  }
  if (options.editor) pendingChangeFlushers.get(options.editor)?.();
  if (options.router) options.router.push(href);
  else window.location.assign(href);
  return true;
}
