// The one list of extensions that defines the stored rich-text HTML. The
// editor and every HTML parse/serialise step use this list, so the stored
// form is decided in exactly one place. The editor swaps in a mention node
// that carries its menu and chip, which changes how mentions are edited and
// drawn but not how they are stored.
import type { AnyExtension } from "@tiptap/core";
import { mentionExtension } from "./mention";
import { sharedStarterExtension, starterExtension } from "./starter";
import { storageImageExtension } from "./storage-image";
import { videoExtension } from "./video";

export { createDocumentSerializer, type DocumentSerializer } from "./html-cache";
export { isSafeLinkHref } from "./safe-link";
export { mentionExtension } from "./mention";
export { SlashCommand, SLASH_COMMANDS, filterSlashCommands, runSlashCommand, type SlashCommandItem } from "./slash-command";
export { isVideoAddress, videoSizeForWidth } from "./video";

/**
 * The content schema, with `mention` in place of the plain mention node.
 * `shared`: for a co-edited document, whose undo history is the shared
 * document's own.
 */
export function buildContentExtensions(mention: AnyExtension = mentionExtension, shared = false): AnyExtension[] {
  return [shared ? sharedStarterExtension : starterExtension, storageImageExtension, videoExtension, mention];
}

export const contentExtensions: AnyExtension[] = buildContentExtensions();
