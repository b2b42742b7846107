// The export page in a browser against the real backend and the exported
// site: the file downloads under the project's name and holds what the
// backend stores, in the default DOCX and in Markdown.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import JSZip from "jszip";
import type { Page } from "playwright-core";
import { createAccount, openShellContext, openSignedIn, startShellStack, type Account, type ShellStack } from "./shell-support";

let stack: ShellStack;
let account: Account;

before(async () => {
  stack = await startShellStack();
  account = await createAccount(stack.backend, "export");
  // The project and its chapters exist before the first load, so the
  // workspace's first-load bootstrap keeps them as they are.
  const project = await account.client.from("projects").insert({ user_id: account.id, title: "My Novel: Part 1!", genre: "Fantasy" }).select().single();
  if (project.error) throw project.error;
  const chapters = await account.client.from("chapters").insert([
    { project_id: project.data.id, title: "Beginnings", order_index: 0, word_count: 2, content: { text: "<p>Tom &amp; Jerry</p><p>plain <strong>bold</strong> plain</p>" } },
    { project_id: project.data.id, title: "", order_index: 1, word_count: 0, content: { text: "" } },
  ]);
  if (chapters.error) throw chapters.error;
});

after(() => stack?.stop());

async function openExport(): Promise<Page> {
  const context = await openShellContext(stack.browser, stack.backend);
  const page = await openSignedIn(context, stack.site.origin, account, "/dashboard/export");
  await page.locator("[data-export-page]").waitFor();
  await page.locator("[data-project-pill]", { hasText: "My Novel: Part 1!" }).waitFor();
  return page;
}

describe("export page in a browser", () => {
  it("downloads the default DOCX under the project's name, with the title page and every chapter", async () => {
    const page = await openExport();
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("header").getByRole("button", { name: "Export project" }).click()]);
    assert.equal(download.suggestedFilename(), "my-novel-part-1.docx");
    const zip = await JSZip.loadAsync(readFileSync((await download.path())!));
    const xml = (await zip.file("word/document.xml")?.async("string")) ?? "";
    for (const text of ["My Novel: Part 1!", "Fantasy", "Beginnings", "Tom &amp; Jerry", "Chapter 2", "_No content available for this chapter._"]) {
      assert.ok(xml.includes(text), text);
    }
    await page.locator('[data-save-state="saved"]', { hasText: "Exported" }).waitFor();
    await page.context().close();
  });

  it("downloads Markdown chosen on the first step, and reports success on the summary", async () => {
    const page = await openExport();
    await page.locator('[data-format="md"]').click();
    await page.locator('[data-step="2"]').click();
    await page.getByText("Exporting from My Novel: Part 1!").waitFor();
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("[data-export-page]").getByRole("button", { name: "Export project" }).click()]);
    assert.equal(download.suggestedFilename(), "my-novel-part-1.md");
    const text = readFileSync((await download.path())!, "utf8");
    assert.match(text, /^# My Novel: Part 1!$/m);
    assert.match(text, /^Tom & Jerry$/m);
    assert.match(text, /^plain bold plain$/m);
    await page.getByText("Export successful.").waitFor();
    await page.context().close();
  });
});
