// Backup archives on the data page against the real backend and the
// exported site: the archive's name and layout, a full round trip through a
// deleted project, a refused archive, media failures and progress.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import JSZip from "jszip";
import type { Browser, Page } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, startShellStack, type Account, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;
const scratch = mkdtempSync(path.join(tmpdir(), "data-backup-"));

before(async () => {
  stack = await startShellStack();
  ({ backend, site, browser } = stack);
});

after(async () => {
  await stack?.stop();
  rmSync(scratch, { recursive: true, force: true });
});

const CHAPTER_HTML = "<p>It was “a dark” night — ünïcode ✓ &amp; <strong>bold</strong></p><p>Second   paragraph.</p>";
const FIXED_NOW = new Date("2026-06-04T10:30:00.000Z");

interface Seeded {
  projectId: string;
  chapterId: string;
  media: Array<{ id: string; path: string; bytes: Buffer }>;
}

/** The bootstrapped project renamed "My Novel!", with text, a calendar and two uploads that share a file name. */
async function seed(account: Account, page: Page): Promise<Seeded> {
  const projectId = await page.evaluate(() => localStorage.getItem("tovik.activeProjectId"));
  assert.ok(projectId);
  const c = account.client;
  assert.equal((await c.from("projects").update({ title: "My Novel!" }).eq("id", projectId)).error, null);
  const chapters = await c.from("chapters").select("id").eq("project_id", projectId);
  const chapterId = chapters.data![0].id as string;
  assert.equal((await c.from("chapters").update({ content: { text: CHAPTER_HTML }, word_count: 9 }).eq("id", chapterId)).error, null);
  const calendar = await c
    .from("world_elements")
    .insert({ project_id: projectId, type: "timeline", name: "Court Calendar", description: "", attributes: { workspaceKind: "calendar", mode: "custom" } });
  assert.equal(calendar.error, null);
  const media: Seeded["media"] = [];
  for (const [i, bytes] of [Buffer.from("first picture bytes"), Buffer.from([0, 255, 1, 254, 2, 253])].entries()) {
    const objectPath = `${account.id}/backup-test/${i}-map.png`;
    assert.equal((await c.storage.from("user-uploads").upload(objectPath, bytes, { contentType: "image/png" })).error, null);
    const row: { data: { id: string } | null; error: unknown } = await c
      .from("files")
      .insert({ user_id: account.id, project_id: projectId, file_name: "map.png", file_path: objectPath, file_size: bytes.length, mime_type: "image/png" })
      .select()
      .single();
    assert.equal(row.error, null);
    media.push({ id: row.data!.id, path: objectPath, bytes });
  }
  return { projectId, chapterId, media };
}

async function openBackups(page: Page): Promise<void> {
  await page.goto(`${site.origin}/dashboard/data`);
  await page.locator("[data-data-page]").waitFor();
  await page.getByRole("tab", { name: "Backups" }).click();
}

async function downloadBackup(page: Page): Promise<{ name: string; file: string }> {
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Generate and Download Backup (.zip)" }).click()]);
  const file = path.join(scratch, `${Date.now()}-${download.suggestedFilename()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file };
}

function status(page: Page) {
  return page.locator("[data-backup-status]");
}

describe("backup archives", () => {
  it("downloads tovik-backup-my-novel--<date>.zip in the stored layout, then brings a deleted project back whole", async () => {
    const account = await createAccount(backend, "backup-roundtrip");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const seeded = await seed(account, page);
    await page.clock.setFixedTime(FIXED_NOW);
    await openBackups(page);

    const { name, file } = await downloadBackup(page);
    assert.equal(name, "tovik-backup-my-novel--2026-06-04.zip");
    await status(page).filter({ hasText: "Backup downloaded successfully!" }).waitFor();

    const info = execFileSync("zipinfo", [file], { encoding: "utf8" });
    const lines = info.split("\n").filter((line) => /^[-d]/.test(line));
    assert.deepEqual(
      lines.map((line) => line.split(/\s+/).at(-1)),
      // The workspace lists files newest first, and the archive keeps that order.
      ["project.json", "chapters.json", "world_elements.json", "files.json", "media/", ...[...seeded.media].reverse().map((m) => `media/${m.id}-map.png`)],
    );
    for (const line of lines) assert.match(line, / stor /, line);

    const zip = await JSZip.loadAsync(readFileSync(file), { checkCRC32: true });
    const projectJson = JSON.parse(await zip.file("project.json")!.async("string"));
    assert.equal(projectJson.versionCode, 1005);
    assert.equal(projectJson.exported_at, FIXED_NOW.toISOString());
    assert.equal("invite_token" in projectJson.project, false);
    const elements = JSON.parse(await zip.file("world_elements.json")!.async("string"));
    const calendar = elements.find((row: { name: string }) => row.name === "Court Calendar");
    assert.equal(calendar.type, "timeline");
    assert.equal(calendar.attributes.workspaceKind, "calendar");

    // Delete the project with its objects; the next load bootstraps a new one.
    for (const m of seeded.media) await account.client.storage.from("user-uploads").remove([m.path]);
    assert.equal((await account.client.from("projects").delete().eq("id", seeded.projectId)).error, null);
    await openBackups(page);
    await page.locator("[data-backup-file-input]").setInputFiles(file);
    await status(page).filter({ hasText: "Project backup imported successfully!" }).waitFor();

    const project = await account.client.from("projects").select("id, title").eq("id", seeded.projectId).single();
    assert.deepEqual(project.data, { id: seeded.projectId, title: "My Novel!" });
    const chapter = await account.client.from("chapters").select("id, content").eq("id", seeded.chapterId).single();
    assert.equal((chapter.data!.content as { text: string }).text, CHAPTER_HTML);
    const files = await account.client.from("files").select("id").eq("project_id", seeded.projectId).order("file_path");
    assert.deepEqual(files.data!.map((row) => row.id), seeded.media.map((m) => m.id));
    for (const m of seeded.media) {
      const object = await account.client.storage.from("user-uploads").download(m.path);
      assert.deepEqual(Buffer.from(await object.data!.arrayBuffer()), m.bytes);
    }
    const restored = await account.client.from("world_elements").select("type, attributes").eq("name", "Court Calendar").single();
    assert.equal(restored.data!.type, "timeline");
    await context.close();
  });

  it("refuses an archive without files.json and writes nothing", async () => {
    const account = await createAccount(backend, "backup-refused");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const projectId = (await page.evaluate(() => localStorage.getItem("tovik.activeProjectId")))!;
    const zip = new JSZip();
    zip.file("project.json", JSON.stringify({ project: { id: projectId, title: "Overwritten", user_id: account.id } }));
    zip.file("chapters.json", JSON.stringify([{ id: "7b0ad7a4-0000-4000-8000-000000000001", project_id: projectId, title: "Intruder", content: { text: "" }, order_index: 5, word_count: 0 }]));
    zip.file("world_elements.json", "[]");
    const archive = await zip.generateAsync({ type: "nodebuffer" });
    await openBackups(page);
    const writes: string[] = [];
    page.on("request", (request) => {
      if (request.method() !== "GET" && request.method() !== "HEAD" && request.method() !== "OPTIONS" && /\/(rest|storage)\/v1\//.test(request.url())) writes.push(`${request.method()} ${request.url()}`);
    });
    await page.locator("[data-backup-file-input]").setInputFiles({ name: "broken.zip", mimeType: "application/zip", buffer: archive });
    await page.locator('[data-message-banner] [role="alert"]').filter({ hasText: "Failed to import project backup." }).waitFor();
    assert.deepEqual(writes, []);
    const project = await account.client.from("projects").select("title").eq("id", projectId).single();
    assert.notEqual(project.data!.title, "Overwritten");
    const chapters = await account.client.from("chapters").select("title").eq("project_id", projectId);
    assert.deepEqual(chapters.data!.map((row) => row.title), ["Chapter 1"]);
    await context.close();
  });

  it("shows media progress with counts and reports failed media instead of success", async () => {
    const account = await createAccount(backend, "backup-media");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account);
    const seeded = await seed(account, page);
    await openBackups(page);
    // Slow every object download so the progress is seen; the second one fails.
    await context.route("**/storage/v1/object/**", async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 600));
      if (route.request().url().includes(encodeURI(seeded.media[1].path))) return route.abort();
      return route.fallback();
    });
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Generate and Download Backup (.zip)" }).click(),
      status(page).filter({ hasText: "Downloading media files (1/2)..." }).waitFor(),
      status(page).filter({ hasText: "Downloading media files (2/2)..." }).waitFor(),
    ]);
    await status(page).filter({ hasText: "1 of 2 media files failed." }).waitFor();
    assert.equal(await page.locator("[data-backup-status='error']").count(), 1);
    const zip = await JSZip.loadAsync(readFileSync(await download.path()));
    assert.deepEqual(
      Object.keys(zip.files).filter((name) => name.startsWith("media/")),
      ["media/", `media/${seeded.media[0].id}-map.png`],
    );
    await context.close();
  });
});
