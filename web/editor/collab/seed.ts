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
