// Mention entries from the workspace's world elements: what the "@" menu of
// the manuscript's editor offers. The editor takes any list of
// `MentionItem`s; this is where the workspace's records become that list.
import { isMentionKind, type MentionItem } from "@/web/editor";
import { getAttributeText, getCharacterImagePath, readMapImage, type WorldElement } from "@/web/foundation/data";

export interface MentionFolderLabels {
  currentProjectId: string | null | undefined;
  currentFolderLabel: string;
  sharedFolderLabel: string;
}

function imageOf(element: WorldElement): string {
  switch (element.type) {
    case "character":
      return getCharacterImagePath(element.attributes);
    case "item":
      return getAttributeText(element.attributes, "item_image_url");
    case "location":
      return readMapImage(element.attributes);
    case "lore":
      return getAttributeText(element.attributes, "image_url");
    default:
      return "";
  }
}

/** Turns a world element into the entry the "@" menu offers. */
export function toMentionItem(element: WorldElement, labels: MentionFolderLabels): MentionItem {
  const active = element.project_id === labels.currentProjectId;
  const item: MentionItem = {
    id: element.id,
    label: element.name ? element.name : "Untitled",
    type: element.type,
    folderId: element.project_id,
    folderName: active ? labels.currentFolderLabel : labels.sharedFolderLabel,
    folderCategory: active ? "active" : "shared",
    projectId: element.project_id,
  };
  if (element.description !== null && element.description !== undefined) item.description = element.description;
  const image = imageOf(element);
  if (image) item.imageUrl = image;
  return item;
}

/** The entries of a workspace that can be mentioned: its world elements of the four kinds. */
export function mentionItemsFromWorldElements(elements: readonly WorldElement[], labels: MentionFolderLabels): MentionItem[] {
  return elements.filter((element) => isMentionKind(element.type)).map((element) => toMentionItem(element, labels));
}
