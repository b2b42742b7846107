import Youtube from "@tiptap/extension-youtube";

/**
 * Video embeds of the YouTube service: `div[data-youtube-video]` around an
 * iframe with the embed address, 640 × 480 unless given. Addresses of other
 * services are refused by the extension's own address check; a pasted video
 * address on its own becomes an embed.
 */
export const videoExtension = Youtube.configure({
  width: 640,
  height: 480,
  addPasteHandler: true,
  nocookie: false,
  HTMLAttributes: {},
});
