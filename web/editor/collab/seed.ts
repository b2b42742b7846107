import { createDocument } from "@tiptap/core";
import type { Node as ProseMirrorNode, Schema } from "@tiptap/pm/model";
import { prosemirrorToYXmlFragment, updateYFragment } from "@tiptap/y-tiptap";
import * as Y from "yjs";
import { seedClientId } from "./bytes";

/** The shared fragment that holds the rich text. */
export const SHARED_FIELD = "default";

/**
 * The first state of a record's shared document, built from its stored HTML
 * in a scratch document whose client id is derived from that HTML. Everyone
 * who seeds the same record from the same stored text makes the same bytes,
 * so seeds made at the same moment merge into one copy of the text instead
 * of two. Null for an empty text (an empty document needs no seed).
 */
export function seedUpdate(schema: Schema, html: string): Uint8Array | null {
  if (!html.trim()) return null;
  return seedUpdateFromNode(createDocument(html, schema), html);
}

/** `seedUpdate` for a document already parsed from `html`. */
export function seedUpdateFromNode(node: ProseMirrorNode, html: string): Uint8Array | null {
  if (node.textContent.length === 0 && node.childCount <= 1 && node.firstChild?.childCount === 0) return null;
  const scratch = new Y.Doc();
  scratch.clientID = seedClientId(html);
  prosemirrorToYXmlFragment(node, scratch.getXmlFragment(SHARED_FIELD));
  const update = Y.encodeStateAsUpdate(scratch);
  scratch.destroy();
  return update;
}

/**
 * Makes the shared text equal to `html` with the fewest changes (unchanged
 * blocks are kept as they are), as a local edit. Used for text the author
 * typed that never reached the shared document, such as a draft kept in
 * browser storage from before co-editing.
 */
export function applyHtmlAsEdit(doc: Y.Doc, schema: Schema, html: string): void {
  const node: ProseMirrorNode = createDocument(html, schema);
  updateYFragment(doc, doc.getXmlFragment(SHARED_FIELD), node, { mapping: new Map(), isOMark: new Map() });
}

/**
 * Gives the images of the shared text the addresses of `html` (the page's
 * copy of the text, whose storage images carry freshly signed addresses):
 * every image with a storage path whose address differs takes the new one,
 * as a local edit. Two people doing so at once set the same attribute, so
 * the text never doubles; the later address wins.
 */
export function refreshImageAddresses(doc: Y.Doc, html: string): number {
  if (typeof DOMParser === "undefined" || !html.includes("data-storage-path")) return 0;
  const fresh = new Map<string, string>();
  for (const image of new DOMParser().parseFromString(html, "text/html").querySelectorAll("img[data-storage-path]")) {
    const path = image.getAttribute("data-storage-path");
    const src = image.getAttribute("src");
    if (path && src) fresh.set(path, src);
  }
  if (fresh.size === 0) return 0;
  const stale: [Y.XmlElement, string][] = [];
  const walk = (parent: Y.XmlFragment | Y.XmlElement) => {
    for (const child of parent.toArray()) {
      if (!(child instanceof Y.XmlElement)) continue;
      if (child.nodeName === "image") {
        const path = child.getAttribute("storagePath");
        const src = typeof path === "string" ? fresh.get(path) : undefined;
        if (src && child.getAttribute("src") !== src) stale.push([child, src]);
      }
      walk(child);
    }
  };
  walk(doc.getXmlFragment(SHARED_FIELD));
  if (stale.length > 0) doc.transact(() => stale.forEach(([image, src]) => image.setAttribute("src", src)));
  return stale.length;
}
