// The English texts of the locations and lore pages that are fixed word for
// word; a drift in the table (a shortened label, a reworded instruction)
// fails here.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";

const FIXED_ENGLISH: Record<string, Record<string, string>> = {
  locations: {
    "world.title": "Locations",
    "world.actions.new_single": "New {name}",
    "world.actions.back_to_list": "Back to list",
    "world.view.grid": "Grid view",
    "world.view.split": "List view",
    "world.searchPlaceholder": "Search entries...",
    "world.entry.name_label": "Entry Name",
    "world.entry.name_placeholder": "E.g., The Whispering Woods",
    "world.locations.region": "Region",
    "world.entry.type_placeholder": "E.g., Region, Artifact, Myth",
    "world.entry.attached_lore": "Attached Lore",
    "world.entry.description_notes": "Description & Notes",
    "world.entry.description_placeholder": "Write detailed lore, history, and physical description here...",
    "world.map.config": "Map Configuration",
    "world.map.select_title": "Select Map Image",
    "world.map.instruction": "Click anywhere on the map to add a waypoint. Click an existing waypoint to edit its note or delete it.",
    "world.waypoint.new": "New Waypoint",
    "world.waypoint.note_label": "Waypoint Note",
    "world.waypoint.remove": "Remove",
    "world.confirm.delete": "Delete this entry?",
    "workspace.category.place": "Place",
    "common.cancel": "Cancel",
  },
  lore: {
    "lore.title": "Lore & Magic Systems",
    "lore.description": "Keep mythology, systems, factions, and reference diagrams in one clean workspace.",
    "lore.add": "Add Lore",
    "lore.searchPlaceholder": "Search...",
    "lore.noSelection.title": "Select an entry from the sidebar to edit its lore properties, design dynamic relationship charts, or draft articles.",
    "lore.field.title": "Entry Title",
    "lore.field.category": "Category",
    "lore.field.system": "System / Origin",
    "lore.field.limitations": "Limitations/Cost",
    "lore.field.history": "History/Origin",
    "lore.field.figures": "Key Figures",
    "lore.field.rules": "Core Rules & Mechanics",
    "lore.field.description": "Full Description",
    "lore.placeholder.rules": "Explain the rules, logic, and constraints here...",
    "lore.placeholder.description": "Write the full lore entry here...",
    "lore.reference.title": "Reference image",
    "lore.reference.empty": "No reference image selected yet.",
    "lore.reference.change": "Choose image",
    "lore.reference.remove": "Remove image",
    "lore.diagram.title": "Magic System & Lore Diagram",
    "workspace.category.lore": "Lore",
    "common.unsaved": "Unsaved",
  },
};

describe("fixed English texts of locations and lore", () => {
  for (const [area, texts] of Object.entries(FIXED_ENGLISH)) {
    it(area, () => {
      const drifted = Object.entries(texts)
        .filter(([key, text]) => TRANSLATIONS.en[key] !== text)
        .map(([key, text]) => `${key}: expected ${JSON.stringify(text)}, found ${JSON.stringify(TRANSLATIONS.en[key])}`);
      assert.deepEqual(drifted, []);
    });
  }
});
