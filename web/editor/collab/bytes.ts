// The wire and storage form of shared-document updates: a JSON array of
// integers 0 to 255, one per byte. Stored states and broadcast payloads come
// from other clients and older versions, so nothing here trusts their shape.

/** Bytes as the JSON array of byte values the channel and the row carry. */
export function toByteArray(bytes: Uint8Array): number[] {
  // A plain loop: a whole chapter's state runs to hundreds of thousands of
  // bytes, and `Array.from` goes through the iterator for each of them.
  const values = new Array<number>(bytes.length);
  for (let i = 0; i < bytes.length; i += 1) values[i] = bytes[i];
  return values;
}

/**
 * A stored or received value as bytes; null when it holds no state (absent,
 * null, empty) or is not a list of byte values.
 */
export function fromByteArray(value: unknown): Uint8Array | null {
  if (value instanceof Uint8Array) return value.length > 0 ? value : null;
  if (typeof value === "string") {
    // A column read back as text holds the same JSON array.
    try {
      return fromByteArray(JSON.parse(value));
    } catch {
      return null;
    }
  }
  if (!Array.isArray(value) || value.length === 0) return null;
  const bytes = new Uint8Array(value.length);
  for (let i = 0; i < value.length; i += 1) {
    const byte = value[i];
    if (typeof byte !== "number" || !Number.isInteger(byte) || byte < 0 || byte > 255) return null;
    bytes[i] = byte;
  }
  return bytes;
}

/**
 * A client id derived from a text (FNV-1a, 31 bits, never 0). Seeding a
 * shared document from the same stored HTML under the same id makes byte-
 * identical updates, so two people who open an unseeded record at the same
 * moment merge into one copy of its text. A fixed id for every text would
 * not do: two different seeds (a stale copy against a fresh one) would carry
 * the same item ids with different content, and the peers would diverge.
 */
export function seedClientId(text: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193);
  }
  return (hash >>> 1) || 1;
}

/** Bytes as base64 text, for browser storage. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(binary);
}

export function base64ToBytes(text: string): Uint8Array | null {
  try {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes.length > 0 ? bytes : null;
  } catch {
    return null;
  }
}
