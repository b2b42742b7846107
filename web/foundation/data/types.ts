import type { User } from "@supabase/supabase-js";

/** Every story-bible and planning kind; a calendar is stored as a "timeline" row. */
export const WORLD_ELEMENT_KINDS = [
  "character",
  "location",
  "item",
  "lore",
  "lore_diagram",
  "idea",
  "map",
  "timeline",
  "calendar",
  "research",
  "encyclopedia",
  "arc",
] as const;

export type WorldElementKind = (typeof WORLD_ELEMENT_KINDS)[number];

export type ProjectRole = "owner" | "editor" | "viewer";

export type Json = string | number | boolean | null | Json[] | { [key: string]: Json };
export type Attributes = Record<string, unknown>;

export interface ProfileRow {
  id: string;
  name: string | null;
  language: string | null;
  experience_level: string | null;
  genre: string | null;
  project_name: string | null;
  avatar_url?: string | null;
  storage_used?: number | null;
  storage_limit?: number | null;
  created_at?: string;
  updated_at?: string;
  [column: string]: unknown;
}

export interface ProjectSettings {
  projectImage?: string;
  dailyGoal?: number;
  timerMinutes?: number;
  [key: string]: unknown;
}

export interface ProjectRow {
  id: string;
  user_id: string;
  title: string;
  description: string | null;
  genre: string | null;
  scratchpad: string | null;
  settings: ProjectSettings | null;
  is_public?: boolean | null;
  public_role?: string | null;
  invite_token?: string | null;
  invite_token_enabled?: boolean | null;
  invite_token_role?: string | null;
  created_at: string;
  updated_at: string;
  [column: string]: unknown;
}

export interface ChapterContent {
  text?: string;
  synopsis?: string;
  [key: string]: unknown;
}

export interface ChapterRow {
  id: string;
  project_id: string;
  title: string;
  content: ChapterContent | string | null;
  word_count: number;
  order_index: number;
  document_state?: number[] | null;
  created_at: string;
  updated_at: string;
  [column: string]: unknown;
}

/** A world element as the pages see it: calendars carry the type "calendar". */
export interface WorldElement {
  id: string;
  project_id: string;
  type: WorldElementKind | string;
  name: string;
  description: string;
  attributes: Attributes | null;
  document_state?: number[] | null;
  created_at: string;
  updated_at: string;
  [column: string]: unknown;
}

export interface FileRow {
  id: string;
  user_id: string;
  project_id: string | null;
  file_name: string;
  file_path: string;
  file_size: number;
  mime_type: string | null;
  created_at: string;
  [column: string]: unknown;
}

export interface WorkspaceSnapshot {
  user: User | null;
  profile: ProfileRow | null;
  projects: ProjectRow[];
  activeProject: ProjectRow | null;
  activeRole?: ProjectRole;
  chapters: ChapterRow[];
  worldElements: WorldElement[];
  files: FileRow[];
  colorSchemes?: unknown[];
  drawings?: unknown[];
  stripTemplates?: unknown[];
  customBubbles?: unknown[];
}

export interface BootstrapOptions {
  projectName?: string;
  chapterTitle?: string;
}

export interface CreateWorldElementOptions {
  id?: string;
  name?: string;
  category?: string;
  description?: string;
}
