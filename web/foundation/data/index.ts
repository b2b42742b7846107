// The workspace data services: the only code that issues table and storage
// operations for workspace records. Pages import from this entry only.
export * from "./types";
export * from "./errors";
export { configureDataServices } from "./deps";
export * from "./records";
export { MAP_IMAGE_KEY, LEGACY_MAP_IMAGE_KEY, readMapImage, writeMapImage } from "./map-image";
export { getCurrentUser, getCurrentSession, signOutWorkspaceUser } from "./session";
export { bootstrapWorkspaceForUser, bootstrapWorkspaceForCurrentUser } from "./bootstrap";
export { getWorkspaceSnapshot, getPublicWorkspaceSnapshot, sortChapters, sortFiles, sortProjects, publicRole } from "./snapshot";
export { createProject, updateProject, deleteProject, USER_UPLOADS_BUCKET } from "./projects";
export { SHARED_STATE_COLUMN, withSharedStateCleared } from "./shared-state";
export { createChapter, updateChapterContent, deleteChapter, reorderChapters } from "./chapters";
export { createWorldElement, updateWorldElement, deleteWorldElement, reorderWorldElements } from "./world-elements";
export { updateWorkspaceProfile } from "./profile";
export {
  uploadWorkspaceFile,
  uploadCharacterImage,
  deleteWorkspaceFile,
  deleteWorkspaceFileByPath,
  downloadWorkspaceFile,
  createCharacterImageSignedUrl,
  resolveStorageImages,
  slugifyFileName,
  buildObjectPath,
  DEFAULT_STORAGE_LIMIT,
} from "./storage";
export { readExportSource, type ExportSourceQuery, type ExportSourceRows } from "./export-source";
