// The media picker in headless Chromium against the real backend: the
// dialog mounted alone inside the real workspace provider (a page bundled by
// this test), and image insertion on the full manuscript page of the
// exported site.
import assert from "node:assert/strict";
import { crc32, deflateSync } from "node:zlib";
import { after, before, describe, it } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { getChapterText } from "../../web/foundation/data/records";
import { bundleTestPage, launchBrowserForTestPages, type RunningBackend, type RunningServer } from "./support/harness";
import { createAccount, openShellContext, openSignedIn, type Account, startShellStack, type ShellStack } from "./shell-support";

let stack: ShellStack;
let backend: RunningBackend;
let site: RunningServer;
let browser: Browser;
let bundle: string;
let styleSheets: string[] = [];

before(async () => {
  stack = await startShellStack(launchBrowserForTestPages);
  ({ backend, site, browser } = stack);
  bundle = await bundleTestPage("tests/e2e/support/media-picker-page.tsx", backend);
  // The dialog's layout (its width, the canvas container) comes from the
  // site's own style sheet, so the bundled page links the exported one.
  const html = await (await fetch(`${site.origin}/dashboard`)).text();
  styleSheets = [...html.matchAll(/<link[^>]+rel="stylesheet"[^>]+href="([^"]+\.css)"/g)].map((match) => match[1]);
});

after(() => stack?.stop());

/** A PNG of one colour, made here so that the tests need no fixture files. */
function png(width: number, height: number, [r, g, b]: [number, number, number]): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body) >>> 0);
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(pixels)), chunk("IEND", Buffer.alloc(0))]);
}

interface FileRowSeen {
  id: string;
  project_id: string | null;
  file_name: string;
  file_path: string;
  file_size: number;
  mime_type: string | null;
}

async function libraryRows(account: Account): Promise<FileRowSeen[]> {
  const { data, error } = await account.client.from("files").select("id, project_id, file_name, file_path, file_size, mime_type");
  if (error) throw error;
  return data as FileRowSeen[];
}

/** The dialog alone, in a page signed in as `account` with its workspace loaded. */
async function openMediaPage(account: Account, viewport = { width: 1280, height: 900 }): Promise<{ context: BrowserContext; page: Page; logs: string[] }> {
  const context = await browser.newContext({ viewport });
  await context.route(`${site.origin}/__media-test/**`, (route) => {
    const url = new URL(route.request().url());
    if (url.pathname.endsWith(".js")) return route.fulfill({ contentType: "text/javascript", body: bundle });
    const links = styleSheets.map((href) => `<link rel="stylesheet" href="${href}">`).join("");
    return route.fulfill({ contentType: "text/html", body: `<!doctype html><html><head>${links}</head><body><div id="root"></div><script src="/__media-test/page.js"></script></body></html>` });
  });
  const page = await context.newPage();
  const logs: string[] = [];
  page.on("console", (message) => logs.push(message.text()));
  page.on("pageerror", (error) => logs.push(`page error: ${error}`));
  const query = new URLSearchParams({ email: account.email, password: account.password });
  await page.goto(`${site.origin}/__media-test/index.html?${query}`);
  await page.waitForFunction(() => Boolean((window as any).__media?.value?.workspace?.activeProject));
  return { context, page, logs };
}

async function openPicker(page: Page, initialImagePath: string | null = null) {
  await page.evaluate((initial) => (window as any).__media.open(initial), initialImagePath);
  await page.locator("[data-media-picker]").waitFor();
}

/** Adds a library file through the workspace, as any page of the workspace would. */
async function seedFile(page: Page, name: string, type: string, bytes: Buffer): Promise<FileRowSeen> {
  return page.evaluate(
    async ([fileName, fileType, base64]) => {
      const raw = atob(base64);
      const data = new Uint8Array(raw.length);
      for (let index = 0; index < raw.length; index++) data[index] = raw.charCodeAt(index);
      return (window as any).__media.value.uploadFileRecord(new File([data], fileName, { type: fileType }));
    },
    [name, type, bytes.toString("base64")] as const,
  );
}

async function waitForLog(logs: string[], prefix: string, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  while (!logs.some((line) => line.startsWith(prefix))) {
    assert.ok(Date.now() < deadline, `console had "${prefix}": ${logs.join(" | ")}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const selections = (page: Page) => page.evaluate(() => (window as any).__media.selections as string[]);
const pickerCount = (page: Page) => page.locator("[data-media-picker]").count();
const canvasData = (page: Page) => page.evaluate(() => (document.querySelector("[data-media-canvas]") as HTMLCanvasElement).toDataURL("image/png"));

async function pixel(page: Page, x: number, y: number): Promise<number[]> {
  return page.evaluate(
    ([px, py]) => Array.from((document.querySelector("[data-media-canvas]") as HTMLCanvasElement).getContext("2d")!.getImageData(px, py, 1, 1).data),
    [x, y] as const,
  );
}

/** Drags the mouse across the canvas between two points given in canvas pixels. */
async function stroke(page: Page, from: [number, number], to: [number, number]) {
  const canvas = page.locator("[data-media-canvas]");
  const box = (await canvas.boundingBox())!;
  const size = await canvas.evaluate((element) => ({ width: (element as HTMLCanvasElement).width, height: (element as HTMLCanvasElement).height }));
  const client = ([x, y]: [number, number]) => [box.x + (x * box.width) / size.width, box.y + (y * box.height) / size.height] as const;
  const [x0, y0] = client(from);
  const [x1, y1] = client(to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, { steps: 8 });
  await page.mouse.up();
}

async function enterDrawTab(page: Page): Promise<string> {
  await page.locator('[data-media-tab="draw"]').click();
  await page.locator("[data-media-canvas]").waitFor();
  // Prepared: sized and filled white.
  await page.waitForFunction(() => {
    const canvas = document.querySelector("[data-media-canvas]") as HTMLCanvasElement | null;
    return canvas !== null && canvas.width >= 720 && canvas.getContext("2d")!.getImageData(1, 1, 1, 1).data[3] === 255;
  });
  return canvasData(page);
}

describe("the media picker", () => {
  it("uploading an image adds it to the project's library, hands its path to the caller and closes", async () => {
    const account = await createAccount(backend, "media-upload");
    const { context, page } = await openMediaPage(account);
    await openPicker(page);
    // A new account has no images yet.
    assert.equal(await page.locator("[data-media-empty]").textContent(), "No images in workspace");

    await page.locator('[data-media-tab="upload"]').click();
    await page.getByText("Import from your computer").waitFor();
    await page.locator("[data-media-file-input]").setInputFiles({ name: "Harbour Sketch.png", mimeType: "image/png", buffer: png(4, 3, [0, 128, 255]) });
    await page.waitForFunction(() => (window as any).__media.selections.length === 1);
    const [chosen] = await selections(page);
    assert.equal(await pickerCount(page), 0, "the dialog closed");

    const rows = await libraryRows(account);
    assert.equal(rows.length, 1);
    const projectId = await page.evaluate(() => (window as any).__media.value.activeProjectId);
    assert.deepEqual(
      { path: rows[0].file_path, name: rows[0].file_name, type: rows[0].mime_type, project: rows[0].project_id },
      { path: chosen, name: "Harbour Sketch.png", type: "image/png", project: projectId },
    );
    assert.match(chosen, new RegExp(`^${account.id}/files/\\d+-harbour-sketch\\.png$`));
    await context.close();
  });

  it("the gallery lists the project's images newest first, searches in any case, and picking one closes", async () => {
    const account = await createAccount(backend, "media-gallery");
    const { context, page } = await openMediaPage(account);
    const map = await seedFile(page, "world-map.png", "image/png", png(8, 8, [200, 30, 30]));
    const portrait = await seedFile(page, "Portrait.png", "image/png", png(8, 8, [30, 200, 30]));
    await seedFile(page, "map-notes.txt", "text/plain", Buffer.from("not a picture"));
    await openPicker(page);

    const entries = page.locator("[data-gallery-entry]");
    await entries.first().waitFor();
    assert.deepEqual(await entries.evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-gallery-entry"))), [portrait.file_path, map.file_path]);
    // Thumbnails show through signed addresses.
    await page.waitForFunction(() => {
      const images = [...document.querySelectorAll("[data-gallery-entry] img")] as HTMLImageElement[];
      return images.length === 2 && images.every((image) => image.complete && image.naturalWidth === 8);
    });

    const search = page.locator("[data-media-search]");
    await search.fill("MAP");
    assert.deepEqual(await entries.evaluateAll((nodes) => nodes.map((node) => node.textContent)), ["world-map.png"]);
    await search.fill("castle");
    assert.equal(await page.locator("[data-media-empty]").textContent(), "No matching images found");

    await search.fill("map");
    await entries.first().click();
    assert.deepEqual(await selections(page), [map.file_path]);
    assert.equal(await pickerCount(page), 0);
    await context.close();
  });

  it("a failed upload keeps the dialog open, chooses nothing and reports to the console only", async () => {
    const account = await createAccount(backend, "media-fail");
    const { context, page, logs } = await openMediaPage(account);
    await context.route(`${backend.origin}/storage/v1/object/**`, (route) =>
      route.request().method() === "POST" ? route.fulfill({ status: 500, contentType: "application/json", body: '{"statusCode":"500","error":"internal","message":"disk on fire"}' }) : route.fallback(),
    );
    await openPicker(page);
    await page.locator('[data-media-tab="upload"]').click();
    await page.locator("[data-media-file-input]").setInputFiles({ name: "lost.png", mimeType: "image/png", buffer: png(2, 2, [0, 0, 0]) });
    await waitForLog(logs, "Failed to upload file");
    // The uploading mark is cleared: the button is offered again.
    await page.getByText("Import from your computer").waitFor();
    assert.equal(await page.locator("[data-media-body] button").isDisabled(), false);
    assert.equal(await pickerCount(page), 1, "the dialog stays open");
    assert.deepEqual(await selections(page), []);
    assert.equal(await page.locator("[data-media-file-input]").inputValue(), "", "the chooser was emptied");
    assert.deepEqual(await libraryRows(account), []);
    await context.close();
  });

  it("a file that is not an image is refused before anything is uploaded", async () => {
    const account = await createAccount(backend, "media-notimage");
    const { context, page, logs } = await openMediaPage(account);
    await openPicker(page);
    await page.locator('[data-media-tab="upload"]').click();
    await page.locator("[data-media-file-input]").setInputFiles({ name: "script.html", mimeType: "text/html", buffer: Buffer.from("<script>alert(1)</script>") });
    await waitForLog(logs, "Failed to upload file");
    assert.equal(await pickerCount(page), 1);
    assert.deepEqual(await libraryRows(account), []);
    await context.close();
  });

  describe("drawing", () => {
    const cases = [
      { name: "a wide dialog gives the canvas its container's width", viewport: { width: 1280, height: 900 }, wide: true },
      { name: "a narrow dialog keeps 720 canvas pixels, shown squeezed", viewport: { width: 700, height: 900 }, wide: false },
    ];
    for (const { name, viewport, wide } of cases) {
      it(name, async () => {
        const account = await createAccount(backend, "media-size");
        const { context, page } = await openMediaPage(account, viewport);
        await openPicker(page);
        await enterDrawTab(page);
        const measured = await page.evaluate(() => {
          const canvas = document.querySelector("[data-media-canvas]") as HTMLCanvasElement;
          return { width: canvas.width, height: canvas.height, container: canvas.parentElement!.clientWidth, shown: canvas.getBoundingClientRect().height };
        });
        assert.equal(measured.height, 480);
        assert.equal(measured.shown, 480);
        if (wide) {
          assert.ok(measured.container > 720, `container ${measured.container}`);
          assert.equal(measured.width, measured.container);
        } else {
          assert.ok(measured.container < 720, `container ${measured.container}`);
          assert.equal(measured.width, 720);
        }
        await context.close();
      });
    }

    it("two strokes and two undos return to the blank canvas; undo on a blank canvas does nothing", async () => {
      const account = await createAccount(backend, "media-undo");
      const { context, page } = await openMediaPage(account);
      await openPicker(page);
      const blank = await enterDrawTab(page);
      const undo = page.getByRole("button", { name: "Undo" });
      await undo.click();
      assert.equal(await canvasData(page), blank);

      await stroke(page, [100, 100], [300, 100]);
      const afterOne = await canvasData(page);
      assert.notEqual(afterOne, blank);
      assert.deepEqual(await pixel(page, 200, 100), [17, 17, 17, 255], "the brush paints #111111");
      await stroke(page, [100, 300], [300, 300]);
      assert.notEqual(await canvasData(page), afterOne);

      await undo.click();
      await page.waitForFunction((expected) => (document.querySelector("[data-media-canvas]") as HTMLCanvasElement).toDataURL("image/png") === expected, afterOne);
      await undo.click();
      await page.waitForFunction((expected) => (document.querySelector("[data-media-canvas]") as HTMLCanvasElement).toDataURL("image/png") === expected, blank);
      await undo.click();
      await new Promise((resolve) => setTimeout(resolve, 100));
      assert.equal(await canvasData(page), blank);
      await context.close();
    });

    it("the eraser at size 10 paints white 22 pixels wide", async () => {
      const account = await createAccount(backend, "media-eraser");
      const { context, page } = await openMediaPage(account);
      await openPicker(page);
      await enterDrawTab(page);
      const slider = page.locator('input[type="range"]');
      // A black band 48 pixels wide, from the brush at its largest size twice.
      await slider.focus();
      await page.keyboard.press("End");
      await stroke(page, [100, 188], [400, 188]);
      await stroke(page, [100, 212], [400, 212]);
      assert.deepEqual(await pixel(page, 250, 190), [17, 17, 17, 255]);

      await page.getByRole("button", { name: "Eraser" }).click();
      await slider.focus();
      await page.keyboard.press("Home");
      for (let step = 2; step < 10; step++) await page.keyboard.press("ArrowRight");
      assert.equal(await slider.inputValue(), "10");
      await stroke(page, [150, 200], [350, 200]);
      // 22 wide reaches 11 pixels either side of the line; 10 wide would reach 5.
      for (const offset of [-9, 0, 9]) assert.deepEqual(await pixel(page, 250, 200 + offset), [255, 255, 255, 255], `erased at ${offset}`);
      assert.deepEqual(await pixel(page, 250, 200 + 16), [17, 17, 17, 255], "outside the eraser's reach");
      await context.close();
    });

    it("Save Drawing uploads drawing-<milliseconds>.png, selects it and closes", async () => {
      const account = await createAccount(backend, "media-save");
      const { context, page } = await openMediaPage(account);
      await openPicker(page);
      await enterDrawTab(page);
      await stroke(page, [50, 50], [500, 400]);
      const before = Date.now();
      await page.getByRole("button", { name: "Save Drawing" }).click();
      await page.waitForFunction(() => (window as any).__media.selections.length === 1);
      const after = Date.now();
      assert.equal(await pickerCount(page), 0);
      const [chosen] = await selections(page);
      const [row] = await libraryRows(account);
      assert.equal(row.file_path, chosen);
      assert.equal(row.mime_type, "image/png");
      const match = /^drawing-(\d+)\.png$/.exec(row.file_name);
      assert.ok(match, row.file_name);
      const stamp = Number(match[1]);
      assert.ok(stamp >= before - 1000 && stamp <= after, `${stamp} within the click`);
      assert.ok(row.file_size > 0);
      await context.close();
    });

    it("reopening after drawing shows the gallery tab with an empty search", async () => {
      const account = await createAccount(backend, "media-reopen");
      const { context, page } = await openMediaPage(account);
      await openPicker(page);
      await page.locator("[data-media-search]").fill("something");
      const blank = await enterDrawTab(page);
      await stroke(page, [50, 50], [300, 300]);
      await page.getByRole("button", { name: "Close" }).click();
      assert.equal(await pickerCount(page), 0);

      await openPicker(page);
      assert.equal(await page.locator('[data-media-tab="gallery"]').getAttribute("aria-selected"), "true");
      assert.equal(await page.locator("[data-media-search]").inputValue(), "");
      assert.equal(await enterDrawTab(page), blank, "the drawing was not kept");
      assert.deepEqual(await selections(page), []);
      await context.close();
    });

    it("the current image is drawn the first time the draw tab is entered in each opening", async () => {
      const account = await createAccount(backend, "media-current");
      const { context, page } = await openMediaPage(account);
      const current = await seedFile(page, "current.png", "image/png", png(60, 20, [220, 20, 60]));
      const redAtCentre = async () => {
        await page.waitForFunction(() => {
          const canvas = document.querySelector("[data-media-canvas]") as HTMLCanvasElement | null;
          if (!canvas) return false;
          const [r, g, b] = canvas.getContext("2d")!.getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data;
          return r === 220 && g === 20 && b === 60;
        });
      };
      await openPicker(page, current.file_path);
      await page.getByRole("button", { name: "Edit current image" }).click();
      await page.getByText("Open Draw to continue sketching on the current image.").waitFor();
      await redAtCentre();
      // A 3:1 picture on a canvas of at most 1440 × 480 fills its width and
      // is centred vertically, with white above and below.
      const width = await page.evaluate(() => (document.querySelector("[data-media-canvas]") as HTMLCanvasElement).width);
      assert.ok(width < 1440);
      const top = (480 - width / 3) / 2;
      assert.deepEqual((await pixel(page, width / 2, Math.floor(top - 3))).slice(0, 3), [255, 255, 255]);
      assert.deepEqual((await pixel(page, width / 2, Math.ceil(top + 3))).slice(0, 3), [220, 20, 60]);
      assert.deepEqual((await pixel(page, 2, 240)).slice(0, 3), [220, 20, 60], "edge to edge");
      assert.deepEqual((await pixel(page, width / 2, Math.ceil(480 - top + 3))).slice(0, 3), [255, 255, 255]);
      // Undo keeps the picture: it is the state the canvas was prepared with.
      await stroke(page, [width / 2 - 50, 240], [width / 2 + 50, 240]);
      assert.deepEqual(await pixel(page, width / 2, 240), [17, 17, 17, 255]);
      await page.getByRole("button", { name: "Undo" }).click();
      await page.waitForFunction(() => {
        const canvas = document.querySelector("[data-media-canvas]") as HTMLCanvasElement;
        const [r] = canvas.getContext("2d")!.getImageData(canvas.width / 2, 240, 1, 1).data;
        return r === 220;
      });

      // Within the same opening the picture is not drawn again.
      await page.locator('[data-media-tab="gallery"]').click();
      const blank = await enterDrawTab(page);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await canvasData(page), blank);
      assert.deepEqual((await pixel(page, width / 2, 240)).slice(0, 3), [255, 255, 255]);

      // A new opening starts fresh and draws it again.
      await page.getByRole("button", { name: "Close" }).click();
      await openPicker(page, current.file_path);
      await enterDrawTab(page);
      await redAtCentre();
      await context.close();
    });

    it("a click on the backdrop closes; a click inside or a stroke dragged out onto the backdrop does not", async () => {
      const account = await createAccount(backend, "media-backdrop");
      const { context, page } = await openMediaPage(account);
      await openPicker(page);
      await enterDrawTab(page);
      await page.locator('[role="dialog"] header').click();
      assert.equal(await pickerCount(page), 1);

      const box = (await page.locator("[data-media-canvas]").boundingBox())!;
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(5, 5, { steps: 10 });
      await page.mouse.up();
      assert.equal(await pickerCount(page), 1, "the drawing is still there");

      await page.mouse.click(5, 5);
      assert.equal(await pickerCount(page), 0);
      assert.deepEqual(await selections(page), []);
      await context.close();
    });
  });
});

describe("image insertion in the manuscript", () => {
  async function storedText(account: Account): Promise<string> {
    const { data, error } = await account.client.from("chapters").select("content");
    if (error) throw error;
    return getChapterText(data![0].content);
  }

  it("an image uploaded in the picker appears in the chapter with its storage path and is saved with it", async () => {
    const account = await createAccount(backend, "media-ms");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
    const surface = page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
    await surface.waitFor();
    await surface.click();
    await page.keyboard.type("Before the picture");

    await page.locator("[data-manuscript-toolbar]").getByRole("button", { name: "Insert image" }).click();
    await page.locator("[data-media-picker]").waitFor();
    await page.locator('[data-media-tab="upload"]').click();
    await page.locator("[data-media-file-input]").setInputFiles({ name: "harbour.png", mimeType: "image/png", buffer: png(6, 4, [10, 90, 200]) });
    await page.locator("[data-media-picker]").waitFor({ state: "detached" });

    const [row] = await libraryRows(account);
    assert.ok(row, "the upload made a library file");
    const image = page.locator(`[data-manuscript-page] .ProseMirror img[data-storage-path="${row.file_path}"]`);
    await image.waitFor();
    await page.waitForFunction((selector) => {
      const element = document.querySelector(selector) as HTMLImageElement | null;
      return element !== null && element.complete && element.naturalWidth === 6;
    }, `[data-manuscript-page] .ProseMirror img[data-storage-path="${row.file_path}"]`);

    const deadline = Date.now() + 10000;
    for (;;) {
      const text = await storedText(account);
      if (text.includes(`data-storage-path="${row.file_path}"`)) {
        assert.ok(text.includes("Before the picture"), "the typed text was kept");
        break;
      }
      assert.ok(Date.now() < deadline, `the chapter was saved with the image: ${text}`);
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    await context.close();
  });

  it("the editor's open-image-picker event opens the picker, and a gallery pick is inserted", async () => {
    const account = await createAccount(backend, "media-ms-event");
    const context = await openShellContext(browser, backend);
    const page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
    const surface = page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
    await surface.waitFor();
    // A library file made outside the page; the workspace lists it after a reload.
    const projectId = ((await account.client.from("projects").select("id")).data as { id: string }[])[0].id;
    const objectPath = `${account.id}/files/${Date.now()}-tower.png`;
    const bytes = png(5, 5, [0, 0, 0]);
    const upload = await account.client.storage.from("user-uploads").upload(objectPath, bytes, { contentType: "image/png" });
    assert.equal(upload.error, null);
    const inserted = await account.client
      .from("files")
      .insert({ user_id: account.id, project_id: projectId, file_name: "tower.png", file_path: objectPath, file_size: bytes.length, mime_type: "image/png" });
    assert.equal(inserted.error, null);
    await page.reload();
    await surface.waitFor();
    await surface.click();

    await page.evaluate(() => window.dispatchEvent(new Event("tovik:open-image-picker")));
    await page.locator("[data-media-picker]").waitFor();
    await page.locator(`[data-gallery-entry="${objectPath}"]`).click();
    await page.locator("[data-media-picker]").waitFor({ state: "detached" });
    await page.locator(`[data-manuscript-page] .ProseMirror img[data-storage-path="${objectPath}"]`).waitFor();
    assert.equal(await page.locator("[data-manuscript-page] .ProseMirror img").count(), 1, "inserted once, by the one editor");
    await context.close();
  });
});
