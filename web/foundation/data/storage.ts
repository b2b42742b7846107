import type { SupabaseClient } from "@supabase/supabase-js";
import { deps, requireClient } from "./deps";
import { FILE_GONE, LOGIN_TO_UPLOAD, QUOTA_EXCEEDED } from "./errors";
import { USER_UPLOADS_BUCKET } from "./projects";
import { getCurrentUser } from "./session";
import type { FileRow } from "./types";

/** What a profile without a stored limit may keep: 32 GiB. */
export const DEFAULT_STORAGE_LIMIT = 34_359_738_368;
export const SIGNED_URL_SECONDS = 3600;
/** An address with less validity left than this is renewed before it is handed out. */
export const SIGNED_URL_RENEW_MARGIN_MS = 60_000;

/** The part of a browser `File` the upload needs; tests and Node pass plain blobs with a name. */
export interface UploadableFile extends Blob {
  readonly name?: string;
}

/** Lower case; every run of other characters than a–z, 0–9, "." and "-" becomes one "-"; no "-" at either end. */
export function slugifyFileName(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9.-]+/g, "-")
    .replace(/-+/g, "-")
    .replace(/^-+|-+$/g, "");
}

export function buildObjectPath(userId: string, folders: string[], timeMs: number, fileName: string): string {
  return [userId, ...folders, `${timeMs}-${slugifyFileName(fileName)}`].join("/");
}

function nameForSlug(file: UploadableFile, displayName?: string): string {
  return file.name || displayName || "upload";
}

async function uploadInto(
  projectId: string | null,
  file: UploadableFile,
  folders: (userId: string) => string[],
  displayName?: string,
): Promise<FileRow> {
  const client = await requireClient();
  const user = await getCurrentUser();
  if (!user) throw new Error(LOGIN_TO_UPLOAD);

  const quota = await client.from("profiles").select("storage_used, storage_limit").eq("id", user.id).maybeSingle();
  if (quota.error) throw quota.error;
  const stored = (quota.data ?? {}) as { storage_used?: number | null; storage_limit?: number | null };
  const used = Number(stored.storage_used ?? 0) || 0;
  const limit = stored.storage_limit == null ? DEFAULT_STORAGE_LIMIT : Number(stored.storage_limit);
  if (used + file.size > limit) throw new Error(QUOTA_EXCEEDED);

  const slugSource = nameForSlug(file, displayName);
  const path = buildObjectPath(user.id, folders(user.id), deps().now(), slugSource);
  const bucket = client.storage.from(USER_UPLOADS_BUCKET);
  const uploaded = await bucket.upload(path, file, {
    cacheControl: "3600",
    upsert: false,
    ...(file.type ? { contentType: file.type } : {}),
  });
  if (uploaded.error) throw uploaded.error;

  const inserted = await client
    .from("files")
    .insert({
      user_id: user.id,
      project_id: projectId ?? null,
      file_name: displayName || file.name || slugifyFileName(slugSource),
      file_path: path,
      file_size: file.size,
      mime_type: file.type || null,
    })
    .select()
    .single();
  if (inserted.error) {
    // Without its row the object would count against the quota while no
    // page can show or delete it.
    try {
      await bucket.remove([path]);
    } catch {
      // The insert's error is the one worth reporting.
    }
    throw inserted.error;
  }
  return inserted.data as FileRow;
}

export function uploadWorkspaceFile(projectId: string | null, file: UploadableFile): Promise<FileRow> {
  return uploadInto(projectId, file, () => ["files"]);
}

export function uploadCharacterImage(projectId: string, characterId: string, file: UploadableFile): Promise<FileRow> {
  return uploadInto(projectId, file, () => ["characters", projectId, characterId], file.name || `character-${characterId}`);
}

async function deleteRow(client: SupabaseClient, row: FileRow): Promise<FileRow> {
  const removed = await client.storage.from(USER_UPLOADS_BUCKET).remove([row.file_path]);
  if (removed.error) throw removed.error;
  const deleted = await client.from("files").delete().eq("id", row.id);
  if (deleted.error) throw deleted.error;
  return row;
}

export async function deleteWorkspaceFile(fileId: string): Promise<FileRow> {
  const client = await requireClient();
  const found = await client.from("files").select("*").eq("id", fileId).maybeSingle();
  if (found.error) throw found.error;
  if (!found.data) throw new Error(FILE_GONE);
  return deleteRow(client, found.data as FileRow);
}

export async function deleteWorkspaceFileByPath(path: string): Promise<FileRow | null> {
  if (!path) return null;
  const client = await requireClient();
  const found = await client.from("files").select("*").eq("file_path", path).maybeSingle();
  if (found.error) throw found.error;
  if (found.data) return deleteRow(client, found.data as FileRow);
  const removed = await client.storage.from(USER_UPLOADS_BUCKET).remove([path]);
  if (removed.error) throw removed.error;
  return null;
}

export async function downloadWorkspaceFile(file: Pick<FileRow, "file_path">): Promise<Blob> {
  const client = await requireClient();
  const { data, error } = await client.storage.from(USER_UPLOADS_BUCKET).download(file.file_path);
  if (error) throw error;
  return data;
}

interface SignedEntry {
  url?: string;
  expiresAt?: number;
  pending?: Promise<string>;
}

/**
 * The page-wide cache of signed addresses. A page full of images asks for
 * each path once; callers that ask while a request runs share it, and a
 * failed request leaves nothing behind, so the next call asks again.
 */
export function createSignedUrlCache() {
  const entries = new Map<string, SignedEntry>();

  async function request(path: string, entry: SignedEntry): Promise<string> {
    const client = await requireClient();
    const { data, error } = await client.storage.from(USER_UPLOADS_BUCKET).createSignedUrl(path, SIGNED_URL_SECONDS);
    if (error) throw error;
    if (!data?.signedUrl) throw new Error("The storage service returned no signed address.");
    entry.url = data.signedUrl;
    entry.expiresAt = deps().now() + SIGNED_URL_SECONDS * 1000;
    return data.signedUrl;
  }

  return {
    async get(path: string): Promise<string | null> {
      if (!path) return null;
      const existing = entries.get(path);
      if (existing?.url && existing.expiresAt !== undefined && existing.expiresAt - deps().now() > SIGNED_URL_RENEW_MARGIN_MS) {
        return existing.url;
      }
      if (existing?.pending) return existing.pending;
      const entry: SignedEntry = existing ?? {};
      entries.set(path, entry);
      const pending = request(path, entry).then(
        (url) => {
          entry.pending = undefined;
          return url;
        },
        (error) => {
          if (entries.get(path) === entry) entries.delete(path);
          throw error;
        },
      );
      entry.pending = pending;
      return pending;
    },
    clear() {
      entries.clear();
    },
  };
}

const pageCache = createSignedUrlCache();

/** A signed address of any stored image path (portraits, covers, maps, media in rich text); null for an empty path. */
export function createCharacterImageSignedUrl(path: string | null | undefined): Promise<string | null> {
  return pageCache.get(path ?? "");
}

/** Forgets every cached address; for tests that need a fresh page. */
export function clearSignedUrlCache(): void {
  pageCache.clear();
}

/**
 * Gives every stored image in rich text a fresh signed address. Text without
 * a stored image is returned untouched, byte for byte; one image whose
 * address cannot be made keeps its old `src`.
 */
export async function resolveStorageImages(html: string): Promise<string> {
  if (!html || !html.includes("data-storage-path")) return html;
  if (typeof DOMParser === "undefined") return html;
  const document = new DOMParser().parseFromString(html, "text/html");
  const images = [...document.querySelectorAll("img[data-storage-path]")];
  if (images.length === 0) return html;
  await Promise.all(
    images.map(async (image) => {
      try {
        const url = await createCharacterImageSignedUrl(image.getAttribute("data-storage-path"));
        if (url) image.setAttribute("src", url);
      } catch {
        // This image keeps the address it had.
      }
    }),
  );
  return document.body.innerHTML;
}
