import Youtube, { isValidYoutubeUrl } from "@tiptap/extension-youtube";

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

/** True for the video service's watch-page, short-link and embed addresses (also its mobile, music and privacy hosts). */
export function isVideoAddress(address: string | null | undefined): boolean {
  return Boolean(isValidYoutubeUrl(address?.trim()));
}

/**
 * The size of a video inserted into an editing area `width` pixels wide
 * (640 when the width cannot be read): never smaller than 320 × 180, and
 * 16:9 otherwise.
 */
export function videoSizeForWidth(width: number | null | undefined): { width: number; height: number } {
  const measured = typeof width === "number" && Number.isFinite(width) && width > 0 ? width : 640;
  return { width: Math.max(320, measured), height: Math.max(180, Math.ceil(0.5625 * measured)) };
}
