import { byteListJson } from "@/web/foundation/encoding/byte-list-json";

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
 * `{"<key>":[…]}`, the byte values of `bytes` as a JSON array under `key`,
 * written straight into UTF-8 bytes: the row write's body. Handed to the
 * client library as a list of numbers, a long text's state was turned into
 * text value by value (the library stringifies with a replacer function), a
 * task of hundreds of milliseconds that the typing waited behind.
 */
export const byteArrayJsonObject = byteListJson;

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
 * The byte list stored under `key` in a JSON text given as UTF-8 bytes (the
 * answer to a read of the state column), read straight from those bytes:
 * where the list begins and ends in them and its values. A long text's state
 * is over two megabytes of such JSON; decoding it to a string and parsing
 * it into an array of some 600,000 numbers made up most of opening a long
 * chapter. Undefined when `key` is absent, not followed by a list, or the
 * list holds anything but integers 0 to 255 (the caller then reads the JSON
 * as usual). `key` must be a plain column name.
 */
export function byteListInJson(json: Uint8Array, key: string): { start: number; end: number; bytes: Uint8Array } | undefined {
  if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(key)) return undefined;
  const quoted = `"${key}"`;
  const isSpace = (code: number) => code === 32 || code === 9 || code === 10 || code === 13;
  let at = -1;
  search: for (let i = 0; i + quoted.length <= json.length; i += 1) {
    for (let j = 0; j < quoted.length; j += 1) if (json[i + j] !== quoted.charCodeAt(j)) continue search;
    at = i + quoted.length;
    break;
  }
  if (at < 0) return undefined;
  while (at < json.length && isSpace(json[at])) at += 1;
  if (json[at] !== 58) return undefined; // ":"
  at += 1;
  while (at < json.length && isSpace(json[at])) at += 1;
  if (json[at] !== 91) return undefined; // "["
  const start = at;
  at += 1;
  const length = json.length;
  // At most one value per two characters of the list ("1,").
  const out = new Uint8Array(Math.ceil((length - at) / 2));
  let count = 0;
  while (at < length && isSpace(json[at])) at += 1;
  if (json[at] === 93) return { start, end: at + 1, bytes: new Uint8Array(0) };
  // One value per turn, its up to three digits read one by one (this runs
  // for every byte of the state: no inner loops, blanks only on a slow path).
  // Past the end a read gives undefined, which no test below accepts.
  for (;;) {
    let code = json[at];
    if (isSpace(code)) {
      while (at < length && isSpace(json[at])) at += 1;
      code = json[at];
    }
    let value = code - 48;
    if (!(value >= 0 && value <= 9)) return undefined;
    code = json[++at];
    if (code >= 48 && code <= 57) {
      if (value === 0) return undefined; // a leading zero
      value = value * 10 + code - 48;
      code = json[++at];
      if (code >= 48 && code <= 57) {
        value = value * 10 + code - 48;
        if (value > 255) return undefined;
        code = json[++at];
        if (code >= 48 && code <= 57) return undefined;
      }
    }
    out[count++] = value;
    if (isSpace(code)) {
      while (at < length && isSpace(json[at])) at += 1;
      code = json[at];
    }
    if (code === 44) {
      at += 1;
      continue;
    }
    if (code === 93) return { start, end: at + 1, bytes: out.slice(0, count) };
    return undefined;
  }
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
