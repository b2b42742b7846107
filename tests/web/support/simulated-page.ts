// A simulated document for tests that run a real editor under Node. TipTap
// and ProseMirror read the page through globals, so these are installed
// before either library is imported.
import type { Window } from "happy-dom";

const PAGE_GLOBALS = ["navigator", "Node", "HTMLElement", "Element", "DOMParser", "getComputedStyle", "MutationObserver", "requestAnimationFrame", "cancelAnimationFrame"];

export function installPageGlobals(page: Window): void {
  const globals = globalThis as Record<string, unknown>;
  globals.window = page;
  globals.document = page.document;
  for (const name of PAGE_GLOBALS) globals[name] = (page as unknown as Record<string, unknown>)[name];
}

/** A new element in the page's body for an editor to mount on. */
export function editorMount(page: Window): HTMLElement {
  const element = page.document.createElement("div");
  page.document.body.append(element);
  return element as unknown as HTMLElement;
}
