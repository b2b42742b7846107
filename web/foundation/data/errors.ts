// The short texts the data layer throws. Pages show them as they are, so
// they are fixed English sentences rather than translation keys; backend
// errors are never wrapped and reach the caller with their own message.
export const NOT_INITIALIZED = "Supabase is not initialized.";
export const LOGIN_TO_CREATE_PROJECT = "You must be logged in to create a project.";
export const LOGIN_TO_DELETE_PROJECT = "You must be logged in to delete a project.";
export const LOGIN_TO_UPDATE_PROFILE = "You must be logged in to update your profile.";
export const REORDER_FETCH_FAILED = "Failed to fetch world elements for reordering";
export const PROJECT_NOT_DELETED = "The project could not be deleted.";

export const LOGIN_TO_UPLOAD = "You need to be signed in to upload files.";
export const QUOTA_EXCEEDED = "This upload would exceed your available Supabase storage quota.";
export const FILE_GONE = "The selected file no longer exists.";

export function elementNotFoundForReorder(id: string): string {
  return `Element ${id} not found`;
}
