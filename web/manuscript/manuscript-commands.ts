// The manuscript page's own commands, in the editor's command form: the
// header's buttons and the window-wide shortcuts read these entries.
import { Focus, Plus, Save } from "lucide-react";
import type { Command } from "@/web/editor";

export interface ManuscriptCommandState {
  /** The active role may write. */
  canWrite: boolean;
  saveNow: () => void;
  toggleFocus: () => void;
  addChapter: () => void;
}

export const SAVE_CHAPTER: Command<ManuscriptCommandState> = {
  id: "saveChapter",
  label: "Save changes",
  labelKey: "ms.saveChanges",
  icon: Save,
  shortcut: "Mod-s",
  // The browser's own save is never wanted here, also where nothing is saved.
  enabled: () => true,
  run: (state) => state.saveNow(),
};

export const TOGGLE_FOCUS: Command<ManuscriptCommandState> = {
  id: "focusMode",
  label: "Focus mode",
  icon: Focus,
  shortcut: "Mod-Shift-f",
  enabled: () => true,
  run: (state) => state.toggleFocus(),
};

export const ADD_CHAPTER: Command<ManuscriptCommandState> = {
  id: "addChapter",
  label: "Add New Chapter",
  labelKey: "ms.add_chapter",
  icon: Plus,
  shortcut: "Alt-n",
  enabled: (state) => state.canWrite,
  run: (state) => state.addChapter(),
};

export const MANUSCRIPT_COMMANDS: readonly Command<ManuscriptCommandState>[] = [SAVE_CHAPTER, TOGGLE_FOCUS, ADD_CHAPTER];
