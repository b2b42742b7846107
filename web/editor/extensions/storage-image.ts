import Image from "@tiptap/extension-image";

/**
 * Images are blocks that can be dragged. An image from the private bucket
 * carries its object path in `data-storage-path`, so readers can replace the
 * expiring signed `src` with a fresh one. Embedded `data:` images are never
 * accepted from parsed or pasted HTML.
 */
export const storageImageExtension = Image.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      storagePath: {
        default: null,
        parseHTML: (element: HTMLElement) => element.getAttribute("data-storage-path"),
        renderHTML: (attributes: Record<string, unknown>) =>
          typeof attributes.storagePath === "string" && attributes.storagePath ? { "data-storage-path": attributes.storagePath } : {},
      },
    };
  },
}).configure({ inline: false, allowBase64: false });
