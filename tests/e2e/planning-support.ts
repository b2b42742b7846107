// Shared steps of the planning page tests: a signed-in account with its first
// project, records inserted straight into the backend, and a wait on a read.
import type { Browser, BrowserContext, Page } from "playwright-core";
import type { RunningBackend, RunningServer } from "./support/harness";
import { type Account, createAccount, openShellContext, openSignedIn } from "./shell-support";

export interface Signed {
  account: Account;
  context: BrowserContext;
  page: Page;
  projectId: string;
}

export async function signedInAt(browser: Browser, backend: RunningBackend, site: RunningServer, label: string, width: number): Promise<Signed> {
  const account = await createAccount(backend, label);
  const context = await openShellContext(browser, backend, { width, height: 900 });
  const page = await openSignedIn(context, site.origin, account);
  const { data } = await account.client.from("projects").select("id").limit(1).single();
  return { account, context, page, projectId: (data as { id: string }).id };
}

export async function insertElement(s: Signed, type: string, name: string, attributes: Record<string, unknown>, description = ""): Promise<string> {
  const { data, error } = await s.account.client.from("world_elements").insert({ project_id: s.projectId, type, name, description, attributes }).select("id").single();
  if (error) throw error;
  return (data as { id: string }).id;
}

export { waitFor } from "./support/wait";
