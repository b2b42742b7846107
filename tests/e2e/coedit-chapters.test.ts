// Co-editing a chapter against the real backend: two people in two browser
// contexts, a raw client of the pinned library on the chapter's channel, a
// version restore while both are open, a location's co-edited description,
// and the manuscript sheet's settings.
// One backend, one browser and one sign-in per person for the whole file.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { createClient, type RealtimeChannel, type SupabaseClient } from "@supabase/supabase-js";
import type { BrowserContext, Page } from "playwright-core";
import * as Y from "yjs";
import { restoreVersion } from "../../web/data-protection/history";
import { ACTIVE_PROJECT_KEY } from "../../web/foundation/workspace/active-project-id";
import { TestWebSocket } from "../backend/realtime-websocket";
import { createAccount, openShellContext, openSignedIn, relayRealtime, startShellStack, type Account, type ShellStack } from "./shell-support";

let stack: ShellStack;
let owner: Account;
let editor: Account;
let projectId = "";
let chapterId = "";
let ownerPage: Page;
let editorContext: BrowserContext;
let editorPage: Page;
const rawClients: SupabaseClient[] = [];

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function until<T>(what: string, probe: () => Promise<T | null | undefined | false> | T | null | undefined | false, timeoutMs = 10000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    assert.ok(Date.now() < deadline, `timed out: ${what}`);
    await sleep(100);
  }
}

async function openPerson(account: Account, path: string, storage?: Record<string, string>, width = 1280) {
  const context = await openShellContext(stack.browser, stack.backend, { storage, width });
  await relayRealtime(context, stack.backend);
  const page = await openSignedIn(context, stack.site.origin, account, path);
  return { context, page };
}

const surface = (page: Page) => page.locator("[data-manuscript-page] .ProseMirror");
const shownText = (page: Page) => surface(page).innerText();

async function typeAtEnd(page: Page, text: string) {
  await surface(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(text, { delay: 15 });
}

/** Replaces the open chapter's text through the editor, as a paste over everything would. */
async function setText(page: Page, html: string) {
  await page.evaluate((content) => {
    const element = document.querySelector("[data-manuscript-page] .ProseMirror") as (HTMLElement & { editor?: { commands: { setContent: (html: string) => void } } }) | null;
    element?.editor?.commands.setContent(content);
  }, html);
}

async function storedChapter(id: string) {
  const { data, error } = await owner.client.from("chapters").select("*").eq("id", id).single();
  if (error) throw error;
  return data as Record<string, unknown> & { content: unknown; document_state: unknown };
}

/** The text of a stored shared state, as the editor's blocks joined by new lines. */
function stateText(state: unknown): string {
  if (!Array.isArray(state) || state.length === 0) return "";
  const doc = new Y.Doc();
  Y.applyUpdate(doc, new Uint8Array(state as number[]));
  const textOf = (node: Y.XmlElement | Y.XmlText | Y.XmlHook): string =>
    node instanceof Y.XmlText
      ? (node.toDelta() as { insert: unknown }[]).map((part) => (typeof part.insert === "string" ? part.insert : "")).join("")
      : node instanceof Y.XmlElement
        ? node.toArray().map(textOf).join("")
        : "";
  const text = doc.getXmlFragment("default").toArray().map(textOf).join("\n");
  doc.destroy();
  return text;
}

const occurrences = (text: string, part: string) => text.split(part).length - 1;

async function accessToken(account: Account): Promise<string> {
  const { data } = await account.client.auth.getSession();
  assert.ok(data.session, "signed in");
  return data.session.access_token;
}

before(async () => {
  stack = await startShellStack();
  owner = await createAccount(stack.backend, "coedit-owner");
  editor = await createAccount(stack.backend, "coedit-editor");
  ({ page: ownerPage } = await openPerson(owner, "/dashboard/manuscript"));
  await surface(ownerPage).waitFor();
  const chapter = await owner.client.from("chapters").select("id, project_id").single();
  assert.equal(chapter.error, null);
  chapterId = (chapter.data as { id: string }).id;
  projectId = (chapter.data as { project_id: string }).project_id;
  const link = await owner.client.from("projects").update({ invite_token_enabled: true, invite_token_role: "editor" }).eq("id", projectId).select("invite_token").single();
  assert.equal(link.error, null);
  const joined = await editor.client.rpc("accept_invite_link", { p_invite_token: (link.data as { invite_token: string }).invite_token });
  assert.equal(joined.error, null);
  ({ context: editorContext, page: editorPage } = await openPerson(editor, `/dashboard/manuscript?id=${chapterId}`, { [ACTIVE_PROJECT_KEY]: projectId }));
  await surface(editorPage).waitFor();
  // Names for the carets; the profiles exist once each person's workspace has loaded.
  for (const [account, name] of [[owner, "Ann Owner"], [editor, "Ed Itor"]] as const) {
    const named = await account.client.from("profiles").update({ name }).eq("id", account.id);
    assert.equal(named.error, null);
  }
  await Promise.all([ownerPage.reload(), editorPage.reload()]);
  await Promise.all([surface(ownerPage).waitFor(), surface(editorPage).waitFor()]);
});

after(async () => {
  await Promise.all(rawClients.map((client) => client.realtime.disconnect()));
  await stack?.stop();
});

describe("two people on one chapter", () => {
  it("converge within two seconds, see each other's named carets, and a late joiner sees the text", async () => {
    await typeAtEnd(ownerPage, "Hello from Ann.");
    const started = Date.now();
    await until("the editor sees Ann's text", async () => (await shownText(editorPage)).includes("Hello from Ann."), 2000);
    assert.ok(Date.now() - started <= 2000);
    await typeAtEnd(editorPage, " And Ed.");
    await until("Ann sees Ed's text", async () => (await shownText(ownerPage)).includes("And Ed."), 2000);
    await until("Ed's caret shows with his name on Ann's page", async () => (await ownerPage.locator(".collaboration-carets__label").allInnerTexts()).includes("Ed Itor"));
    await until("Ann's caret shows on Ed's page", async () => (await editorPage.locator(".collaboration-carets__label").allInnerTexts()).includes("Ann Owner"));

    // The shared state is stored: a late joiner (a third page) starts from it.
    await until("state stored", async () => stateText((await storedChapter(chapterId)).document_state).includes("And Ed."));
    const late = await ownerPage.context().newPage();
    await late.goto(`${stack.site.origin}/dashboard/manuscript?id=${chapterId}`);
    await until("the late joiner sees both", async () => {
      const text = await shownText(late).catch(() => "");
      return text.includes("Hello from Ann.") && text.includes("And Ed.");
    });
    await late.close();
  });

  it("a client that receives an update neither sends it on nor writes it (seen from a raw client on the channel)", async () => {
    const raw = createClient(stack.backend.origin, stack.backend.publishableKey, {
      auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      realtime: { transport: TestWebSocket as unknown as never, vsn: "2.0.0" } as never,
      accessToken: async () => accessToken(owner),
    });
    rawClients.push(raw);
    await raw.realtime.setAuth();
    const received: { event: string; payload: unknown }[] = [];
    const channel: RealtimeChannel = raw.channel(`collab-chapters-${chapterId}`, { config: { broadcast: { self: false } } });
    channel.on("broadcast", { event: "*" }, (message) => received.push({ event: message.event, payload: message.payload }));
    await new Promise<void>((resolve, reject) => channel.subscribe((status, error) => (status === "SUBSCRIBED" ? resolve() : status !== "CLOSED" && reject(error ?? new Error(status)))));

    // An update that appends a paragraph, made on top of the stored state.
    const before = await storedChapter(chapterId);
    const doc = new Y.Doc();
    Y.applyUpdate(doc, new Uint8Array(before.document_state as number[]));
    const vector = Y.encodeStateVector(doc);
    const paragraph = new Y.XmlElement("paragraph");
    paragraph.insert(0, [new Y.XmlText("Sent by the raw client.")]);
    doc.getXmlFragment("default").push([paragraph]);
    const update = Array.from(Y.encodeStateAsUpdate(doc, vector));
    await channel.send({ type: "broadcast", event: "message", payload: update });

    await until("both pages show it", async () => (await shownText(ownerPage)).includes("Sent by the raw client.") && (await shownText(editorPage)).includes("Sent by the raw client."), 3000);
    await sleep(1500);
    const echoed = received.filter((message) => message.event === "message" && JSON.stringify(message.payload) === JSON.stringify(update));
    assert.equal(echoed.length, 0, "nobody sends the update on");
    const afterwards = await storedChapter(chapterId);
    assert.deepEqual(afterwards.document_state, before.document_state, "nobody writes the received update into the row");
    await raw.removeChannel(channel);
  });

  it("a version restored while both are open stays, in both, and words typed into the replaced text are kept once", async () => {
    const older = await storedChapter(chapterId);
    await typeAtEnd(ownerPage, " Later words.");
    await until("Ed sees the later words", async () => (await shownText(editorPage)).includes("Later words."));
    // Both pages' saves of the later words land before the restore (a save
    // still on its way would write the later words over the restored text).
    await until("later words stored", async () => {
      const row = await storedChapter(chapterId);
      return stateText(row.document_state).includes("Later words.") && JSON.stringify(row.content).includes("Later words.");
    });
    await sleep(2500);
    await restoreVersion(owner.client, { entity_type: "chapters", snapshot: older });
    // Ed goes on writing at once, into the text the restore replaced.
    await surface(editorPage).click();
    await editorPage.keyboard.press("Control+End");
    await editorPage.keyboard.insertText(" Typed at once.");
    for (const page of [ownerPage, editorPage]) {
      await until("the restored text shows with Ed's words", async () => {
        const text = await shownText(page).catch(() => "");
        return !text.includes("Later words.") && text.includes("Typed at once.");
      }, 20000);
    }
    // Editing after the restore builds on the restored text, never the replaced one.
    await typeAtEnd(editorPage, " After restore.");
    await until("the row holds the restored text plus the new words", async () => {
      const row = await storedChapter(chapterId);
      const text = stateText(row.document_state);
      const content = JSON.stringify(row.content);
      return text.includes("After restore.") && !text.includes("Later words.") && !content.includes("Later words.") && content.includes("After restore.") && row;
    }, 20000);
    for (const page of [ownerPage, editorPage]) {
      await until("the new words show", async () => (await shownText(page)).includes("After restore."));
      const text = await shownText(page);
      assert.ok(!text.includes("Later words."));
      assert.equal(occurrences(text, "Typed at once."), 1);
    }
    assert.equal(occurrences(stateText((await storedChapter(chapterId)).document_state), "Typed at once."), 1);
  });

  it("a chapter both open at the same moment without a shared state shows its text once, also after both reload", async () => {
    const inserted = await owner.client
      .from("chapters")
      .insert({ project_id: projectId, title: "Seeded", order_index: 5, content: { text: "<p>Seeded exactly once.</p><p>Second line.</p>" } })
      .select("id")
      .single();
    assert.equal(inserted.error, null);
    const id = (inserted.data as { id: string }).id;
    await Promise.all([ownerPage, editorPage].map((page) => page.goto(`${stack.site.origin}/dashboard/manuscript?id=${id}`)));
    for (const page of [ownerPage, editorPage]) await until("the seeded text shows", async () => (await shownText(page).catch(() => "")).includes("Second line."));
    // A seeded document stays off the channel and the row one resync period first.
    await until("the seed is stored", async () => stateText((await storedChapter(id)).document_state).includes("Second line."), 15000);
    await Promise.all([ownerPage.reload(), editorPage.reload()]);
    for (const page of [ownerPage, editorPage]) {
      await until("the text shows after reload", async () => (await shownText(page).catch(() => "")).includes("Second line."));
      assert.equal(occurrences(await shownText(page), "Seeded exactly once."), 1);
    }
    assert.equal(occurrences(stateText((await storedChapter(id)).document_state), "Seeded exactly once."), 1);
  });

  it("two people on one location's description see each other's typing, and its text is stored once", async () => {
    const inserted = await owner.client
      .from("world_elements")
      .insert({ project_id: projectId, type: "location", name: "Harbor", description: "<p>Old stones.</p>", attributes: {} })
      .select("id")
      .single();
    assert.equal(inserted.error, null);
    const id = (inserted.data as { id: string }).id;
    const description = (page: Page) => page.locator(`[data-location-detail="${id}"] .ProseMirror`);
    const shown = (page: Page) => description(page).innerText().catch(() => "");
    const typeInto = async (page: Page, words: string) => {
      await description(page).click();
      await page.keyboard.press("Control+End");
      await page.keyboard.type(words, { delay: 15 });
    };
    await Promise.all([ownerPage, editorPage].map((page) => page.goto(`${stack.site.origin}/dashboard/locations?id=${id}`)));
    for (const page of [ownerPage, editorPage]) await until("the description shows", async () => (await shown(page)).includes("Old stones."), 15000);
    // Both seeded the same stored text; the first words go out once the seed's quiet time is over.
    await typeInto(ownerPage, " Gulls overhead.");
    await until("Ed sees Ann's words", async () => (await shown(editorPage)).includes("Gulls overhead."), 15000);
    await typeInto(editorPage, " Tar and rope.");
    await until("Ann sees Ed's words within two seconds", async () => (await shown(ownerPage)).includes("Tar and rope."), 2000);
    const stored = async () => {
      const { data } = await owner.client.from("world_elements").select("description, document_state").eq("id", id).single();
      return data as { description: string; document_state: unknown };
    };
    await until("the description is stored with both", async () => {
      const row = await stored();
      return row.description.includes("Tar and rope.") && stateText(row.document_state).includes("Tar and rope.");
    });
    const row = await stored();
    for (const words of ["Old stones.", "Gulls overhead.", "Tar and rope."]) {
      assert.equal(occurrences(row.description, words), 1, `stored once: ${words}`);
      assert.equal(occurrences(stateText(row.document_state), words), 1, `shared once: ${words}`);
    }
    await Promise.all([ownerPage.reload(), editorPage.reload()]);
    for (const page of [ownerPage, editorPage]) {
      await until("the text shows after reload", async () => (await shown(page)).includes("Tar and rope."), 15000);
      assert.equal(occurrences(await shown(page), "Old stones."), 1);
    }
  });

  it("a closed editor's caret goes away within about 30 seconds", async () => {
    await Promise.all([ownerPage, editorPage].map((page) => page.goto(`${stack.site.origin}/dashboard/manuscript?id=${chapterId}`)));
    await Promise.all([surface(ownerPage).waitFor(), surface(editorPage).waitFor()]);
    await typeAtEnd(editorPage, " Bye.");
    await until("Ed's caret shows", async () => (await ownerPage.locator(".collaboration-carets__label").allInnerTexts()).includes("Ed Itor"));
    await editorContext.close();
    await until("Ed's caret is gone", async () => !(await ownerPage.locator(".collaboration-carets__label").allInnerTexts()).includes("Ed Itor"), 40000);
  });
});

describe("the manuscript sheet", () => {
  it("marks Letter page breaks, and keeps appearance choices across a reload", async () => {
    const page = ownerPage;
    await page.getByRole("button", { name: "Appearance settings" }).first().click();
    await page.getByLabel("Page Format Preset").selectOption("letter");
    // Text about two and a half Letter pages high (1056 px each).
    const paragraph = "<p>" + "word ".repeat(40).trim() + "</p>";
    await setText(page, paragraph.repeat(10));
    const heightOf = () => page.evaluate(() => document.querySelector("#manuscript-editor-container .ProseMirror")!.scrollHeight);
    const ten = await until("measured", heightOf);
    await setText(page, paragraph.repeat(Math.round((2.5 * 1056 * 10) / ten)));
    const height = await until("long text", async () => {
      const h = await heightOf();
      return h > 2.2 * 1056 && h;
    });
    assert.ok(height < 2.8 * 1056, `about 2.5 pages: ${height}`);
    await until("two break lines", async () => JSON.stringify(await page.locator("[data-page-break]").allTextContents()) === JSON.stringify(["Page 1 / 2 Break", "Page 2 / 3 Break"]));
    assert.equal(await page.locator("[data-layout-caption]").textContent(), "LETTER Layout View (215.9mm x 279.4mm)");

    await page.getByRole("button", { name: "Mono" }).click();
    await page.getByRole("button", { name: "Sage" }).click();
    await page.getByRole("button", { name: "Relaxed" }).click();
    await page.getByRole("button", { name: "A+" }).click();
    await page.reload();
    await surface(page).waitFor();
    assert.equal(await page.locator("#manuscript-editor-container").getAttribute("data-canvas-theme"), "sage");
    await page.getByRole("button", { name: "Appearance settings" }).first().click();
    for (const name of ["Mono", "Sage", "Relaxed"]) assert.equal(await page.getByRole("button", { name }).getAttribute("aria-pressed"), "true", name);
    assert.equal(await page.locator("[data-text-size]").innerText(), "19px");
    assert.equal(await page.getByLabel("Page Format Preset").inputValue(), "letter");
    await page.locator("[data-appearance-panel] button[aria-label=Close]").click();
  });

  it("stores a timer of 10 minutes beside the other settings, and pausing keeps the time left", async () => {
    const page = ownerPage;
    const seeded = await owner.client.from("projects").update({ settings: { projectImage: "cover.png", dailyGoal: 1800 } }).eq("id", projectId);
    assert.equal(seeded.error, null);
    await page.reload();
    await surface(page).waitFor();
    await page.locator("[data-timer-time]").click();
    await page.getByRole("dialog", { name: "Set timer" }).getByRole("spinbutton").fill("10");
    await page.getByRole("button", { name: "Save" }).click();
    assert.equal(await page.locator("[data-timer-time]").innerText(), "10:00");
    await until("stored", async () => {
      const { data } = await owner.client.from("projects").select("settings").eq("id", projectId).single();
      const settings = (data as { settings: Record<string, unknown> }).settings;
      const sorted = (value: Record<string, unknown>) => JSON.stringify(Object.fromEntries(Object.entries(value ?? {}).sort(([a], [b]) => a.localeCompare(b))));
      return sorted(settings) === sorted({ projectImage: "cover.png", dailyGoal: 1800, timerMinutes: 10 });
    });
    await page.locator("[data-timer-toggle]").click();
    await sleep(2200);
    await page.locator("[data-timer-toggle]").click();
    const paused = await page.locator("[data-timer-time]").innerText();
    assert.match(paused, /^09:5\d$/);
    await sleep(1200);
    assert.equal(await page.locator("[data-timer-time]").innerText(), paused, "a paused timer neither runs nor starts over");
  });

  it("a goal of 1500 with 750 words shows 50% in the narrow goals panel", async () => {
    const page = ownerPage;
    await setText(page, `<p>${"word ".repeat(750).trim()}</p>`);
    await until("750 words counted", async () => (await page.locator("[data-word-count]").innerText()) === "750");
    await page.setViewportSize({ width: 700, height: 900 });
    await page.getByRole("button", { name: "Goals" }).click();
    await page.getByRole("button", { name: "Change Goal" }).click();
    const field = page.getByRole("dialog", { name: "Set writing goal" }).getByRole("spinbutton");
    await field.fill("0");
    await page.getByRole("button", { name: "Save" }).click();
    assert.equal(await page.getByRole("dialog", { name: "Set writing goal" }).count(), 1, "a goal of 0 keeps the dialog open");
    await field.fill("1500");
    await page.getByRole("button", { name: "Save" }).click();
    assert.equal(await page.locator("[data-goal-percent]").innerText(), "50%");
    assert.equal(await page.locator("[data-goal-bar]").getAttribute("style"), "width: 50%;");
  });
});
