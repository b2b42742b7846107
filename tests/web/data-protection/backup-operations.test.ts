import assert from "node:assert/strict";
import { describe, it } from "node:test";
import JSZip from "jszip";
import {
  backupContentsOf,
  createBackupArchive,
  exportToFolder,
  importBackup,
  mediaFailureText,
  type BackupProgress,
} from "../../../web/data-protection/backup-operations";
import { folderSource, folderTarget, openArchiveSource, type HostFileSystem } from "../../../web/data-protection/backup-sources";
import { backupBackend, fileRow, newLog, PROJECT_ID, sampleContents } from "./fixtures";

const NOW = new Date("2026-06-04T08:00:00.000Z");
const bytesOf = (text: string) => new TextEncoder().encode(text);

/** A backend holding the sample project and its three objects. */
function seeded() {
  const env = backupBackend();
  const contents = sampleContents();
  contents.files.forEach((file, i) => env.objects.set(file.file_path, bytesOf(`media ${i} of ${file.id}`)));
  return { ...env, contents };
}

async function archiveOf(env: ReturnType<typeof seeded>, progress: BackupProgress[] = []) {
  const log = newLog();
  const result = await createBackupArchive(env.contents, env.store, { now: NOW, progress: (p) => progress.push(p), log });
  return { ...result, log, bytes: new Uint8Array(await result.archive.arrayBuffer()) };
}

/** A host file system in memory that refuses any path with a ".." segment, as the host's scope would. */
function memoryFs(files = new Map<string, Uint8Array>()): HostFileSystem & { files: Map<string, Uint8Array> } {
  const check = (path: string) => {
    if (path.split(/[\\/]/).includes("..")) throw new Error(`forbidden path: ${path}`);
    return path;
  };
  return {
    files,
    async readText(path) {
      const found = files.get(check(path));
      if (!found) throw new Error(`not found: ${path}`);
      return new TextDecoder().decode(found);
    },
    async readBytes(path) {
      const found = files.get(check(path));
      if (!found) throw new Error(`not found: ${path}`);
      return found;
    },
    async writeText(path, text) {
      files.set(check(path), bytesOf(text));
    },
    async writeBytes(path, bytes) {
      files.set(check(path), bytes);
    },
    async makeDirectory(path) {
      check(path);
    },
    async list(path) {
      const prefix = `${check(path)}/`;
      const names = [...files.keys()].filter((key) => key.startsWith(prefix)).map((key) => key.slice(prefix.length));
      if (names.length === 0) throw new Error(`not found: ${path}`);
      return names.filter((name) => !name.includes("/"));
    },
  };
}

describe("backup archive", () => {
  it("holds the layout in order, media named by id and name, and reports media progress", async () => {
    const env = seeded();
    const progress: BackupProgress[] = [];
    const { bytes, media } = await archiveOf(env, progress);
    const zip = await JSZip.loadAsync(bytes, { checkCRC32: true });
    assert.deepEqual(Object.keys(zip.files), [
      "project.json",
      "chapters.json",
      "world_elements.json",
      "files.json",
      "media/",
      "media/f-1-cover.png",
      "media/f-2-cover.png",
      "media/f-3-.._.._escape.txt",
    ]);
    assert.equal(await zip.file("media/f-2-cover.png")!.async("string"), "media 1 of f-2");
    assert.deepEqual(media, { total: 3, failed: 0 });
    assert.deepEqual(
      progress.map((p) => (p.stage === "media" ? `${p.current}/${p.total}` : p.stage)),
      ["1/3", "2/3", "3/3", "zipping"],
    );
  });

  it("counts media that could not be downloaded instead of calling the backup a success", async () => {
    const env = seeded();
    env.failing.add(env.contents.files[1].file_path);
    const { bytes, media, log } = await archiveOf(env);
    assert.deepEqual(media, { total: 3, failed: 1 });
    assert.equal(mediaFailureText(media), "1 of 3 media files failed.");
    assert.equal(mediaFailureText({ total: 3, failed: 0 }), null);
    assert.match(String(log.warnings[0][0]), /^Failed to package file "cover.png"$/);
    const zip = await JSZip.loadAsync(bytes);
    assert.equal(zip.file("media/f-2-cover.png"), null);
  });

  it("keeps the library files of other projects out", () => {
    const contents = sampleContents();
    contents.files.push({ ...fileRow("f-9", "other.png"), project_id: "p-2" }, { ...fileRow("f-8", "loose.png"), project_id: null });
    assert.deepEqual(backupContentsOf(contents).files.map((file) => file.id), ["f-1", "f-2", "f-3"]);
  });
});

describe("archive import", () => {
  it("brings a deleted project back with the same ids, byte-identical text and its media", async () => {
    const env = seeded();
    const { bytes } = await archiveOf(env);
    // The project is gone: no rows, no objects.
    env.objects.clear();
    const progress: BackupProgress[] = [];
    const outcome = await importBackup(await openArchiveSource(bytes), env.store, { progress: (p) => progress.push(p), log: newLog() });
    assert.deepEqual(outcome, { total: 3, failed: 0 });
    const projects = env.backend.rows("projects");
    assert.deepEqual(projects.map((row) => row.id), [PROJECT_ID]);
    assert.equal(projects[0].invite_token, undefined);
    const chapters = env.backend.rows("chapters");
    assert.deepEqual(chapters.map((row) => row.id), ["c-1", "c-2"]);
    assert.equal(chapters[0].content.text, env.contents.chapters[0].content && (env.contents.chapters[0].content as { text: string }).text);
    assert.deepEqual(env.backend.rows("world_elements").map((row) => [row.id, row.type, row.attributes.workspaceKind]), [
      ["w-1", "character", undefined],
      ["w-2", "timeline", "calendar"],
    ]);
    assert.deepEqual([...env.objects.keys()].sort(), env.contents.files.map((file) => file.file_path).sort());
    assert.equal(new TextDecoder().decode(env.objects.get(env.contents.files[1].file_path)), "media 1 of f-2");
    assert.deepEqual(
      progress.map((p) => ("current" in p ? `${p.stage} ${p.current}/${p.total}` : p.stage)),
      ["project", "chapters 0/2", "chapters 1/2", "chapters 2/2", "world 0/2", "world 1/2", "world 2/2", "upload 0/3", "upload 1/3", "upload 2/3", "upload 3/3"],
    );
  });

  it("reads media of older archives by their file name", async () => {
    const env = seeded();
    const zip = new JSZip();
    const { bytes } = await archiveOf(env);
    const current = await JSZip.loadAsync(bytes);
    for (const name of ["project.json", "chapters.json", "world_elements.json", "files.json"]) zip.file(name, await current.file(name)!.async("string"));
    zip.file("media/cover.png", "old cover");
    env.objects.clear();
    const outcome = await importBackup(await openArchiveSource(await zip.generateAsync({ type: "uint8array" })), env.store, { progress: () => {}, log: newLog() });
    assert.deepEqual(outcome, { total: 3, failed: 0 });
    assert.equal(new TextDecoder().decode(env.objects.get(env.contents.files[0].file_path)), "old cover");
    // The entry missing from the old archive is skipped, not uploaded empty.
    assert.equal(env.objects.has(env.contents.files[2].file_path), false);
  });

  it("refuses an archive without files.json and writes nothing", async () => {
    const env = seeded();
    const zip = new JSZip();
    zip.file("project.json", JSON.stringify({ project: env.contents.project }));
    zip.file("chapters.json", "[]");
    zip.file("world_elements.json", "[]");
    env.objects.clear();
    await assert.rejects(
      importBackup(await openArchiveSource(await zip.generateAsync({ type: "uint8array" })), env.store, { progress: () => {}, log: newLog() }),
      /Missing structural JSON files in backup zip\./,
    );
    assert.deepEqual(env.backend.log.filter((request) => request.op !== "select"), []);
    assert.equal(env.objects.size, 0);
  });

  it("undoes its row writes when the backend refuses one: created rows removed, replaced rows put back", async () => {
    const env = seeded();
    const { bytes } = await archiveOf(env);
    // The project and its first chapter exist with other text; the rest is new.
    env.backend.rows("projects").push({ ...env.contents.project, title: "Before" });
    env.backend.rows("chapters").push({ ...env.contents.chapters[0], content: { text: "<p>before</p>" } });
    env.objects.clear();
    env.backend.failWhen = (request) =>
      request.table === "world_elements" && request.op === "upsert" && JSON.stringify(request.payload).includes('"w-2"')
        ? { message: "new row violates row-level security policy", code: "42501" }
        : null;
    const log = newLog();
    await assert.rejects(importBackup(await openArchiveSource(bytes), env.store, { progress: () => {}, log }), { code: "42501" });
    assert.deepEqual(env.backend.rows("projects").map((row) => row.title), ["Before"]);
    assert.deepEqual(env.backend.rows("chapters").map((row) => [row.id, row.content.text]), [["c-1", "<p>before</p>"]]);
    assert.deepEqual(env.backend.rows("world_elements"), []);
    assert.deepEqual(env.backend.rows("files"), []);
    assert.equal(env.objects.size, 0);
    assert.deepEqual(log.errors, []);
  });

  it("reports media that could not be uploaded and keeps the rows", async () => {
    const env = seeded();
    const { bytes } = await archiveOf(env);
    env.failing.add(env.contents.files[0].file_path);
    const log = newLog();
    const outcome = await importBackup(await openArchiveSource(bytes), env.store, { progress: () => {}, log });
    assert.deepEqual(outcome, { total: 3, failed: 1 });
    assert.match(String(log.warnings[0][0]), /^Failed to restore attachment file "cover.png"$/);
    assert.equal(env.backend.rows("chapters").length, 2);
  });
});

describe("folder backups", () => {
  it("round trip: every name stays one component inside media, and the import uploads it again", async () => {
    const env = seeded();
    const fs = memoryFs();
    const progress: BackupProgress[] = [];
    const outcome = await exportToFolder(env.contents, env.store, folderTarget("/backups/novel", fs), { now: NOW, progress: (p) => progress.push(p), log: newLog() });
    assert.deepEqual(outcome, { total: 3, failed: 0 });
    assert.deepEqual([...fs.files.keys()], [
      "/backups/novel/project.json",
      "/backups/novel/chapters.json",
      "/backups/novel/world_elements.json",
      "/backups/novel/files.json",
      "/backups/novel/media/f-1-cover.png",
      "/backups/novel/media/f-2-cover.png",
      "/backups/novel/media/f-3-.._.._escape.txt",
    ]);
    assert.deepEqual(progress.map((p) => ("current" in p ? `${p.current}/${p.total}` : p.stage)), ["0/3", "1/3", "2/3", "3/3"]);

    env.objects.clear();
    const imported = await importBackup(folderSource("/backups/novel", fs, newLog()), env.store, { progress: () => {}, log: newLog() });
    assert.deepEqual(imported, { total: 3, failed: 0 });
    assert.equal(new TextDecoder().decode(env.objects.get(env.contents.files[2].file_path)), "media 2 of f-3");
  });

  it("uses backslashes for Windows folders", async () => {
    const env = seeded();
    const fs = memoryFs();
    await exportToFolder(env.contents, env.store, folderTarget("C:\\Users\\me\\Backup\\", fs), { now: NOW, progress: () => {}, log: newLog() });
    assert.ok(fs.files.has("C:\\Users\\me\\Backup\\media\\f-1-cover.png"));
  });

  it("reads only media the folder lists: a file name in files.json cannot reach outside", async () => {
    const env = seeded();
    const fs = memoryFs();
    await exportToFolder(env.contents, env.store, folderTarget("/b", fs), { now: NOW, progress: () => {}, log: newLog() });
    // A tampered index names a file outside the folder; the legacy lookup must not follow it.
    const files = JSON.parse(new TextDecoder().decode(fs.files.get("/b/files.json")));
    files[0].id = "x";
    files[0].file_name = "../../../etc/passwd";
    fs.files.set("/b/files.json", bytesOf(JSON.stringify(files)));
    const read: string[] = [];
    const spy: HostFileSystem = { ...fs, readBytes: (path) => (read.push(path), fs.readBytes(path)) };
    env.objects.clear();
    const outcome = await importBackup(folderSource("/b", spy, newLog()), env.store, { progress: () => {}, log: newLog() });
    assert.deepEqual(outcome, { total: 3, failed: 0 });
    assert.deepEqual(read, ["/b/media/f-2-cover.png", "/b/media/f-3-.._.._escape.txt"]);
  });

  it("a folder without a media folder imports its rows and uploads nothing", async () => {
    const env = seeded();
    const fs = memoryFs();
    await exportToFolder({ ...env.contents, files: [] }, env.store, folderTarget("/b", fs), { now: NOW, progress: () => {}, log: newLog() });
    env.objects.clear();
    const outcome = await importBackup(folderSource("/b", fs, newLog()), env.store, { progress: () => {}, log: newLog() });
    assert.deepEqual(outcome, { total: 0, failed: 0 });
    assert.equal(env.backend.rows("chapters").length, 2);
  });
});
