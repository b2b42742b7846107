import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorView } from "@tiptap/pm/view";
import { getRelativeSelection, ySyncPluginKey, updateYFragment, type ProsemirrorBinding } from "@tiptap/y-tiptap";
import * as Y from "yjs";

/**
 * The binding between the editor and the shared document writes each new
 * document into the shared one by comparing every top-level block and
 * walking the shared list, deleted entries included: in a chapter of a
 * thousand paragraphs that is most of a keystroke's script time. This hands
 * it only the block that changed, when the change is known to be confined to
 * one block: the document has the same blocks as the one written last time,
 * all but one of them the very same nodes, and the shared block at that
 * place is the one written from the old node. Anything else (a block added,
 * split, joined, retyped, or a change from the others in between) takes the
 * binding's own full comparison.
 */
export function changedBlockOnly(binding: ProsemirrorBinding): () => void {
  const full = binding._prosemirrorChanged.bind(binding);
  let written: ProseMirrorNode | null = null;

  const writeBlock = (doc: ProseMirrorNode, view: EditorView): boolean => {
    const previous = written;
    if (!previous || previous.childCount !== doc.childCount || binding.type.length !== doc.childCount) return false;
    if (binding.mapping.get(binding.type) !== previous) return false;
    let changed = -1;
    for (let index = 0; index < doc.childCount; index++) {
      if (doc.child(index) === previous.child(index)) continue;
      if (changed !== -1) return false;
      changed = index;
    }
    if (changed === -1) return true;
    const shared = binding.type.get(changed);
    const block = doc.child(changed);
    if (!(shared instanceof Y.XmlElement) || shared.nodeName !== block.type.name) return false;
    if (binding.mapping.get(shared) !== previous.child(changed)) return false;
    // The selection to restore should the others' changes arrive meanwhile
    // is taken by the binding itself as the shared transaction begins (from
    // this same state), which the binding's own path here takes once more.
    binding.doc.transact(() => {
      updateYFragment(binding.doc, shared, block, binding);
      binding.mapping.set(binding.type, doc);
      binding.beforeTransactionSelection ??= getRelativeSelection(binding, view.state);
    }, ySyncPluginKey);
    return true;
  };

  const patched = (doc: ProseMirrorNode) => {
    // Only a plain editing view (no snapshot shown, no content the schema refused) takes the short way.
    const view = binding.prosemirrorView;
    const state = view ? (ySyncPluginKey.getState(view.state) as { snapshot?: unknown; prevSnapshot?: unknown } | undefined) : undefined;
    const valid = (binding as unknown as { _invalidContentError: unknown })._invalidContentError === null;
    const plain = view && state && valid && state.snapshot == null && state.prevSnapshot == null;
    if (!plain || !writeBlock(doc, view)) full(doc);
    written = binding.mapping.get(binding.type) === doc ? doc : null;
  };
  binding._prosemirrorChanged = patched;
  return () => {
    if (binding._prosemirrorChanged === patched) binding._prosemirrorChanged = full;
  };
}

/** Puts `changedBlockOnly` on the editor's binding once the editor is made. */
export const ChangedBlockSync = Extension.create({
  name: "changedBlockSync",
  addStorage() {
    return { release: null as (() => void) | null };
  },
  onCreate() {
    const state = ySyncPluginKey.getState(this.editor.state) as { binding?: ProsemirrorBinding } | undefined;
    if (state?.binding) this.storage.release = changedBlockOnly(state.binding);
  },
  onDestroy() {
    this.storage.release?.();
    this.storage.release = null;
  },
});
