// Mention entries built from the workspace's world elements.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { MentionItem } from "../../../web/editor";
import type { WorldElement } from "../../../web/foundation/data";
import { mentionItemsFromWorldElements, toMentionItem } from "../../../web/manuscript/mention-items";

function element(fields: Partial<WorldElement> & { id: string; type: string }): WorldElement {
  return { project_id: "p1", name: "", description: "", attributes: {}, created_at: "", updated_at: "", ...fields } as WorldElement;
}

describe("toMentionItem", () => {
  const labels = { currentProjectId: "p1", currentFolderLabel: "This project", sharedFolderLabel: "Other projects" };
  const cases: { name: string; element: WorldElement; expected: Partial<MentionItem> & Record<string, unknown> }[] = [
    {
      name: "character of this project with a portrait",
      element: element({ id: "c1", type: "character", name: "Aria", description: "<p>Hero</p>", attributes: { image_path: "u/1/aria.png" } }),
      expected: { id: "c1", label: "Aria", type: "character", description: "<p>Hero</p>", imageUrl: "u/1/aria.png", folderId: "p1", projectId: "p1", folderName: "This project", folderCategory: "active" },
    },
    {
      name: "item of another project: cover, shared",
      element: element({ id: "i1", type: "item", name: "Key", project_id: "p2", attributes: { item_image_url: "https://h/k.png" } }),
      expected: { id: "i1", label: "Key", type: "item", description: "", imageUrl: "https://h/k.png", folderId: "p2", projectId: "p2", folderName: "Other projects", folderCategory: "shared" },
    },
    {
      name: "location map and empty name",
      element: element({ id: "l1", type: "location", attributes: { map_image_url: "maps/x.png" } }),
      expected: { label: "Untitled", imageUrl: "maps/x.png" },
    },
    {
      name: "lore image; a non-text attribute gives no picture",
      element: element({ id: "o1", type: "lore", name: "Rune", attributes: { image_url: 42 } }),
      expected: { imageUrl: undefined },
    },
    {
      name: "null description is absent",
      element: element({ id: "o2", type: "lore", name: "Rune", description: null as never, attributes: null }),
      expected: { description: undefined, imageUrl: undefined },
    },
  ];
  for (const { name, element: input, expected } of cases) {
    it(name, () => {
      const item = toMentionItem(input, labels) as unknown as Record<string, unknown>;
      for (const [key, value] of Object.entries(expected)) assert.equal(item[key], value, key);
    });
  }

  it("only the four kinds become entries", () => {
    const elements = ["character", "location", "item", "lore", "idea", "timeline"].map((type, i) => element({ id: `e${i}`, type, name: type }));
    assert.deepEqual(
      mentionItemsFromWorldElements(elements, labels).map((item) => item.type),
      ["character", "location", "item", "lore"],
    );
  });
});
