/**
 * A ZIP writer for stored (uncompressed) entries that never holds more than
 * one slice of one entry in memory.
 *
 * Backups can carry gigabytes of media. The ZIP library the page uses for
 * reading resolves the data of every entry as soon as the entry is added and
 * keeps it until the archive is done, so an archive built with it needs as
 * much memory as the media weigh. Here an entry's bytes are fetched only when
 * the writer reaches it, read in slices, checksummed as they pass and handed
 * to the sink; the sizes and checksum follow the data in a data descriptor,
 * which is how streamed ZIP writers avoid a second pass.
 */

const LOCAL_HEADER = 0x04034b50;
const DATA_DESCRIPTOR = 0x08074b50;
const CENTRAL_HEADER = 0x02014b50;
const END_OF_CENTRAL_DIRECTORY = 0x06054b50;
const VERSION = 20;
const FLAG_UTF8 = 0x0800;
const FLAG_DATA_DESCRIPTOR = 0x0008;
const METHOD_STORED = 0;
const DIRECTORY_ATTRIBUTE = 0x10;
/** Offsets and sizes are 32-bit in a ZIP without the 64-bit extension. */
const MAX_ZIP_OFFSET = 0xffffffff;
const MAX_ENTRIES = 0xffff;
export const READ_SLICE_BYTES = 1024 * 1024;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(data: Uint8Array, previous = 0): number {
  let crc = ~previous >>> 0;
  for (let i = 0; i < data.length; i++) crc = CRC_TABLE[(crc ^ data[i]) & 0xff] ^ (crc >>> 8);
  return ~crc >>> 0;
}

/** Bytes an entry reads from: a whole buffer, or a blob read slice by slice. */
export type EntryBytes = Uint8Array | Blob;

export type ZipEntry =
  | { kind: "directory"; name: string }
  | { kind: "file"; name: string; bytes: EntryBytes }
  /** Fetched when the writer reaches it; a rejection skips the entry and is reported to `onSkipped`. */
  | { kind: "lazy"; name: string; open: () => Promise<EntryBytes> };

export interface ZipWriteOptions {
  /** Receives the archive in order; awaited, so a slow sink slows the writer instead of piling up bytes. */
  sink: (chunk: Uint8Array) => void | Promise<void>;
  now?: Date;
  /** Called before each lazy entry is fetched, with its 1-based position among the lazy entries. */
  onLazyEntry?: (position: number) => void;
  onSkipped?: (name: string, error: unknown) => void;
}

interface Written {
  name: Uint8Array;
  flags: number;
  crc: number;
  size: number;
  offset: number;
  directory: boolean;
}

function dosDateTime(date: Date): { time: number; date: number } {
  const year = Math.max(1980, date.getFullYear());
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

async function* slices(bytes: EntryBytes): AsyncGenerator<Uint8Array> {
  if (bytes instanceof Uint8Array) {
    for (let at = 0; at < bytes.length; at += READ_SLICE_BYTES) yield bytes.subarray(at, at + READ_SLICE_BYTES);
    return;
  }
  for (let at = 0; at < bytes.size; at += READ_SLICE_BYTES) {
    yield new Uint8Array(await bytes.slice(at, at + READ_SLICE_BYTES).arrayBuffer());
  }
}

/** Writes the entries in order; resolves with the names written (skipped lazy entries left out). */
export async function writeStoredZip(entries: Iterable<ZipEntry> | AsyncIterable<ZipEntry>, options: ZipWriteOptions): Promise<string[]> {
  const encoder = new TextEncoder();
  const stamp = dosDateTime(options.now ?? new Date());
  const written: Written[] = [];
  let offset = 0;
  let lazyPosition = 0;

  const emit = async (chunk: Uint8Array) => {
    if (offset + chunk.length > MAX_ZIP_OFFSET) throw new Error("The backup is larger than a ZIP archive can hold (4 GiB).");
    offset += chunk.length;
    await options.sink(chunk);
  };

  const localHeader = (entry: Written): Uint8Array => {
    const header = new Uint8Array(30 + entry.name.length);
    const view = new DataView(header.buffer);
    view.setUint32(0, LOCAL_HEADER, true);
    view.setUint16(4, VERSION, true);
    view.setUint16(6, entry.flags, true);
    view.setUint16(8, METHOD_STORED, true);
    view.setUint16(10, stamp.time, true);
    view.setUint16(12, stamp.date, true);
    // With a data descriptor the checksum and sizes stay zero here.
    if (!(entry.flags & FLAG_DATA_DESCRIPTOR)) {
      view.setUint32(14, entry.crc, true);
      view.setUint32(18, entry.size, true);
      view.setUint32(22, entry.size, true);
    }
    view.setUint16(26, entry.name.length, true);
    header.set(entry.name, 30);
    return header;
  };

  const addEntry = (name: string, flags: number, directory: boolean): Written => {
    if (written.length >= MAX_ENTRIES) throw new Error("The backup holds more entries than a ZIP archive can list.");
    const entry = { name: encoder.encode(name), flags, crc: 0, size: 0, offset, directory };
    written.push(entry);
    return entry;
  };

  for await (const item of entries) {
    if (item.kind === "directory") {
      const entry = addEntry(item.name.endsWith("/") ? item.name : `${item.name}/`, FLAG_UTF8, true);
      await emit(localHeader(entry));
      continue;
    }
    let bytes: EntryBytes;
    if (item.kind === "lazy") {
      lazyPosition += 1;
      options.onLazyEntry?.(lazyPosition);
      try {
        bytes = await item.open();
      } catch (error) {
        options.onSkipped?.(item.name, error);
        continue;
      }
    } else {
      bytes = item.bytes;
    }
    const entry = addEntry(item.name, FLAG_UTF8 | FLAG_DATA_DESCRIPTOR, false);
    await emit(localHeader(entry));
    let crc = 0;
    let size = 0;
    for await (const slice of slices(bytes)) {
      crc = crc32(slice, crc);
      size += slice.length;
      await emit(slice);
    }
    entry.crc = crc;
    entry.size = size;
    const descriptor = new Uint8Array(16);
    const view = new DataView(descriptor.buffer);
    view.setUint32(0, DATA_DESCRIPTOR, true);
    view.setUint32(4, crc, true);
    view.setUint32(8, size, true);
    view.setUint32(12, size, true);
    await emit(descriptor);
  }

  const directoryStart = offset;
  for (const entry of written) {
    const header = new Uint8Array(46 + entry.name.length);
    const view = new DataView(header.buffer);
    view.setUint32(0, CENTRAL_HEADER, true);
    view.setUint16(4, VERSION, true);
    view.setUint16(6, VERSION, true);
    view.setUint16(8, entry.flags, true);
    view.setUint16(10, METHOD_STORED, true);
    view.setUint16(12, stamp.time, true);
    view.setUint16(14, stamp.date, true);
    view.setUint32(16, entry.crc, true);
    view.setUint32(20, entry.size, true);
    view.setUint32(24, entry.size, true);
    view.setUint16(28, entry.name.length, true);
    view.setUint32(38, entry.directory ? DIRECTORY_ATTRIBUTE : 0, true);
    view.setUint32(42, entry.offset, true);
    header.set(entry.name, 46);
    await emit(header);
  }
  const end = new Uint8Array(22);
  const view = new DataView(end.buffer);
  view.setUint32(0, END_OF_CENTRAL_DIRECTORY, true);
  view.setUint16(8, written.length, true);
  view.setUint16(10, written.length, true);
  view.setUint32(12, offset - directoryStart, true);
  view.setUint32(16, directoryStart, true);
  await emit(end);
  return written.map((entry) => new TextDecoder().decode(entry.name));
}

/**
 * A sink that gathers the archive into a Blob without keeping the pieces as
 * script memory: every few megabytes the pending pieces become a Blob, which
 * the browser keeps in its blob store (and may page to disk), and only the
 * list of those blobs stays behind.
 */
export function createBlobSink(type = "application/zip", flushBytes = 8 * 1024 * 1024) {
  const blobs: Blob[] = [];
  let pending: Uint8Array[] = [];
  let pendingBytes = 0;
  const flush = () => {
    if (pending.length === 0) return;
    blobs.push(new Blob(pending as BlobPart[]));
    pending = [];
    pendingBytes = 0;
  };
  return {
    sink(chunk: Uint8Array) {
      // The writer never reuses a buffer it has handed over, so no copy is needed.
      pending.push(chunk);
      pendingBytes += chunk.length;
      if (pendingBytes >= flushBytes) flush();
    },
    finish(): Blob {
      flush();
      return new Blob(blobs, { type });
    },
  };
}
