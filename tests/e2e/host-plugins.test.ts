// The host's plugins as the pages use them, in the real host: links that
// leave the application, the file-system scope widened by dialog picks, and
// confirmations that hand back the person's answer.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, existsSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { startHost, type HostSession } from "./support/harness.ts";

const calls = `
  const internals = window.__TOVIK_INTERNALS__;
  const call = (cmd, args) => internals.invoke(cmd, args).then((ok) => ({ ok }), (error) => ({ error: String(error) }));
`;

describe("host plugins", () => {
  const scratch = mkdtempSync(path.join(tmpdir(), "tovik-plugins-e2e-"));
  const documents = path.join(scratch, "Documents");
  const opens = path.join(scratch, "opens.txt");
  const picked = path.join(documents, "picked.txt");
  let host: HostSession;

  before(async () => {
    mkdirSync(path.join(documents, "Backups", "media"), { recursive: true });
    host = await startHost({}, ["--record-opens", opens, "--pick", picked, "--confirm", "no"]);
  });

  after(async () => {
    await host?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("opens web links with target _blank outside the window and leaves other links to the page", async () => {
    const r = await host.run<{ before: string; after: string; confirm: unknown }>(`
      // Inside the host the start page moves on to the dashboard by itself,
      // and without a session the dashboard moves on to the sign-in page:
      // wait until the address has held still for a second.
      let seen = location.href;
      for (let still = 0, i = 0; still < 10 && i < 150; i++) {
        await new Promise((r) => setTimeout(r, 100));
        still = location.href === seen && location.pathname !== "/" ? still + 1 : 0;
        seen = location.href;
      }
      const before = location.href;
      const add = (href, target, inner) => {
        const a = document.createElement("a");
        a.href = href;
        if (target) a.target = target;
        const span = document.createElement("span");
        span.textContent = inner;
        a.appendChild(span);
        document.body.appendChild(a);
        return span;
      };
      add("https://example.com/guide", "_blank", "guide").click();
      add("mailto:author@example.com", "_blank", "mail").click();
      add("file:///etc/passwd", "_blank", "file").click();
      await new Promise((r) => setTimeout(r, 500));
      return { before, after: location.href, confirm: confirm("Delete the chapter?") };
    `);
    assert.equal(r.after, r.before, "the page itself does not navigate");
    assert.equal(r.confirm, false, "confirm answers with a boolean: the person said no");
    const recorded = existsSync(opens) ? readFileSync(opens, "utf8").trim().split("\n") : [];
    // Each click is decided by the web view on its own, so the two opens may
    // be recorded in either order.
    assert.deepEqual(recorded.sort(), ["https://example.com/guide", "mailto:author@example.com"]);
  });

  it("lets pages touch their own folders and what the person picked, nothing else", async () => {
    const r = await host.run<Record<string, { ok?: unknown; error?: string }>>(`${calls}
      const [picked, documents] = arguments;
      const write = (p, text, options) => call("plugin:fs|write_text_file", { path: p, data: text, options });
      return {
        beforePick: await write(picked, "too early"),
        otherDocument: await write(documents + "/other.txt", "never"),
        appData: await write("notes.txt", "kept", { baseDir: "AppData" }),
        appDataBack: await call("plugin:fs|read_text_file", { path: "notes.txt", options: { baseDir: "AppData" } }),
        save: await call("plugin:dialog|save", { defaultPath: "picked.txt" }),
        afterPick: await write(picked, "chapter one"),
        pickedBack: await call("plugin:fs|read_text_file", { path: picked }),
        stillOther: await write(documents + "/other.txt", "never"),
      };
    `, picked, documents);
    assert.match(r.beforePick.error ?? "", /forbidden path/);
    assert.match(r.otherDocument.error ?? "", /forbidden path/);
    assert.equal(r.appData.error, undefined);
    assert.equal(r.appDataBack.ok, "kept");
    assert.equal(r.save.ok, picked);
    assert.equal(r.afterPick.error, undefined);
    assert.equal(r.pickedBack.ok, "chapter one");
    assert.match(r.stillOther.error ?? "", /forbidden path/);
    assert.equal(readFileSync(picked, "utf8"), "chapter one");
    assert.equal(existsSync(path.join(documents, "other.txt")), false);
  });
});

describe("host plugins with a picked folder", () => {
  const scratch = mkdtempSync(path.join(tmpdir(), "tovik-folder-e2e-"));
  const folder = path.join(scratch, "Backups");
  let host: HostSession;

  before(async () => {
    mkdirSync(path.join(folder, "media"), { recursive: true });
    host = await startHost({}, ["--pick", folder]);
  });

  after(async () => {
    await host?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("admits the folder's direct children only, unless the pick was recursive", async () => {
    const r = await host.run<Record<string, { ok?: unknown; error?: string }>>(`${calls}
      const [folder] = arguments;
      const open = await call("plugin:dialog|open", { directory: true });
      return {
        open,
        child: await call("plugin:fs|write_text_file", { path: folder + "/project.json", data: "{}" }),
        grandchild: await call("plugin:fs|write_text_file", { path: folder + "/media/cover.txt", data: "x" }),
      };
    `, folder);
    assert.equal(r.open.ok, folder);
    assert.equal(r.child.error, undefined);
    assert.match(r.grandchild.error ?? "", /forbidden path/);
    assert.equal(existsSync(path.join(folder, "media", "cover.txt")), false);
  });
});
