import StarterKit from "@tiptap/starter-kit";
import { isSafeLinkHref } from "./safe-link";

/**
 * The base schema: paragraphs, headings 1 to 3, lists, quote, code block,
 * rule, hard break, the inline marks and links, plus the framework's history,
 * drop and gap cursors, trailing paragraph and list keys. Heading levels 4
 * to 6 are not part of the schema, so such headings read as paragraphs.
 */
export const starterExtension = StarterKit.configure({
  heading: { levels: [1, 2, 3] },
  link: {
    openOnClick: true,
    autolink: true,
    linkOnPaste: true,
    defaultProtocol: "https",
    protocols: ["mailto", "tel"],
    HTMLAttributes: { target: "_blank", rel: "noopener noreferrer nofollow" },
    // The check runs for parsed HTML, autolinks, pasted links and setLink.
    isAllowedUri: (url) => isSafeLinkHref(url),
    shouldAutoLink: (url) => isSafeLinkHref(url) || isSafeLinkHref(`https://${url}`),
  },
});
