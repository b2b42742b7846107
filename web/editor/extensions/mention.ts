import Mention from "@tiptap/extension-mention";
import { mergeAttributes } from "@tiptap/core";

const MENTION_ATTRIBUTES = ["id", "label", "type", "description", "folderCategory"] as const;

function attribute(name: (typeof MENTION_ATTRIBUTES)[number]) {
  return {
    default: null,
    // HTML attribute names are case-insensitive, so "foldercategory" written
    // by a browser reads back as folderCategory.
    parseHTML: (element: HTMLElement) => element.getAttribute(name),
    renderHTML: (attributes: Record<string, unknown>) => {
      const value = attributes[name];
      return value === null || value === undefined || value === "" ? {} : { [name]: String(value) };
    },
  };
}

/**
 * A mention of a story-bible entry: an inline atom stored as
 * `span[data-type="mention"].mention` with its attributes under their own
 * names and the text "@" + label (the id when there is no label).
 * Backspace right after it removes the whole mention, "@" included.
 */
export const mentionExtension = Mention.extend({
  addOptions() {
    return { ...this.parent!(), deleteTriggerWithBackspace: true };
  },
  addAttributes() {
    return Object.fromEntries(MENTION_ATTRIBUTES.map((name) => [name, attribute(name)]));
  },
  parseHTML() {
    return [{ tag: 'span[data-type="mention"]' }];
  },
  renderHTML({ node, HTMLAttributes }) {
    const label = node.attrs.label ?? node.attrs.id ?? "";
    return ["span", mergeAttributes({ "data-type": "mention", class: "mention" }, HTMLAttributes), `@${label}`];
  },
  renderText({ node }) {
    return `@${node.attrs.label ?? node.attrs.id ?? ""}`;
  },
});
