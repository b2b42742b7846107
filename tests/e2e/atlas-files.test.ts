// The file library against the real backend, in one signed-in page: what
// may be uploaded and the progress of a batch, size texts, "Select all"
// over the visible files, a cancelled bulk delete, a text preview shown as
// text, and the drawing board, which opens and saves without a single
// request outside the site and the backend, and stays open when its upload
// fails.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { type RunningBackend, type RunningServer } from "./support/harness";
import { BUILT_IN_BACKEND, startShellStack, type ShellStack } from "./shell-support";
import { png, signedIn, type Signed, waitFor } from "./story-bible-entries-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let s: Signed;

const fileNames = async (): Promise<string[]> => ((await s.account.client.from("files").select("file_name").order("file_name")).data ?? []).map((r) => (r as { file_name: string }).file_name);
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

before(async () => {
  stack = await startShellStack();
  ({ backend, site } = stack);
  s = await signedIn(stack.browser, backend, site.origin, "atlas-files", "/dashboard/files", 1440);
});

after(() => stack?.stop());

describe("file library", () => {
  it("refuses a batch with a PDF, accepts notes.txt of any type and steps the progress of three uploads", async () => {
    const { page } = s;
    await page.locator("[data-files-empty]").waitFor();
    const chooser = page.locator("[data-files-chooser]");
    const picture = { name: "a.png", mimeType: "image/png", buffer: png(8, 8, [200, 0, 0]) };
    await chooser.setInputFiles([picture, { name: "b.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4") }]);
    await page.locator("[data-files-error]").getByText("Invalid file type(s) detected. Only images and text files are allowed.").waitFor();
    assert.deepEqual(await fileNames(), []);

    // Each upload waits a little, so that every step of the figure is drawn.
    await page.route("**/storage/v1/object/**", async (route) => {
      if (route.request().method() === "POST") await sleep(400);
      await route.fallback();
    });
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { pillTexts: string[] }).pillTexts = seen;
      new MutationObserver(() => {
        const text = document.querySelector("[data-page-header] [data-save-state=saving]")?.textContent ?? "";
        if (text && seen[seen.length - 1] !== text) seen.push(text);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await chooser.setInputFiles([
      picture,
      { name: "notes.txt", mimeType: "application/octet-stream", buffer: Buffer.from("<b>bold</b> & stuff") },
      { name: "c.md", mimeType: "text/markdown", buffer: Buffer.from("# c") },
    ]);
    await page.locator("[data-files-status]").getByText("Successfully uploaded 3 files.").waitFor();
    await page.unroute("**/storage/v1/object/**");
    assert.deepEqual(await page.evaluate(() => (window as unknown as { pillTexts: string[] }).pillTexts), ["Uploading 0%", "Uploading 33%", "Uploading 67%", "Uploading 100%"]);
    assert.deepEqual(await fileNames(), ["a.png", "c.md", "notes.txt"]);
  });

  it("writes sizes, selects the visible files, and a cancelled bulk delete deletes nothing", async () => {
    const { page } = s;
    const rows = [
      ["Big.pdf", 1_048_576],
      ["Half.pdf", 1_572_864],
      ["Empty.pdf", 0],
    ] as const;
    for (const [name, size] of rows) {
      const inserted = await s.account.client
        .from("files")
        .insert({ user_id: s.account.id, project_id: s.projectId, file_name: name, file_path: `${s.account.id}/files/1-${name}`, file_size: size, mime_type: "application/pdf" });
      assert.equal(inserted.error, null);
    }
    await page.reload();
    await page.getByRole("button", { name: "Toggle list view" }).click();
    const sizeOf = (name: string) => page.locator("[data-file-row]", { hasText: name }).locator("[data-file-size]").textContent();
    const expected: [string, string][] = [
      ["Big.pdf", "1 MB"],
      ["Half.pdf", "1.5 MB"],
      ["Empty.pdf", "0 B"],
    ];
    for (const [name, text] of expected) assert.equal(await sizeOf(name), text, name);

    await page.locator("[data-files-filter=document]").click();
    await page.locator("[data-file-row]", { hasText: "Big.pdf" }).click();
    const selectAll = page.locator("[data-files-select-all]");
    assert.equal(await selectAll.textContent(), "Select all");
    await selectAll.click();
    assert.equal(await selectAll.textContent(), "Unselect all", "3 of 3 visible files selected");
    await page.getByPlaceholder("Search assets...").fill("half");
    assert.equal(await selectAll.textContent(), "Select all", "3 selected but 1 visible");
    await selectAll.click();
    assert.equal(await page.locator("[data-file-row] input:checked").count(), 1);
    assert.equal(await selectAll.textContent(), "Unselect all");

    await page.getByRole("button", { name: "Delete", exact: true }).first().click();
    await page.locator("[data-confirm-question]").getByText("Are you sure you want to delete 1 files?").waitFor();
    await page.getByRole("button", { name: "Cancel" }).click();
    await sleep(500);
    assert.equal((await fileNames()).length, 6, "nothing deleted");
    await page.getByPlaceholder("Search assets...").fill("");
    await page.locator("[data-files-filter=all]").click();
  });

  it("previews a text file as text, never as markup", async () => {
    const { page } = s;
    await page.locator("[data-file-row]", { hasText: "notes.txt" }).getByRole("button", { name: "Preview" }).click();
    const text = page.locator("[data-preview-text]");
    await text.waitFor();
    assert.equal(await text.textContent(), "<b>bold</b> & stuff");
    assert.equal(await page.locator("[data-file-preview] b").count(), 0);
    await page.locator("[data-file-preview]").getByRole("button", { name: "Close", exact: true }).last().click();
  });

  it("the drawing board works offline from our own files, keeps the drawing when the upload fails and saves drawing-<ms>.png", async () => {
    const { page } = s;
    const allowed = new Set([new URL(site.origin).origin, new URL(BUILT_IN_BACKEND).origin]);
    const foreign: string[] = [];
    const watch = (request: { url(): string }) => {
      const url = request.url();
      if (url.startsWith("data:") || url.startsWith("blob:")) return;
      if (!allowed.has(new URL(url).origin)) foreign.push(url);
    };
    page.on("request", watch);

    await page.getByRole("button", { name: "Draw", exact: true }).click();
    const board = page.locator("[data-drawing-board]");
    await board.waitFor();
    await board.getByText("Loading drawing tool...").waitFor({ state: "detached", timeout: 30000 });
    const canvas = (await board.locator("canvas").last().boundingBox())!;
    await page.mouse.click(canvas.x + canvas.width - 40, canvas.y + canvas.height - 40);
    await page.keyboard.press("r");
    await page.mouse.move(canvas.x + canvas.width / 2 - 80, canvas.y + canvas.height / 2 - 60);
    await page.mouse.down();
    await page.mouse.move(canvas.x + canvas.width / 2 + 80, canvas.y + canvas.height / 2 + 60, { steps: 8 });
    await page.mouse.up();
    // Text makes the canvas load its hand-drawn font.
    await page.keyboard.press("t");
    await page.mouse.click(canvas.x + 120, canvas.y + 120);
    await page.keyboard.type("Harbor");
    await page.keyboard.press("Escape");

    await page.route("**/storage/v1/object/**", (route) =>
      route.request().method() === "POST" ? route.fulfill({ status: 500, contentType: "application/json", body: '{"message":"Storage is down"}' }) : route.fallback(),
    );
    await board.locator("[data-drawing-save]").click();
    await page.locator("[data-files-error]").waitFor();
    assert.equal(await board.isVisible(), true, "a failed upload keeps the board open");
    assert.equal(await board.locator("canvas").count() > 0, true);
    await page.unroute("**/storage/v1/object/**");

    await board.locator("[data-drawing-save]").click();
    await board.waitFor({ state: "detached", timeout: 20000 });
    const drawings = await waitFor(
      async () => (await s.account.client.from("files").select("file_name, mime_type").like("file_name", "drawing-%")).data ?? [],
      (list) => list.length === 1,
      "the drawing to be stored",
    );
    assert.match((drawings[0] as { file_name: string }).file_name, /^drawing-\d{13}\.png$/);
    assert.equal((drawings[0] as { mime_type: string }).mime_type, "image/png");
    page.off("request", watch);
    assert.deepEqual(foreign, [], "no request outside the site and the backend");
  });
});
