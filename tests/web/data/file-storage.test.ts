import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import {
  configureDataServices,
  createCharacterImageSignedUrl,
  deleteWorkspaceFileByPath,
  resolveStorageImages,
  slugifyFileName,
  uploadCharacterImage,
  uploadWorkspaceFile,
} from "../../../web/foundation/data";
import { clearSignedUrlCache } from "../../../web/foundation/data/storage";
import { FakeBackend } from "../support/fake-supabase";

let backend: FakeBackend;
let now = 1_700_000_000_000;
let restore: () => void;

beforeEach(() => {
  backend = new FakeBackend();
  backend.clock = () => now;
  backend.signIn({ id: "u1", user_metadata: {} });
  restore = configureDataServices({ getClient: async () => backend.client(), now: () => now });
  clearSignedUrlCache();
});
afterEach(() => restore());

function file(size: number, name = "a.txt", type = "text/plain") {
  return new File([new Uint8Array(size)], name, { type });
}

describe("slug of a file name", () => {
  const cases: [string, string][] = [
    ["My Photo (1).JPG", "my-photo-1-.jpg"],
    ["--a__b--", "a-b"],
    ["日本語", ""],
    ["ok.tar.gz", "ok.tar.gz"],
    ["../../etc/passwd", "..-..-etc-passwd"],
  ];
  for (const [input, expected] of cases) it(`${JSON.stringify(input)} → ${JSON.stringify(expected)}`, () => assert.equal(slugifyFileName(input), expected));
});

describe("upload quota", () => {
  const cases: { name: string; profile: Record<string, unknown> | null; size: number; allowed: boolean }[] = [
    { name: "used + size equal to the limit", profile: { storage_used: 600, storage_limit: 1000 }, size: 400, allowed: true },
    { name: "one byte over the limit", profile: { storage_used: 600, storage_limit: 1000 }, size: 401, allowed: false },
    { name: "no profile row, 32 GiB exactly", profile: null, size: 34_359_738_368, allowed: true },
    { name: "a profile without a limit, one byte over 32 GiB", profile: { storage_used: 1, storage_limit: null }, size: 34_359_738_368, allowed: false },
  ];
  for (const c of cases) {
    it(`${c.name}: ${c.allowed ? "uploads" : "refused before any upload"}`, async () => {
      if (c.profile) backend.rows("profiles").push({ id: "u1", ...c.profile });
      // A blob that claims a size without holding the bytes.
      const blob = Object.assign(new Blob([]), {}) as Blob & { name?: string };
      Object.defineProperty(blob, "size", { value: c.size });
      Object.defineProperty(blob, "name", { value: "big.bin" });
      const upload = uploadWorkspaceFile("p", blob);
      if (c.allowed) {
        const row = await upload;
        assert.equal(row.file_size, c.size);
      } else {
        await assert.rejects(upload, { message: "This upload would exceed your available Supabase storage quota." });
        assert.deepEqual(backend.storageLog, []);
        assert.ok(!backend.log.some((r) => r.table === "files"));
      }
    });
  }

  it("nobody signed in cannot upload", async () => {
    backend.user = null;
    await assert.rejects(uploadWorkspaceFile("p", file(1)), { message: "You need to be signed in to upload files." });
  });
});

describe("upload", () => {
  it("writes the object with the upload options and a row naming it", async () => {
    const row = await uploadWorkspaceFile(null, file(3, "Draft #2.TXT"));
    assert.equal(row.file_path, `u1/files/${now}-draft-2.txt`);
    assert.equal(row.project_id, null);
    assert.equal(row.file_name, "Draft #2.TXT");
    assert.deepEqual(backend.storageLog[0].args[2], { cacheControl: "3600", upsert: false, contentType: "text/plain" });
  });

  it("a file without a type goes without a content type and with a null mime type", async () => {
    const row = await uploadCharacterImage("p", "c", file(3, "face.png", ""));
    assert.equal(row.mime_type, null);
    assert.equal(row.file_path, `u1/characters/p/c/${now}-face.png`);
    assert.ok(!("contentType" in (backend.storageLog[0].args[2] as object)));
  });

  it("a name of only foreign characters leaves the object name ending in the time and a dash", async () => {
    const row = await uploadWorkspaceFile("p", file(1, "写真"));
    assert.ok(row.file_path.endsWith(`/${now}-`), row.file_path);
  });

  it("a failing row insert removes the uploaded object and throws the insert's error", async () => {
    const failure = { message: "insert refused" };
    backend.failWhen = (r) => (r.op === "insert" && r.table === "files" ? failure : null);
    await assert.rejects(uploadWorkspaceFile("p", file(2)), (error) => error === failure);
    assert.deepEqual(backend.storageLog.map((s) => s.op), ["upload", "remove"]);
    assert.equal(backend.objects.size, 0);
  });

  it("deleting by a path no row names still removes the object", async () => {
    backend.objects.set("u1/files/1-x", { size: 1 });
    assert.equal(await deleteWorkspaceFileByPath("u1/files/1-x"), null);
    assert.equal(backend.objects.size, 0);
  });
});

describe("signed addresses", () => {
  const signCalls = () => backend.storageLog.filter((s) => s.op === "createSignedUrl").length;

  it("two calls at once for one path make one request and get the same address", async () => {
    backend.signedUrlDelay = 5;
    const [a, b] = await Promise.all([createCharacterImageSignedUrl("u1/x.png"), createCharacterImageSignedUrl("u1/x.png")]);
    assert.equal(a, b);
    assert.equal(signCalls(), 1);
    assert.deepEqual(backend.storageLog[0].args, ["user-uploads", "u1/x.png", 3600]);
  });

  const ages: [string, number, number][] = [
    ["one second before 59 minutes: cached", 59 * 60_000 - 1000, 1],
    ["exactly 59 minutes: asks again", 59 * 60_000, 2],
  ];
  for (const [name, age, expectedCalls] of ages) {
    it(name, async () => {
      await createCharacterImageSignedUrl("u1/x.png");
      now += age;
      await createCharacterImageSignedUrl("u1/x.png");
      assert.equal(signCalls(), expectedCalls);
    });
  }

  it("a failed request is not cached", async () => {
    backend.storageFailWhen = () => ({ message: "Object not found" });
    await assert.rejects(createCharacterImageSignedUrl("u1/x.png"), { message: "Object not found" });
    backend.storageFailWhen = () => null;
    assert.ok(await createCharacterImageSignedUrl("u1/x.png"));
    assert.equal(signCalls(), 2);
  });

  it("an empty path gives null without a request", async () => {
    assert.equal(await createCharacterImageSignedUrl(""), null);
    assert.equal(signCalls(), 0);
  });

  it("rich text without stored images comes back unchanged", async () => {
    const html = "<p>Plain <b>text</b>   with <img src='https://x.test/a.png'></p>";
    assert.equal(await resolveStorageImages(html), html);
    assert.equal(signCalls(), 0);
  });
});
