// Shared steps of the story-bible browser tests: signed-in pages at a given
// width, records made outside the page, library images, a viewer of a
// shared project and a watch over the writes a page sends.
import assert from "node:assert/strict";
import { deflateSync } from "node:zlib";
import { after, before } from "node:test";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { ACTIVE_PROJECT_KEY } from "../../web/foundation/workspace/active-project-id";
import type { RunningBackend } from "./support/harness";
import { type Account, type ShellStack, createAccount, openShellContext, openSignedIn, startShellStack } from "./shell-support";

/** The site, backend and browser of a test file, started before its tests and stopped after them. */
export function fileStack(): { readonly stack: ShellStack } {
  const held: { stack?: ShellStack } = {};
  before(async () => {
    held.stack = await startShellStack();
  });
  after(() => held.stack?.stop());
  return {
    get stack() {
      if (!held.stack) throw new Error("the stack is not started yet");
      return held.stack;
    },
  };
}

export interface Signed {
  account: Account;
  context: BrowserContext;
  page: Page;
  projectId: string;
}

export async function signedIn(browser: Browser, backend: RunningBackend, origin: string, label: string, path: string, width = 1280): Promise<Signed> {
  const account = await createAccount(backend, label);
  const context = await openShellContext(browser, backend, { width, height: 900 });
  const page = await openSignedIn(context, origin, account, "/dashboard");
  const { data } = await account.client.from("projects").select("id").limit(1).single();
  await page.goto(`${origin}${path}`);
  return { account, context, page, projectId: (data as { id: string }).id };
}

export async function insertElement(
  client: Account["client"],
  projectId: string,
  type: string,
  name: string,
  attributes: Record<string, unknown>,
  description = "",
): Promise<string> {
  const { data, error } = await client.from("world_elements").insert({ project_id: projectId, type, name, description, attributes }).select("id").single();
  if (error) throw error;
  return (data as { id: string }).id;
}

export interface StoredElement {
  name: string;
  description: string;
  attributes: Record<string, unknown>;
}

export async function elementOf(client: Account["client"], id: string): Promise<StoredElement> {
  const { data, error } = await client.from("world_elements").select("name, description, attributes").eq("id", id).single();
  if (error) throw error;
  return data as StoredElement;
}

export { waitFor } from "./support/wait";

/** The writes to world elements a page sends, and the most that were in flight at once. */
export function watchWrites(page: Page): { count: () => number; mostInFlight: () => number } {
  let count = 0;
  let inFlight = 0;
  let most = 0;
  const isWrite = (url: string, method: string) => url.includes("/rest/v1/world_elements") && method !== "GET" && method !== "HEAD" && method !== "OPTIONS";
  page.on("request", (request) => {
    if (!isWrite(request.url(), request.method())) return;
    count += 1;
    inFlight += 1;
    most = Math.max(most, inFlight);
  });
  const done = (request: { url: () => string; method: () => string }) => {
    if (isWrite(request.url(), request.method())) inFlight -= 1;
  };
  page.on("requestfinished", done);
  page.on("requestfailed", done);
  return { count: () => count, mostInFlight: () => most };
}

/** A PNG of one colour. */
export function png(width: number, height: number, [r, g, b]: [number, number, number]): Buffer {
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (bytes: Buffer) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = table[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(pixels)), chunk("IEND", Buffer.alloc(0))]);
}

/** A picture in the project's library, made outside the page (reload the page to see it). */
export async function libraryImage(account: Account, projectId: string, name: string): Promise<string> {
  const objectPath = `${account.id}/files/${Date.now()}-${name}.png`;
  const bytes = png(4, 4, [200, 40, 40]);
  const upload = await account.client.storage.from("user-uploads").upload(objectPath, bytes, { contentType: "image/png" });
  assert.equal(upload.error, null);
  const inserted = await account.client
    .from("files")
    .insert({ user_id: account.id, project_id: projectId, file_name: `${name}.png`, file_path: objectPath, file_size: bytes.length, mime_type: "image/png" });
  assert.equal(inserted.error, null);
  return objectPath;
}

/** A project of a new owner that a new account joins as a viewer, opened at `path` as that viewer. */
export async function asViewer(
  browser: Browser,
  backend: RunningBackend,
  origin: string,
  label: string,
  seed: (owner: Account, projectId: string) => Promise<void>,
  path: string,
): Promise<{ owner: Account; page: Page; context: BrowserContext; projectId: string }> {
  const owner = await createAccount(backend, `${label}-owner`);
  const viewer = await createAccount(backend, `${label}-viewer`);
  const project = await owner.client.from("projects").insert({ user_id: owner.id, title: "Shared", invite_token_enabled: true, invite_token_role: "viewer" }).select().single();
  assert.equal(project.error, null);
  const { id: projectId, invite_token: token } = project.data as { id: string; invite_token: string };
  await seed(owner, projectId);
  const joined = await viewer.client.rpc("accept_invite_link", { p_invite_token: token });
  assert.equal(joined.error, null);
  const context = await openShellContext(browser, backend, { storage: { [ACTIVE_PROJECT_KEY]: projectId } });
  const page = await openSignedIn(context, origin, viewer, path);
  return { owner, page, context, projectId };
}
