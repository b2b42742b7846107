// The set-up shared by the tests that save files from inside the real
// desktop host: a backend on the configured address (the host cannot be
// redirected; when the port is taken the tests skip), a fresh account that
// owns one project, and the host started with every file dialog answered
// by one path in a scratch folder (the automation build's --pick).
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, type TestContext } from "node:test";
import { HOST_PAGE_HELPERS, configuredBackend, startHost, type HostSession, type RunningBackend } from "./support/harness";
import { createAccount, startConfiguredBackend, type Account } from "./shell-support";

export interface SavingHostOptions {
  /** Names the scratch folder and the account. */
  label: string;
  /** The name, inside the scratch folder, of the path the dialogs answer with. */
  picked: string;
  /** Whether that path is a folder, made before the host starts. */
  folder?: boolean;
  /** The title of the account's project. */
  project: string;
  /** More arguments for the host (its other dialogs' answers). */
  hostArgs?: string[];
}

export interface SavingHost {
  host: HostSession | null;
  account: Account | null;
  projectId: string;
  scratch: string;
  picked: string;
  /** The started host and the account, or null with the test skipped when the configured backend port was taken. */
  ready(t: TestContext): { host: HostSession; account: Account } | null;
}

/** Page-script helpers: the host's own, and opening a workspace module from the sidebar. */
export const SAVING_PAGE_HELPERS = `${HOST_PAGE_HELPERS}
  const openModule = async (name) => {
    const row = await waitFor(() => document.querySelector('[data-sidebar-column] [data-module-row="' + name + '"] > [role=link]'), "the sidebar");
    row.click();
  };
`;

/** Registers the suite's set-up and tear-down; call it inside `describe`. */
export function savingHost(options: SavingHostOptions): SavingHost {
  const scratch = mkdtempSync(path.join(tmpdir(), `tovik-${options.label}-`));
  let backend: RunningBackend | null = null;
  const state: SavingHost = {
    host: null,
    account: null,
    projectId: "",
    scratch,
    picked: path.join(scratch, options.picked),
    ready(t) {
      if (state.host && state.account) return { host: state.host, account: state.account };
      t.skip(`the configured backend port ${configuredBackend.port} is taken`);
      return null;
    },
  };

  before(async () => {
    if (options.folder) mkdirSync(state.picked);
    backend = await startConfiguredBackend();
    if (!backend) return;
    const account = await createAccount(backend, options.label);
    const project = await account.client.from("projects").insert({ user_id: account.id, title: options.project }).select("id").single();
    if (project.error) throw project.error;
    state.projectId = (project.data as { id: string }).id;
    state.account = account;
    state.host = await startHost({ LANG: "C.UTF-8" }, ["--pick", state.picked, ...(options.hostArgs ?? [])]);
  });

  after(async () => {
    await state.host?.close();
    await backend?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  return state;
}
