import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { FileRow } from "../../../web/foundation/data";
import { type DownloadEnvironment, downloadFile } from "../../../web/files/download";
import {
  INVALID_TYPE,
  deleteBatch,
  drawingFileName,
  fileKind,
  formatFileSize,
  isAcceptedUpload,
  isTextFile,
  kindCounts,
  selectAllAction,
  uploadBatch,
  visibleFiles,
} from "../../../web/files/file-model";

function row(id: string, file_name: string, mime_type: string | null, file_size = 1): FileRow {
  return { id, user_id: "u", project_id: "p", file_name, file_path: `u/files/1-${file_name}`, file_size, mime_type, created_at: "2024-05-01T10:00:00Z" };
}

describe("file kinds and sizes", () => {
  it("classify by type", () => {
    const cases: [string | null, string][] = [
      ["image/png", "image"],
      ["application/pdf", "document"],
      ["application/msword", "document"],
      ["application/vnd.openxmlformats-officedocument.wordprocessingml.document", "document"],
      ["text/plain", "other"],
      [null, "other"],
    ];
    for (const [type, kind] of cases) assert.equal(fileKind(type), kind, String(type));
  });

  it("write sizes up to GB with one decimal, a missing size as 0", () => {
    const cases: [number | null | undefined, string][] = [
      [0, "0 B"],
      [null, "0 B"],
      [undefined, "0 B"],
      [Number.NaN, "0 B"],
      [512, "512 B"],
      [1024, "1 KB"],
      [1536, "1.5 KB"],
      [1_048_576, "1 MB"],
      [1_572_864, "1.5 MB"],
      [1_073_741_824, "1 GB"],
      [5 * 1024 ** 4, "5120 GB"],
    ];
    for (const [size, text] of cases) assert.equal(formatFileSize(size), text, String(size));
  });

  it("accept images and text files, and a .txt name whatever its type", () => {
    const cases: [string, string, boolean][] = [
      ["image/png", "a.png", true],
      ["text/markdown", "a.md", true],
      ["application/octet-stream", "notes.txt", true],
      ["application/octet-stream", "NOTES.TXT", true],
      ["application/pdf", "a.pdf", false],
      ["", "a.bin", false],
    ];
    for (const [type, name, ok] of cases) assert.equal(isAcceptedUpload({ type, name }), ok, name);
    assert.equal(isTextFile(row("t", "notes.txt", "application/octet-stream")), true);
    assert.equal(isTextFile(row("h", "page.html", "text/html")), true);
  });
});

describe("the listing", () => {
  const files = [row("1", "Map.png", "image/png"), row("2", "Notes.txt", "text/plain"), row("3", "Book.pdf", "application/pdf"), row("4", "map-old.jpg", "image/jpeg")];

  it("counts kinds over all files and shows the matching ones in order", () => {
    assert.deepEqual(kindCounts(files), { all: 4, image: 2, document: 1, other: 1 });
    assert.deepEqual(visibleFiles(files, "MAP", "all").map((f) => f.id), ["1", "4"]);
    assert.deepEqual(visibleFiles(files, "", "document").map((f) => f.id), ["3"]);
    assert.deepEqual(visibleFiles(files, "map", "other").map((f) => f.id), []);
  });

  it("offers Unselect all only when the selection counts the visible files", () => {
    const all = selectAllAction(new Set(["1", "2", "3", "4"]), files);
    assert.equal(all.label, "unselect");
    assert.equal(all.next.size, 0);
    const narrowed = visibleFiles(files, "map", "all");
    const some = selectAllAction(new Set(["1", "2", "3", "4"]), narrowed);
    assert.equal(some.label, "select");
    assert.deepEqual([...some.next], ["1", "4"]);
    assert.equal(selectAllAction(new Set(), []).label, "select");
  });
});

describe("batches", () => {
  const file = (name: string, type: string) => ({ name, type });

  it("upload one after another with progress, and nothing when any file is refused", async () => {
    const sent: string[] = [];
    const progress: number[] = [];
    const upload = async (f: { name: string }) => {
      sent.push(f.name);
    };
    assert.deepEqual(await uploadBatch([], upload, (p) => progress.push(p)), { kind: "none" });
    assert.deepEqual(await uploadBatch([file("a.png", "image/png"), file("b.pdf", "application/pdf")], upload, (p) => progress.push(p)), { kind: "invalid", error: INVALID_TYPE });
    assert.deepEqual(sent, []);
    const three = [file("a.png", "image/png"), file("b.txt", "application/octet-stream"), file("c.md", "text/markdown")];
    assert.deepEqual(await uploadBatch(three, upload, (p) => progress.push(p)), { kind: "done", status: "Successfully uploaded 3 files." });
    assert.deepEqual(progress, [0, 33, 67, 100]);
    assert.deepEqual(await uploadBatch([three[0]], upload, () => {}), { kind: "done", status: "Successfully uploaded 1 file." });
  });

  it("stop at the first failed upload, with its message or the fallback", async () => {
    const sent: string[] = [];
    const failing = (message: string | null) => async (f: { name: string }) => {
      if (f.name === "b.png") throw message === null ? {} : new Error(message);
      sent.push(f.name);
    };
    const files = [file("a.png", "image/png"), file("b.png", "image/png"), file("c.png", "image/png")];
    assert.deepEqual(await uploadBatch(files, failing("Quota"), () => {}), { kind: "failed", error: "Quota", done: 1 });
    assert.deepEqual(await uploadBatch(files, failing(null), () => {}), { kind: "failed", error: "Unable to complete upload.", done: 1 });
    assert.deepEqual(sent, ["a.png", "a.png"]);
  });

  it("delete one after another and keep what was deleted when one fails", async () => {
    const gone: string[] = [];
    assert.deepEqual(await deleteBatch(["a", "b"], async (id) => gone.push(id)), { ok: true, status: "Deleted 2 files." });
    const failing = await deleteBatch(["c", "d", "e"], async (id) => {
      if (id === "d") throw {};
      gone.push(id);
    });
    assert.deepEqual(failing, { ok: false, error: "Unable to delete some files." });
    assert.deepEqual(gone, ["a", "b", "c"]);
  });

  it("name drawings after the time", () => {
    assert.equal(drawingFileName(1718000000123), "drawing-1718000000123.png");
  });
});

describe("downloads", () => {
  function environment(host: boolean, pick: string | null) {
    const calls: string[] = [];
    const env: DownloadEnvironment = {
      isDesktopHost: () => host,
      chooseSavePath: async (name) => {
        calls.push(`dialog ${name}`);
        return pick;
      },
      fetchBytes: async (f) => {
        calls.push(`fetch ${f.file_name}`);
        return new Blob(["hello"]);
      },
      writeBytes: async (path, bytes) => {
        calls.push(`write ${path} ${bytes.length}`);
      },
      browserDownload: (blob, name) => calls.push(`download ${name} ${blob.size}`),
    };
    return { env, calls };
  }
  const notes = row("n", "notes.txt", "text/plain");

  it("ask for the place first in the host, fetch only after a pick, and hand the bytes to the browser otherwise", async () => {
    const cases: [boolean, string | null, boolean, string[]][] = [
      [true, "/tmp/notes.txt", true, ["dialog notes.txt", "fetch notes.txt", "write /tmp/notes.txt 5"]],
      [true, null, false, ["dialog notes.txt"]],
      [false, null, true, ["fetch notes.txt", "download notes.txt 5"]],
    ];
    for (const [host, pick, saved, expected] of cases) {
      const { env, calls } = environment(host, pick);
      assert.equal(await downloadFile(notes, env), saved);
      assert.deepEqual(calls, expected);
    }
  });
});
