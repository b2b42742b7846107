import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import JSZip from "jszip";
import { crc32, createBlobSink, writeStoredZip, READ_SLICE_BYTES, type ZipEntry } from "../../../web/data-protection/zip-writer";

async function collect(entries: ZipEntry[], events: string[] = []) {
  const sink = createBlobSink("application/zip", 64 * 1024);
  let written = 0;
  const skipped: string[] = [];
  await writeStoredZip(entries, {
    sink: (chunk) => {
      written += chunk.length;
      sink.sink(chunk);
    },
    now: new Date(2026, 5, 4, 12, 30, 10),
    onLazyEntry: (position) => events.push(`reached ${position} after ${written} bytes`),
    onSkipped: (name) => skipped.push(name),
  });
  return { bytes: new Uint8Array(await sink.finish().arrayBuffer()), skipped };
}

function zipinfo(bytes: Uint8Array): string {
  const dir = mkdtempSync(path.join(tmpdir(), "zipw-"));
  try {
    const file = path.join(dir, "a.zip");
    writeFileSync(file, bytes);
    return execFileSync("zipinfo", [file], { encoding: "utf8", env: { ...process.env, LC_ALL: "C.UTF-8" } }) + execFileSync("unzip", ["-tq", file], { encoding: "utf8" });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

describe("stored ZIP writer", () => {
  it("computes the standard CRC-32", () => {
    assert.equal(crc32(new TextEncoder().encode("123456789")), 0xcbf43926);
    const text = new TextEncoder().encode("hello world");
    assert.equal(crc32(text.subarray(6), crc32(text.subarray(0, 6))), crc32(text));
  });

  it("writes an archive that zipinfo and unzip accept, every entry stored, in order, with the empty folder", async () => {
    const big = new Uint8Array(READ_SLICE_BYTES * 2 + 123).map((_, i) => (i * 7) & 0xff);
    const { bytes } = await collect([
      { kind: "file", name: "project.json", bytes: new TextEncoder().encode('{"a": "ünï"}') },
      { kind: "directory", name: "media/" },
      { kind: "lazy", name: "media/big.bin", open: async () => new Blob([big]) },
      { kind: "file", name: "media/empty.txt", bytes: new Uint8Array() },
    ]);
    const info = zipinfo(bytes);
    const lines = info.split("\n").filter((line) => /^[-d]/.test(line));
    assert.deepEqual(
      lines.map((line) => line.split(/\s+/).at(-1)),
      ["project.json", "media/", "media/big.bin", "media/empty.txt"],
    );
    for (const line of lines) assert.match(line, / stor /, line);
    assert.match(info, /No errors detected/);

    const zip = await JSZip.loadAsync(bytes, { checkCRC32: true });
    assert.deepEqual(await zip.file("media/big.bin")!.async("uint8array"), big);
    assert.equal(await zip.file("project.json")!.async("string"), '{"a": "ünï"}');
    assert.ok(zip.files["media/"].dir);
  });

  it("fetches a lazy entry only when the writer reaches it, and skips one that fails", async () => {
    const events: string[] = [];
    const opened: string[] = [];
    const lazy = (name: string, fail = false): ZipEntry => ({
      kind: "lazy",
      name,
      open: async () => {
        opened.push(name);
        if (fail) throw new Error("gone");
        return new Uint8Array(1000);
      },
    });
    const { bytes, skipped } = await collect([lazy("a"), lazy("b", true), lazy("ĳ-c")], events);
    assert.deepEqual(opened, ["a", "b", "ĳ-c"]);
    // "a" was fetched before anything was written, "c" after the bytes of "a".
    assert.equal(events[0], "reached 1 after 0 bytes");
    assert.match(events[2], /^reached 3 after (\d+) bytes$/);
    assert.ok(Number(/after (\d+)/.exec(events[2])![1]) > 1000);
    assert.deepEqual(skipped, ["b"]);
    const zip = await JSZip.loadAsync(bytes, { checkCRC32: true });
    assert.deepEqual(Object.keys(zip.files), ["a", "ĳ-c"]);
  });
});
