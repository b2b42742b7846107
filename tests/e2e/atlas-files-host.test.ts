// Saving files inside the real desktop host: a library file's Download goes
// through the native save dialog and the file-system plugin, and a plain
// page download (a blob link with `download`) becomes the same save dialog
// instead of vanishing into a folder nobody chose. The test host answers
// every save dialog with the path given by --pick.
//
// The host hands the page the configured backend address, so this test
// needs that port; when something else holds it, the test is skipped.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { before, describe, it } from "node:test";
import { SAVING_PAGE_HELPERS, savingHost } from "./host-save-support";
import { unwrap, type Outcome } from "./support/harness";

const until = async (check: () => boolean, what: string) => {
  for (let i = 0; i < 200; i++) {
    if (check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`timed out waiting for ${what}`);
};

describe("saving files in the desktop host", () => {
  const saving = savingHost({ label: "files-host", picked: "Saved.txt", project: "Host Files" });
  const content = () => (existsSync(saving.picked) ? readFileSync(saving.picked, "utf8") : null);

  before(async () => {
    const account = saving.account;
    if (!account) return;
    const objectPath = `${account.id}/files/${Date.now()}-notes.txt`;
    const bytes = Buffer.from("Saved from the host.");
    assert.equal((await account.client.storage.from("user-uploads").upload(objectPath, bytes, { contentType: "text/plain" })).error, null);
    const row = await account.client
      .from("files")
      .insert({ user_id: account.id, project_id: saving.projectId, file_name: "notes.txt", file_path: objectPath, file_size: bytes.length, mime_type: "text/plain" });
    assert.equal(row.error, null);
  });

  it("writes a library file where the save dialog points, and turns a page download into the save dialog", async (t) => {
    const ready = saving.ready(t);
    if (!ready) return;
    const { host, account } = ready;
    unwrap(
      await host.run<Outcome<boolean>>(
        `${SAVING_PAGE_HELPERS}
        const [email, password] = [arguments[0], arguments[1]];
        await signIn(email, password);
        await openModule("files");
        const list = await waitFor(() => document.querySelector('button[aria-label="Toggle list view"]'), "the file library");
        list.click();
        const download = await waitFor(() => document.querySelector('[data-file-row] button[aria-label="Download"]'), "the file row");
        download.click();
        return true;
      `,
        account.email,
        account.password,
      ),
    );
    await until(() => content() === "Saved from the host.", "the library file on disk");

    unwrap(
      await host.run<Outcome<boolean>>(
        `
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob(["Made by the page."], { type: "text/plain" }));
        link.download = "../sketch.txt";
        document.body.append(link);
        link.click();
        link.remove();
        return true;
      `,
      ),
    );
    // The same picked path: the page's download replaces the earlier file.
    await until(() => content() === "Made by the page.", "the page's download on disk");
  });
});
