/**
 * Name-based (version 5) UUIDs: the same namespace and name always give the
 * same id. The first project and first chapter of an account are inserted
 * under ids derived from the user's id, so two pages that bootstrap the
 * same new account at the same moment insert the same rows: the backend
 * takes the first and refuses the second as a duplicate key, instead of
 * storing two first projects.
 */

/** Namespace of the ids this application derives from a user's id. */
const WORKSPACE_NAMESPACE = "3f6c1f52-8a4e-4c55-9d0b-6e1c2a7d9b40";

function uuidBytes(uuid: string): Uint8Array {
  const hex = uuid.replace(/-/g, "");
  const bytes = new Uint8Array(16);
  for (let i = 0; i < 16; i++) bytes[i] = parseInt(hex.slice(i * 2, i * 2 + 2), 16);
  return bytes;
}

function formatUuid(bytes: Uint8Array): string {
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20, 32)}`;
}

/**
 * The version 5 UUID of `name` in `namespace` (RFC 9562): SHA-1 of the
 * namespace's bytes followed by the name's UTF-8 bytes, cut to 16 bytes,
 * with the version and variant bits set. Null where the page has no Web
 * Crypto digest (an insecure origin); callers then let the backend choose.
 */
export async function nameUuid(namespace: string, name: string): Promise<string | null> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) return null;
  const nameBytes = new TextEncoder().encode(name);
  const input = new Uint8Array(16 + nameBytes.length);
  input.set(uuidBytes(namespace));
  input.set(nameBytes, 16);
  const digest = new Uint8Array(await subtle.digest("SHA-1", input));
  const bytes = digest.slice(0, 16);
  bytes[6] = (bytes[6] & 0x0f) | 0x50;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  return formatUuid(bytes);
}

/** Ids of the first project and the first chapter that a bootstrap inserts for a user. */
export async function firstWorkspaceIds(userId: string): Promise<{ projectId: string | null; chapterId: string | null }> {
  const [projectId, chapterId] = await Promise.all([
    nameUuid(WORKSPACE_NAMESPACE, `first-project:${userId}`),
    nameUuid(WORKSPACE_NAMESPACE, `first-chapter:${userId}`),
  ]);
  return { projectId, chapterId };
}
