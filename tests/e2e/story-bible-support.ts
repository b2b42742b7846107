// Shared steps of the story-bible page tests: a signed-in account with its
// first project, records inserted straight into the backend, and a watch
// on the element writes the page sends.
import type { Browser, BrowserContext, Page, Request } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { type Account, createAccount, forwardBackend, openSignedIn } from "./shell-support";

export interface Signed {
  account: Account;
  context: BrowserContext;
  page: Page;
  projectId: string;
}

/** The letter groups follow the browser's locale, so the tests pin it. */
export const LOCALE = "en-US";

export async function newContext(browser: Browser, backend: RunningBackend, storage: Record<string, string> = {}, width = 1280): Promise<BrowserContext> {
  const context = await browser.newContext({ viewport: { width, height: 900 }, locale: LOCALE });
  await forwardBackend(context, backend);
  await context.addInitScript((entries: Record<string, string>) => {
    if (sessionStorage.getItem("__story-bible-storage")) return;
    sessionStorage.setItem("__story-bible-storage", "1");
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  return context;
}

export async function signedIn(browser: Browser, backend: RunningBackend, site: RunningServer, label: string): Promise<Signed> {
  const account = await createAccount(backend, label);
  const context = await newContext(browser, backend);
  const page = await openSignedIn(context, site.origin, account);
  const { data } = await account.client.from("projects").select("id").limit(1).single();
  return { account, context, page, projectId: (data as { id: string }).id };
}

export async function insertElement(account: Account, projectId: string, type: string, name: string, attributes: Record<string, unknown>, description = ""): Promise<string> {
  const { data, error } = await account.client.from("world_elements").insert({ project_id: projectId, type, name, description, attributes }).select("id").single();
  if (error) throw error;
  return (data as { id: string }).id;
}

export async function rowOf(account: Account, id: string): Promise<{ name: string; attributes: Record<string, unknown> } | null> {
  const { data } = await account.client.from("world_elements").select("name, attributes").eq("id", id).maybeSingle();
  return data as { name: string; attributes: Record<string, unknown> } | null;
}

/** Element writes (updates, inserts, deletes) the page sends. */
export function elementWrites(page: Page): Request[] {
  const writes: Request[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/rest/v1/world_elements") && request.method() !== "GET" && request.method() !== "HEAD" && request.method() !== "OPTIONS") writes.push(request);
  });
  return writes;
}

export { waitFor } from "./support/wait";

/** Answers the next confirm dialog, returning the question it asked. */
export function answerNextDialog(page: Page, accept: boolean): Promise<string> {
  return new Promise((resolve) => {
    page.once("dialog", (dialog) => {
      const message = dialog.message();
      void (accept ? dialog.accept() : dialog.dismiss()).then(() => resolve(message));
    });
  });
}

/** A second account that joins the owner's new project through a viewer invite link. */
export async function viewerOf(backend: RunningBackend, owner: Account, label: string): Promise<{ viewer: Account; projectId: string }> {
  const viewer = await createAccount(backend, label);
  const project = await owner.client.from("projects").insert({ user_id: owner.id, title: "Shared Bible" }).select().single();
  if (project.error) throw project.error;
  const projectId = (project.data as { id: string }).id;
  const link = await owner.client.from("projects").update({ invite_token_enabled: true, invite_token_role: "viewer" }).eq("id", projectId).select("invite_token").single();
  if (link.error) throw link.error;
  const joined = await viewer.client.rpc("accept_invite_link", { p_invite_token: (link.data as { invite_token: string }).invite_token });
  if (joined.error) throw joined.error;
  return { viewer, projectId };
}
