import type { WorldElement } from "@/web/foundation/data";
import type { MentionItem } from "@/web/editor";
import { mentionItemsFromWorldElements } from "@/web/manuscript";

/**
 * What the "@" menu of a story-bible editor offers: the workspace's
 * characters, locations, items and lore, foldered by whether they belong to
 * the open entry's project.
 */
export function storyBibleMentionItems(elements: readonly WorldElement[], projectId: string | null | undefined): MentionItem[] {
  return mentionItemsFromWorldElements(elements, {
    currentProjectId: projectId,
    currentFolderLabel: "Current project",
    sharedFolderLabel: "Other projects",
  });
}
