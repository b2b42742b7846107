"use client";

import { createContext, useContext } from "react";
import type { ChapterRow, FileRow, ProfileRow, ProjectRole, ProjectRow, WorkspaceSnapshot, WorldElement, WorldElementKind } from "../data";
import type { LoadOptions, ReceivedInvitation } from "./environment";

type Upload = Blob & { name?: string };

/** What `useDashboardWorkspace` gives every workspace page. */
export interface DashboardWorkspaceValue {
  workspace: WorkspaceSnapshot | null;
  loading: boolean;
  error: string | null;
  isOffline: boolean;
  isSyncing: boolean;
  refreshWorkspace: (projectId?: string | null, options?: LoadOptions) => Promise<void>;
  switchProject: (projectId: string) => Promise<void>;
  projects: ProjectRow[];
  activeProjectId: string | null;
  activeProjectTitle: string | null;
  activeRole: ProjectRole;
  profile: ProfileRow | null;
  chapters: ChapterRow[];
  worldElements: WorldElement[];
  files: FileRow[];
  characters: WorldElement[];
  receivedInvitations: ReceivedInvitation[];
  acceptInvitation: (invitationId: string) => Promise<void>;
  declineInvitation: (invitationId: string) => Promise<void>;
  isPublicGuest: boolean;
  selectedCharacterId: string | null;
  setSelectedCharacterId: (id: string | null) => void;
  createChapterRecord: (title?: string) => Promise<ChapterRow>;
  saveChapterRecord: (id: string, html: string, title?: string, synopsis?: string) => Promise<ChapterRow>;
  deleteChapterRecord: (id: string) => Promise<void>;
  uploadFileRecord: (file: Upload) => Promise<FileRow>;
  deleteFileRecord: (fileId: string) => Promise<void>;
  createWorldElementRecord: (kind: WorldElementKind) => Promise<WorldElement>;
  saveWorldElementRecord: (id: string, updates: Partial<WorldElement>) => Promise<WorldElement>;
  deleteWorldElementRecord: (id: string) => Promise<void>;
  uploadCharacterImageRecord: (characterId: string, file: Upload) => Promise<WorldElement>;
  removeCharacterImageRecord: (characterId: string) => Promise<WorldElement>;
  createProjectRecord: (title: string, genre?: string | null) => Promise<ProjectRow>;
  deleteProjectRecord: (projectId: string) => Promise<void>;
  saveActiveProjectRecord: (updates: Partial<ProjectRow>) => Promise<ProjectRow>;
  saveProfileRecord: (updates: Partial<ProfileRow>) => Promise<ProfileRow>;
  createQuickIdea: (text: string) => Promise<WorldElement>;
  reorderChapters: (ids: string[]) => Promise<void>;
  reorderWorldElements: (ids: string[]) => Promise<void>;
}

export const DashboardWorkspaceContext = createContext<DashboardWorkspaceValue | null>(null);

export function useDashboardWorkspace(): DashboardWorkspaceValue {
  const value = useContext(DashboardWorkspaceContext);
  if (!value) throw new Error("useDashboardWorkspace must be used within DashboardWorkspaceProvider.");
  return value;
}
