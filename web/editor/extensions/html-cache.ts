import { DOMSerializer, Fragment, type Node as ProseMirrorNode, type Schema } from "@tiptap/pm/model";

/** Turns a document into its stored HTML, exactly as `editor.getHTML()` does. */
export type DocumentSerializer = (doc: ProseMirrorNode, schema: Schema) => string;

/**
 * Builds a serialiser that remembers the HTML of every top-level block it
 * has written. A chapter runs to thousands of blocks, and serialising all
 * of them took about 15 ms for 100,000 words on every change report, while
 * a keystroke changes one block. Documents are immutable and an edit keeps
 * every untouched block as the very same object, so a block found in the
 * cache has exactly the HTML remembered for it; only new blocks are
 * serialised. Each block goes through the same steps as `getHTML` (the
 * schema's DOM serialiser, then `innerHTML` of a holder in a separate HTML
 * document), on its own; the HTML of a fragment is the HTML of its blocks
 * one after the other (blocks carry no marks), so the result is the same
 * text. One holder serves all new blocks of a call: a document per block
 * would make the first report of a long chapter slower than before.
 * Blocks no longer in any document are forgotten with them.
 */
export function createDocumentSerializer(): DocumentSerializer {
  let cache = new WeakMap<ProseMirrorNode, string>();
  let cacheSchema: Schema | null = null;
  return (doc, schema) => {
    if (schema !== cacheSchema) {
      cache = new WeakMap();
      cacheSchema = schema;
    }
    const parts: string[] = [];
    let holder: HTMLElement | null = null;
    doc.forEach((block) => {
      let html = cache.get(block);
      if (html === undefined) {
        holder ??= document.implementation.createHTMLDocument().createElement("div");
        holder.textContent = "";
        holder.appendChild(DOMSerializer.fromSchema(schema).serializeFragment(Fragment.from(block)));
        html = holder.innerHTML;
        cache.set(block, html);
      }
      parts.push(html);
    });
    return parts.join("");
  };
}
