// The export page inside the real desktop host: the native save dialog (the
// test host answers it with the path given by --pick) and the file written
// there through the host's file-system plugin.
//
// The host hands the page the configured backend address, so this test
// needs that port; when something else holds it, the test is skipped.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import JSZip from "jszip";
import { HOST_PAGE_HELPERS, configuredBackend, unwrap, type Outcome, startHost, type HostSession, type RunningBackend } from "./support/harness";
import { createAccount, startConfiguredBackend, type Account } from "./shell-support";

describe("export in the desktop host", () => {
  let host: HostSession | null = null;
  let backend: RunningBackend | null = null;
  let account: Account | null = null;
  const scratch = mkdtempSync(path.join(tmpdir(), "tovik-export-host-"));
  const picked = path.join(scratch, "Book.docx");

  before(async () => {
    backend = await startConfiguredBackend();
    if (!backend) return;
    account = await createAccount(backend, "export-host");
    const project = await account.client.from("projects").insert({ user_id: account.id, title: "Host Book" }).select().single();
    if (project.error) throw project.error;
    const chapter = await account.client
      .from("chapters")
      .insert({ project_id: project.data.id, title: "Arrival", order_index: 0, word_count: 3, content: { text: "<p>Written in the host.</p>" } });
    if (chapter.error) throw chapter.error;
    host = await startHost({ LANG: "C.UTF-8" }, ["--pick", picked]);
  });

  after(async () => {
    await host?.close();
    await backend?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("saves the export where the save dialog points and reports it", async (t) => {
    if (!host || !account) return t.skip(`the configured backend port ${configuredBackend.port} is taken`);
    // Two scripts, each within the driver's 30-second script limit on a busy machine.
    unwrap(
      await host.run<Outcome<boolean>>(
        `${HOST_PAGE_HELPERS}
        const [email, password] = [arguments[0], arguments[1]];
        await signIn(email, password);
        const row = await waitFor(() => document.querySelector('[data-sidebar-column] [data-module-row="export"] > [role=link]'), "the sidebar");
        row.click();
        await waitFor(() => document.querySelector("[data-project-pill]")?.textContent === "Host Book", "the export page");
        return true;
      `,
        account.email,
        account.password,
      ),
    );
    const state = unwrap(
      await host.run<Outcome<string>>(
        `${HOST_PAGE_HELPERS}
        const button = [...document.querySelectorAll("header button")].find((b) => b.textContent.includes("Export project"));
        button.click();
        document.querySelector('[data-step="2"]').click();
        const status = await waitFor(() => [...document.querySelectorAll('[role="status"]')].map((e) => e.textContent).find((s) => s.includes("Export successful.")), "the success message", 20000);
        return status;
      `,
      ),
    );
    // The status pill is checked in the browser test: here its exit
    // animation may wait for frames that an unfocused test window does not draw.
    assert.equal(state, "Export successful.");
    assert.ok(existsSync(picked), "the file is on disk");
    const zip = await JSZip.loadAsync(readFileSync(picked));
    const xml = (await zip.file("word/document.xml")?.async("string")) ?? "";
    assert.ok(xml.includes("Host Book") && xml.includes("Written in the host."));
  });
});
