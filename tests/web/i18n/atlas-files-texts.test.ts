// The English texts of the atlas and the file library that the product's
// rules fix word for word.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";

const FIXED_ENGLISH: Record<string, Record<string, string>> = {
  atlas: {
    "maps.title": "Atlas",
    "maps.new": "New Map",
    "maps.noImage": "This map has no image yet.",
    "maps.searchPlaceholder": "Search maps...",
    "maps.waypoint.untitled": "Untitled Point",
    "maps.waypoint.selected": "Selected Point",
    "maps.waypoint.field.name": "Waypoint Name",
    "maps.waypoint.field.notes": "Notes & Lore Link",
    "maps.details.properties": "Properties",
    "maps.details.hide": "Hide details",
    "maps.details.show": "Show details",
    "maps.browser.hide": "Hide maps browser",
    "maps.browser.show": "Show maps browser",
    "maps.field.name": "Map Name",
    "maps.field.name_placeholder": "e.g. The Northern Wastes",
    "maps.field.region_placeholder": "Realm or Area",
    "maps.field.coordinates": "Coordinates",
    "maps.field.auto": "Auto-generated",
    "maps.field.image_source": "Image Source",
    "maps.field.change": "Change",
    "maps.field.no_image": "No image selected",
    "maps.field.description": "Map Description",
    "maps.field.description_placeholder": "General notes about this map...",
    "maps.entry.untitled": "Untitled Map",
    "maps.entry.uncharted": "Uncharted Region",
    "maps.empty.search": "No maps match your search.",
    "maps.empty.none": "No maps yet. Create one to begin.",
    "maps.empty.pick": "Choose a map",
    "maps.empty.pick_desc": "Select a map to view and edit waypoints.",
    "world.map.select_title": "Select Map Image",
    "world.map.instruction": "Click anywhere on the map to add a waypoint. Click an existing waypoint to edit its note or delete it.",
    "world.action.delete_title": "Delete Entry",
    "world.locations.region": "Region",
    "world.actions.back_to_list": "Back to list",
    "characters.actions.remove": "Remove",
  },
  "file library": {
    "dashboard.nav.files": "Files",
    "files.bulk.clear": "Clear",
    "files.bulk.select_all": "Select all",
    "files.bulk.unselect_all": "Unselect all",
    "files.bulk.download": "Download",
    "files.bulk.delete": "Delete",
    "files.context.preview": "Preview",
    "files.context.download": "Download",
    "files.context.delete": "Delete",
    "files.draw": "Draw",
    "files.draw.save": "Save Drawing",
    "files.draw.saving": "Saving...",
    "files.upload_single": "Upload",
    "files.uploading": "Uploading...",
    "files.drop_here": "Drop files here",
    "files.drop_here_desc": "Release to upload them to this project",
    "files.search_placeholder": "Search assets...",
    "files.filter.all": "All",
    "files.filter.images": "Images",
    "files.filter.docs": "Docs",
    "files.filter.other": "Other",
    "files.status.upload_progress": "Upload in progress",
    "files.selected": "{count} selected",
    "files.empty_state.no_files": "No files found",
    "files.empty_state.adjust_search": "Try adjusting your search",
    "files.empty_state.upload_hint": "Upload documents and images for your project.",
    "files.empty_state.browse": "Browse Files",
  },
};

describe("fixed English texts of the atlas and the file library", () => {
  for (const [area, texts] of Object.entries(FIXED_ENGLISH)) {
    it(area, () => {
      for (const [key, text] of Object.entries(texts)) assert.equal(TRANSLATIONS.en[key], text, key);
    });
  }
  it("the drawing board has a title", () => {
    assert.ok((TRANSLATIONS.en["files.draw.title"] ?? "").trim().length > 0);
  });
});
