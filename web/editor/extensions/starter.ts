import StarterKit from "@tiptap/starter-kit";
import { isSafeLinkHref } from "./safe-link";

/**
 * The base schema: paragraphs, headings 1 to 3, lists, quote, code block,
 * rule, hard break, the inline marks and links, plus the framework's history,
 * drop and gap cursors, trailing paragraph and list keys. Heading levels 4
 * to 6 are not part of the schema, so such headings read as paragraphs.
 */
const starterOptions = {
  heading: { levels: [1, 2, 3] },
  link: {
    openOnClick: true,
    autolink: true,
    linkOnPaste: true,
    defaultProtocol: "https",
    protocols: ["mailto", "tel"],
    HTMLAttributes: { target: "_blank", rel: "noopener noreferrer nofollow" },
    // The check runs for parsed HTML, autolinks, pasted links and setLink.
    isAllowedUri: (url: string) => isSafeLinkHref(url),
    shouldAutoLink: (url: string) => isSafeLinkHref(url) || isSafeLinkHref(`https://${url}`),
  },
} satisfies Parameters<typeof StarterKit.configure>[0];

export const starterExtension = StarterKit.configure(starterOptions);

/**
 * The same schema for a co-edited document, without the framework's own
 * history: undo and redo then come from the shared document's undo manager,
 * which takes back only this person's changes.
 */
export const sharedStarterExtension = StarterKit.configure({ ...starterOptions, undoRedo: false });
