import type { ComponentType } from "react";
import type { ChapterRow, FileRow, ProfileRow, ProjectRow, WorldElement } from "@/web/foundation/data";
import type { PresentationItem, Translate, ViewCounts } from "./derivations";
import type { ViewModule } from "./modules";
import type { PresenceEntry } from "./presence";

/** The part of the workspace state the panels read. */
export interface PresentationState {
  chapters: ChapterRow[];
  worldElements: WorldElement[];
  files: FileRow[];
  projects: ProjectRow[];
  activeProject: ProjectRow | null;
  activeProjectId: string | null;
  projectTitle: string;
  profile: ProfileRow | null;
}

/** What every module panel receives. */
export interface PanelProps {
  module: ViewModule;
  state: PresentationState;
  counts: ViewCounts;
  query: string;
  /** The index narrowed by the search query; only the overview uses it. */
  filtered: PresentationItem[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  activeUsers: PresenceEntry[];
  t: Translate;
}

export type Panel = ComponentType<PanelProps>;
