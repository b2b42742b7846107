// The texts the product's rules fix word for word on the dashboard home, the
// projects page, the settings page and the account deletion page: keyed
// English texts against the table, and the fixed English texts these pages
// write themselves against their sources.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";

const KEYED: Record<string, Record<string, string>> = {
  "dashboard home": {
    "dashboard.no_project": "No project yet",
    "dashboard.no_project_desc": "Create your first project to start building your world.",
    "dashboard.create_project": "Create a Project",
    "dashboard.continue_writing": "Continue Writing",
    "dashboard.manage_projects": "Manage projects",
    "dashboard.jump_to": "Jump to",
    "dashboard.stats.words": "Words",
    "dashboard.stats.chapters": "Chapters",
    "dashboard.stats.characters": "Characters",
    "dashboard.stats.locations": "Locations",
    "dashboard.stats.lore": "Lore",
    "dashboard.stats.ideas": "Ideas",
    "dashboard.sub.manuscript": "{count} chapters",
    "dashboard.sub.characters": "{count} in this world",
    "dashboard.sub.lore": "{count} entries",
    "dashboard.sub.locations": "{count} places",
    "dashboard.sub.ideas": "Your creative sparks",
    "dashboard.sub.maps": "Worldbuilding canvas",
    "dashboard.sub.timelines": "Story chronology",
    "dashboard.sub.files": "{count} assets",
  },
  "projects page": {
    "projects.title": "Projects",
    "projects.create": "Create Project",
    "projects.emptyTitle": "No projects yet",
    "projects.emptySubtitle": "Create your first world to begin writing.",
    "projects.statusInactive": "Inactive",
    "projects.activeBadge": "Active",
    "projects.setActive": "Set active",
    "projects.dialog.title": "Create a new project",
    "projects.dialog.description": "Set the basics for this world now.",
    "projects.dialog.name": "Project name",
    "projects.dialog.genre": "Genre (optional)",
    "projects.dialog.submit": "Create project",
    "projects.delete.title": "Delete Project",
    "projects.delete.warning":
      "This action cannot be undone. All chapters and world data associated with this project will be permanently deleted. Please type",
    "projects.delete.confirm_placeholder": "Project title to confirm",
    "projects.delete.confirm_button": "Delete Permanently",
    "projects.delete.success": "Project deleted successfully.",
    "projects.delete.error": "Unable to delete project.",
    "projects.cover.title": "Project Cover",
    "projects.cover.subtitle": "Paste an image URL to set as the project cover.",
    "projects.cover.save": "Save Cover",
    "projects.cover.success": "Project cover updated.",
    "projects.error.nameRequired": "Project name is required.",
    "projects.error.generic": "Unable to update projects. Try again.",
    "projects.feedback.created": "Project created successfully.",
    "projects.feedback.activated": "Active project updated.",
  },
  settings: {
    "settings.status.profile_saved": "Profile saved successfully",
    "settings.error.profile_save": "Failed to save profile.",
    "settings.status.project_saved": "Project settings saved",
    "settings.error.project_save": "Failed to save project.",
    "settings.project.new_title": "New Project",
    "settings.status.project_created": "New project created",
    "settings.error.project_create": "Failed to create project.",
    "settings.title": "Workspace Settings",
    "settings.create_project": "Create Project",
    "settings.tabs.profile": "Profile",
    "settings.tabs.project": "Project",
    "settings.project.none": "No project",
    "dashboard.settings": "Settings",
    "dashboard.loading": "Loading workspace",
  },
};

const WRITTEN: Record<string, { folder: string; texts: string[] }> = {
  "projects page": {
    folder: "web/workspace/projects",
    texts: ["works", "Refreshing", "Total projects", "Active project", "No genre specified", "No description yet.", "Delete project", "Change cover image", "This action cannot be undone.", "Or select from project assets", "No images found in project assets."],
  },
  "dashboard home": { folder: "web/workspace/home", texts: ["Workspace", "Chapter", "'Space Grotesk', 'Inter', sans-serif"] },
  settings: {
    folder: "web/sharing/settings",
    texts: ["Workspace", "Saving…", "Keep the workspace comfortable without digging through separate menus.", "Theme", "Color scheme", "Language", "App language", "Danger Zone", "These actions are permanent and cannot be undone.", "Delete Account", "Permanently remove your account and all associated data.", "Delete", "Failed to switch project:"],
  },
  "account deletion": {
    folder: "web/sharing/account",
    texts: [
      "delete my account",
      "Could not connect to the server.",
      "Your session has expired. Please log in again.",
      "Server configuration error.",
      "Account deletion failed. Please contact support.",
      "An unexpected error occurred.",
      "Back to Settings",
      "Delete Account",
      "This action is permanent and cannot be undone",
      "Logged in as",
      "The following will be permanently deleted:",
      "Your profile and account credentials",
      "All projects, chapters, and manuscripts",
      "All characters, world elements, and lore",
      "All uploaded files and images",
      "All collaboration history",
      "no recovery",
      " option. Export your work before proceeding.",
      "I understand, continue",
      "Cancel, keep my account",
      "Confirm Deletion",
      "Type the phrase below to confirm",
      "Please type",
      "to confirm:",
      "Phrase doesn&apos;t match — keep typing",
      "Permanently delete account",
      "Go back",
      "Deleting account…",
      "Removing all your data. This may take a moment.",
      "Account deleted",
      "Your account and all associated data have been permanently removed. We're sorry to see you go.",
      "Go to homepage",
      "Deletion failed",
      "Something went wrong. Please try again.",
      "Try again",
      "Back to settings",
      "Need help?",
      "Contact support",
    ],
  },
};

const root = path.resolve(import.meta.dirname, "../../..");
const sources = (folder: string) =>
  readdirSync(path.join(root, folder))
    .filter((name) => /\.tsx?$/.test(name))
    .map((name) => readFileSync(path.join(root, folder, name), "utf8"))
    .join("\n");

describe("fixed texts of the projects, home, settings and account pages", () => {
  for (const [area, texts] of Object.entries(KEYED)) {
    it(`${area}: keyed English texts`, () => {
      const drifted = Object.entries(texts).filter(([key, text]) => TRANSLATIONS.en[key] !== text);
      assert.deepEqual(drifted, []);
    });
  }
  for (const [area, { folder, texts }] of Object.entries(WRITTEN)) {
    it(`${area}: texts the page writes itself`, () => {
      const source = sources(folder);
      assert.deepEqual(texts.filter((text) => !source.includes(text)), []);
    });
  }
});
