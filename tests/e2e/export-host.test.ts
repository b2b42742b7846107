// The export page inside the real desktop host: the native save dialog (the
// test host answers it with the path given by --pick) and the file written
// there through the host's file-system plugin.
//
// The host hands the page the configured backend address, so this test
// needs that port; when something else holds it, the test is skipped.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { before, describe, it } from "node:test";
import JSZip from "jszip";
import { SAVING_PAGE_HELPERS, savingHost } from "./host-save-support";
import { unwrap, type Outcome } from "./support/harness";

describe("export in the desktop host", () => {
  const saving = savingHost({ label: "export-host", picked: "Book.docx", project: "Host Book" });
  const picked = saving.picked;

  before(async () => {
    if (!saving.account) return;
    const chapter = await saving.account.client
      .from("chapters")
      .insert({ project_id: saving.projectId, title: "Arrival", order_index: 0, word_count: 3, content: { text: "<p>Written in the host.</p>" } });
    if (chapter.error) throw chapter.error;
  });

  it("saves the export where the save dialog points and reports it", async (t) => {
    const ready = saving.ready(t);
    if (!ready) return;
    const { host, account } = ready;
    // Two scripts, each within the driver's 30-second script limit on a busy machine.
    unwrap(
      await host.run<Outcome<boolean>>(
        `${SAVING_PAGE_HELPERS}
        const [email, password] = [arguments[0], arguments[1]];
        await signIn(email, password);
        await openModule("export");
        await waitFor(() => document.querySelector("[data-project-pill]")?.textContent === "Host Book", "the export page");
        return true;
      `,
        account.email,
        account.password,
      ),
    );
    const state = unwrap(
      await host.run<Outcome<string>>(
        `${SAVING_PAGE_HELPERS}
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
