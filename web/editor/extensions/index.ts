// The one list of extensions that defines the stored rich-text HTML. The
// editor and every HTML parse/serialise step use this list, so the stored
// form is decided in exactly one place.
import type { AnyExtension } from "@tiptap/core";
import { mentionExtension } from "./mention";
import { starterExtension } from "./starter";
import { storageImageExtension } from "./storage-image";
import { videoExtension } from "./video";

export { isSafeLinkHref } from "./safe-link";

export const contentExtensions: AnyExtension[] = [starterExtension, storageImageExtension, videoExtension, mentionExtension];
