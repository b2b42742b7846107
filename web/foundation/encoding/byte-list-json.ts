// The stored form of a co-edited text's state is a JSON array of its byte
// values. Written value by value through JSON.stringify, a long chapter's
// state (hundreds of thousands of bytes, megabytes of text) took hundreds
// of milliseconds; this writes the UTF-8 text in one pass.

/**
 * `{"<key>":[…]}`, the values of `bytes` as a JSON array under `key`, as
 * UTF-8 bytes. `key` must be a plain column name (letters, digits and
 * "_"), which needs no escaping. Self-contained (it uses nothing of its
 * module), so the request worker runs its very text too.
 */
export function byteListJson(key: string, bytes: Uint8Array): Uint8Array<ArrayBuffer> {
  if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(key)) throw new Error(`not a plain column name: ${key}`);
  // Each value's decimal digits (three places, right-aligned) and their count.
  const digits = new Uint8Array(768);
  const counts = new Uint8Array(256);
  for (let value = 0; value < 256; value += 1) {
    digits[value * 3] = 48 + Math.floor(value / 100);
    digits[value * 3 + 1] = 48 + (Math.floor(value / 10) % 10);
    digits[value * 3 + 2] = 48 + (value % 10);
    counts[value] = value >= 100 ? 3 : value >= 10 ? 2 : 1;
  }
  const head = `{"${key}":[`;
  let size = head.length + 2 + Math.max(0, bytes.length - 1);
  for (let i = 0; i < bytes.length; i += 1) size += counts[bytes[i]];
  const out = new Uint8Array(size);
  let at = 0;
  for (let i = 0; i < head.length; i += 1) out[at++] = head.charCodeAt(i);
  for (let i = 0; i < bytes.length; i += 1) {
    if (i > 0) out[at++] = 44; // ","
    const value = bytes[i];
    const count = counts[value];
    if (count === 3) out[at++] = digits[value * 3];
    if (count >= 2) out[at++] = digits[value * 3 + 1];
    out[at++] = digits[value * 3 + 2];
  }
  out[at++] = 93; // "]"
  out[at++] = 125; // "}"
  return out;
}
