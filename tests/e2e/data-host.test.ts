// Folder backups inside the real desktop host (WebKit, under the test
// display): export the project into a folder picked through the host's
// dialog, delete what it held, and import the folder back.
//
// The automation build answers every file dialog with the folder given by
// --pick. The host hands the page the configured backend address, so this
// test needs that port and is skipped when something else holds it.
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { SAVING_PAGE_HELPERS, savingHost } from "./host-save-support";
import { unwrap, type Outcome } from "./support/harness";

const PAGE_HELPERS = `${SAVING_PAGE_HELPERS}
  const openBackups = async () => {
    await openModule("data");
    await waitFor(() => document.querySelector("[data-data-page]"), "the data page");
    [...document.querySelectorAll('[role="tab"]')].find((tab) => tab.textContent.includes("Backups")).click();
    return waitFor(() => document.querySelector("[data-backup-file-input]"), "the Backups tab");
  };
  const press = (label) => {
    const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === label);
    if (!button) throw new Error("no button " + label);
    button.click();
  };
  const finalStatus = () => {
    const status = document.querySelector("[data-backup-status='success'], [data-backup-status='error']");
    return status ? { phase: status.getAttribute("data-backup-status"), text: status.textContent.trim() } : null;
  };
`;

describe("folder backups in the desktop host", () => {
  const saving = savingHost({ label: "data-host", picked: "My Backup", folder: true, project: "Host Novel", hostArgs: ["--confirm", "yes"] });
  const { scratch, picked: folder } = saving;
  const picture = Buffer.from([137, 80, 78, 71, 0, 1, 2, 3, 255]);

  it("exports to a picked folder and imports it back after the rows and media were deleted", async (t) => {
    const ready = saving.ready(t);
    if (!ready) return;
    const { host, account } = ready;
    const c = account.client;
    // The project exists before the first load, so the workspace opens on it with its file.
    const projectId = saving.projectId;
    const chapter = (
      await c
        .from("chapters")
        .insert({ project_id: projectId, title: "Chapter 1", content: { text: "<p>Kept through a folder ✓</p>" }, word_count: 4, order_index: 0 })
        .select("id, content")
        .single()
    ).data as { id: string; content: unknown };
    const objectPath = `${account.id}/host-backup/cover.png`;
    assert.equal((await c.storage.from("user-uploads").upload(objectPath, picture, { contentType: "image/png" })).error, null);
    const file = await c
      .from("files")
      .insert({ user_id: account.id, project_id: projectId, file_name: "../cover.png", file_path: objectPath, file_size: picture.length, mime_type: "image/png" })
      .select("id")
      .single();
    assert.equal(file.error, null);
    const fileId = (file.data as { id: string }).id;

    const exported = unwrap(
      await host.run<Outcome<{ phase: string; text: string }>>(
        `${PAGE_HELPERS}
        await signIn(arguments[0], arguments[1]);
        await openBackups();
        await waitFor(() => [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "Export to Local Directory"), "the folder buttons");
        press("Export to Local Directory");
        return await waitFor(finalStatus, "the export", 30000);`,
        account.email,
        account.password,
      ),
    );
    assert.deepEqual(exported, { phase: "success", text: "Successfully saved everything locally!" });
    assert.deepEqual(readdirSync(folder).sort(), ["chapters.json", "files.json", "media", "project.json", "world_elements.json"]);
    assert.deepEqual(readdirSync(path.join(folder, "media")), [`${fileId}-.._cover.png`]);
    assert.deepEqual(readFileSync(path.join(folder, "media", `${fileId}-.._cover.png`)), picture);
    assert.equal(existsSync(path.join(scratch, "cover.png")), false);

    // Lose the chapter, the file row and the object, then import the folder.
    assert.equal((await c.from("chapters").delete().eq("id", chapter.id)).error, null);
    assert.equal((await c.from("files").delete().eq("id", fileId)).error, null);
    await c.storage.from("user-uploads").remove([objectPath]);
    const imported = unwrap(
      await host.run<Outcome<{ phase: string; text: string }>>(
        `${PAGE_HELPERS}
        await openBackups();
        press("Import from Local Directory");
        // The export's success may still be on the line; wait for the import's own outcome.
        return await waitFor(() => { const s = finalStatus(); return s && s.text !== "Successfully saved everything locally!" ? s : null; }, "the import", 30000);`,
      ),
    );
    assert.deepEqual(imported, { phase: "success", text: "Successfully loaded and imported project from your local directory!" });
    const back = await c.from("chapters").select("id, content").eq("id", chapter.id).single();
    assert.deepEqual(back.data, chapter);
    const object = await c.storage.from("user-uploads").download(objectPath);
    assert.deepEqual(Buffer.from(await object.data!.arrayBuffer()), picture);
  });
});
