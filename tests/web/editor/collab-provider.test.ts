// The co-editing document provider against an in-memory row and channel:
// what it writes, what it sends, what it keeps when writes fail, and how
// seeds from the same stored text merge.
import assert from "node:assert/strict";
import { afterEach, describe, it } from "node:test";
import { getSchema } from "@tiptap/core";
import { generateJSON } from "@tiptap/html/server";
import * as awarenessProtocol from "y-protocols/awareness";
import * as Y from "yjs";
import { buildContentExtensions } from "../../../web/editor/extensions";
import { createClient } from "@supabase/supabase-js";
import { byteArrayJsonObject, fromByteArray, seedClientId, toByteArray } from "../../../web/editor/collab/bytes";
import { othersCaretAwareness } from "../../../web/editor/collab/caret-awareness";
import { carryEdits, docOf, mergeBlocks } from "../../../web/editor/collab/carry";
import { seedUpdateFromNode, SHARED_FIELD } from "../../../web/editor/collab/seed";
import { prefetchStoredState, readStateRow, SupabaseDocProvider, writeStateRow, type CollabChannel, type CollabClient, type UnstoredEdits } from "../../../web/editor/collab/SupabaseDocProvider";
import { createOffThreadFetch, markSendsOffThread } from "../../../web/foundation/backend/offthread-fetch";

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const quiet = { error: () => undefined, warn: () => undefined };

async function until(what: string, probe: () => boolean, ms = 2000): Promise<void> {
  const deadline = Date.now() + ms;
  while (!probe()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(5);
  }
}

/** One row of a table and one channel, both shared by every client made from it. */
class FakeServer {
  state: unknown = null;
  writes: { conditional: boolean; state: unknown }[] = [];
  reads = 0;
  /** Makes the next n writes fail. */
  failWrites = 0;
  /** Makes the next n reads of the state fail (offline). */
  failReads = 0;
  writeDelay = 0;
  readDelay = 0;
  /** Loses the next n "message" broadcasts on their way to the others. */
  dropMessages = 0;
  channels: { client: number; sent: { event: string; payload: unknown }[]; handlers: Map<string, (m: { payload?: unknown }) => void> }[] = [];
  removed = 0;
  clients = 0;

  client(): CollabClient {
    return makeClient(this, ++this.clients);
  }
}

function makeClient(server: FakeServer, me: number): CollabClient {
    const respond = async <T>(delay: number, value: () => T): Promise<T> => {
      await sleep(delay);
      return value();
    };
    return {
      from: () => ({
        select: () => ({
          eq: () => ({
            maybeSingle: () =>
              respond(server.readDelay, () => {
                server.reads += 1;
                if (server.failReads > 0) {
                  server.failReads -= 1;
                  return { data: null, error: { message: "offline" } };
                }
                return { data: { id: "c1", document_state: server.state }, error: null };
              }),
            is: () => ({ maybeSingle: () => respond(0, () => ({ data: server.state === null ? { id: "c1" } : null, error: null })) }),
          }),
        }),
        update: (values: Record<string, unknown>) => {
          const write = (conditional: boolean) =>
            respond(server.writeDelay, () => {
              if (server.failWrites > 0) {
                server.failWrites -= 1;
                return { data: null, error: { message: "network down" } };
              }
              server.writes.push({ conditional, state: values.document_state });
              if (conditional && server.state === null) return { data: [], error: null };
              server.state = values.document_state;
              return { data: [{ id: "c1" }], error: null };
            });
          return { eq: () => ({ not: () => ({ select: () => write(true) }), select: () => write(false) }) };
        },
      }),
      channel: () => {
        const entry = { client: me, sent: [] as { event: string; payload: unknown }[], handlers: new Map<string, (m: { payload?: unknown }) => void>() };
        server.channels.push(entry);
        const channel: CollabChannel = {
          on: (_type, filter, callback) => {
            entry.handlers.set(filter.event, callback);
            return channel;
          },
          subscribe: (callback) => {
            setTimeout(() => callback?.("SUBSCRIBED"), 0);
            return channel;
          },
          send: async ({ event, payload }) => {
            entry.sent.push({ event, payload });
            if (event === "message" && server.dropMessages > 0) {
              server.dropMessages -= 1;
              return "ok";
            }
            // Delivered to every other subscriber, as JSON would carry it.
            for (const other of server.channels) if (other !== entry) other.handlers.get(event)?.({ payload: JSON.parse(JSON.stringify(payload)) });
            return "ok";
          },
        };
        return channel;
      },
      removeChannel: () => {
        server.removed += 1;
        return Promise.resolve("ok");
      },
    };
}

class MemoryStorage {
  items = new Map<string, string>();
  getItem = (key: string) => this.items.get(key) ?? null;
  setItem = (key: string, value: string) => void this.items.set(key, value);
  removeItem = (key: string) => void this.items.delete(key);
}

const CONFIG = { channel: "collab-chapters-c1", tableName: "chapters", columnName: "document_state", id: "c1" };
const made: SupabaseDocProvider[] = [];
function provider(server: FakeServer, options: ConstructorParameters<typeof SupabaseDocProvider>[3] = {}, resyncInterval = 40) {
  const doc = new Y.Doc();
  const p = new SupabaseDocProvider(doc, server.client(), { ...CONFIG, resyncInterval }, { storage: new MemoryStorage(), log: quiet, ...options });
  made.push(p);
  return p;
}
afterEach(() => {
  for (const p of made.splice(0)) {
    p.destroy();
    p.doc.destroy();
  }
});

function text(doc: Y.Doc): string {
  return doc.getText("t").toString();
}

const schema = getSchema(buildContentExtensions(undefined, true));
function seedOf(html: string) {
  return seedUpdateFromNode(schema.nodeFromJSON(generateJSON(html, buildContentExtensions(undefined, true))), html);
}

/** The paragraphs of a shared text. */
function paragraphs(doc: Y.Doc): string[] {
  return doc
    .getXmlFragment(SHARED_FIELD)
    .toArray()
    .map((block) => ((block as Y.XmlElement).toArray() as Y.XmlText[]).map((part) => part.toString()).join(""));
}

function typeInto(doc: Y.Doc, index: number, words: string) {
  const fragment = doc.getXmlFragment(SHARED_FIELD);
  if (index >= fragment.length) {
    const paragraph = new Y.XmlElement("paragraph");
    paragraph.insert(0, [new Y.XmlText(words)]);
    fragment.insert(fragment.length, [paragraph]);
    return;
  }
  const part = (fragment.get(index) as Y.XmlElement).get(0) as Y.XmlText;
  part.insert(part.length, words);
}

const carry = { carry: (into: Y.Doc, sources: { base: Y.Doc; mine: Y.Doc }, theirs: Y.Doc) => void carryEdits(schema, into, sources, theirs) };

describe("co-editing provider", () => {
  it("applies what a peer sends without sending it on or writing it", async () => {
    const server = new FakeServer();
    const a = provider(server, {}, 10_000);
    const b = provider(server, {}, 10_000);
    await until("both joined", () => server.channels.length === 2);
    await sleep(10);
    const writesBefore = server.writes.length;
    const sentByB = () => server.channels.find((c) => c.client === 2)!.sent.filter((m) => m.event === "message");
    const bSentBefore = sentByB().length;

    a.doc.getText("t").insert(0, "hello");
    await until("b has the text", () => text(b.doc) === "hello");
    await sleep(20);
    assert.equal(server.writes.length, writesBefore + 1, "only the author writes the state");
    assert.equal(sentByB().length, bSentBefore, "the receiver sends nothing on");
    const sentByA = server.channels.find((c) => c.client === 1)!.sent.filter((m) => m.event === "message");
    assert.ok(sentByA.length >= 1);
  });

  it("tells a newcomer at once who is already here", async () => {
    const server = new FakeServer();
    const a = provider(server, {}, 10_000);
    a.awareness.setLocalStateField("user", { name: "Ann" });
    await until("a joined", () => server.channels.length === 1);
    await sleep(10);
    const b = provider(server, {}, 10_000);
    b.awareness.setLocalStateField("user", { name: "Ed" });
    await until("each knows the other", () => a.awareness.getStates().has(b.doc.clientID) && b.awareness.getStates().has(a.doc.clientID), 500);
  });

  it("gathers caret moves into one message per delay and never sends after destroy", async () => {
    const server = new FakeServer();
    const a = provider(server, { awarenessDelayMs: 40 }, 10_000);
    const b = provider(server, {}, 10_000);
    await until("both joined", () => server.channels.length === 2);
    await sleep(60);
    const sentByA = () => server.channels.find((c) => c.client === 1)!.sent.filter((m) => m.event === "awareness").length;
    const before = sentByA();
    for (let at = 1; at <= 10; at++) a.awareness.setLocalStateField("cursor", { at });
    assert.equal(sentByA(), before + 1, "the first move goes out at once");
    await until("b sees the last move", () => (b.awareness.getStates().get(a.doc.clientID) as { cursor?: { at: number } } | undefined)?.cursor?.at === 10, 500);
    assert.equal(sentByA(), before + 2, "the nine moves that followed went out as one message");

    a.awareness.setLocalStateField("cursor", { at: 11 });
    a.awareness.setLocalStateField("cursor", { at: 12 });
    const held = sentByA();
    a.destroy();
    await sleep(80);
    assert.equal(sentByA(), held, "a gathered move is dropped with the provider");
  });

  it("with sendAfterPaint, sends the changes of one frame after it is drawn, as one message, and what waits on destroy", async () => {
    const frames: (() => void)[] = [];
    const scope = globalThis as { requestAnimationFrame?: (run: () => void) => number };
    scope.requestAnimationFrame = (run) => frames.push(run);
    try {
      const server = new FakeServer();
      const a = provider(server, { sendAfterPaint: true, awarenessDelayMs: 40 }, 10_000);
      const b = provider(server, {}, 10_000);
      await until("both joined", () => server.channels.length === 2);
      await sleep(60);
      frames.splice(0).forEach((run) => run());
      await sleep(5);
      const sentByA = (event: string) => server.channels.find((c) => c.client === 1)!.sent.filter((m) => m.event === event).length;
      const messages = sentByA("message");
      const carets = sentByA("awareness");
      a.doc.getText("t").insert(0, "one ");
      a.doc.getText("t").insert(4, "frame");
      a.awareness.setLocalStateField("cursor", { at: 9 });
      await sleep(5);
      assert.equal(sentByA("message"), messages, "nothing goes out before the frame");
      assert.equal(sentByA("awareness"), carets);
      frames.splice(0).forEach((run) => run());
      await sleep(5);
      assert.equal(sentByA("message"), messages + 1, "the frame's two changes went out as one message");
      assert.equal(sentByA("awareness"), carets + 1);
      await until("b has the text", () => text(b.doc) === "one frame", 500);

      // No frame comes (a hidden page): the change still goes out.
      a.doc.getText("t").insert(9, "!");
      await until("b has the change without a frame", () => text(b.doc) === "one frame!", 500);

      // Destroyed while a change waits for its frame: the others still get it.
      a.doc.getText("t").insert(10, "?");
      a.destroy();
      await until("b has the last change", () => text(b.doc) === "one frame!?", 500);
    } finally {
      delete scope.requestAnimationFrame;
    }
  });

  it("takes a read of its stored state started ahead of it while fresh, and reads anew after", async () => {
    const server = new FakeServer();
    const source = new Y.Doc();
    source.getText("t").insert(0, "ahead");
    server.state = toByteArray(Y.encodeStateAsUpdate(source));
    source.destroy();
    prefetchStoredState(server.client(), CONFIG);
    await until("the read ran", () => server.reads === 1);
    const a = provider(server, {}, 10_000);
    await a.loaded;
    assert.equal(text(a.doc), "ahead");
    assert.equal(server.reads, 1, "the provider took the read made ahead of it");

    prefetchStoredState(server.client(), CONFIG);
    await until("the second read ran", () => server.reads === 2);
    const realNow = Date.now;
    Date.now = () => realNow() + 6000;
    try {
      const b = provider(server, {}, 10_000);
      await b.loaded;
    } finally {
      Date.now = realNow;
    }
    assert.equal(server.reads, 3, "a read made too long ago is not taken");
  });

  it("keeps one write in flight and writes the latest state after it", async () => {
    const server = new FakeServer();
    server.writeDelay = 30;
    const a = provider(server, {}, 10_000);
    await a.loaded;
    for (const letter of "abcde") a.doc.getText("t").insert(text(a.doc).length, letter);
    await until("two writes", () => server.writes.length === 2);
    await sleep(60);
    assert.equal(server.writes.length, 2, "five changes during one write make one more write");
    const stored = new Y.Doc();
    Y.applyUpdate(stored, fromByteArray(server.state)!);
    assert.equal(text(stored), "abcde");
  });

  it("retries a failed write on the next tick and keeps the state in browser storage until it lands", async () => {
    const server = new FakeServer();
    server.failWrites = 3;
    const storage = new MemoryStorage();
    const a = provider(server, { storage }, 30);
    await a.loaded;
    a.doc.getText("t").insert(0, "kept");
    await until("the write lands", () => server.writes.length === 1, 3000);
    await sleep(10);
    assert.equal(storage.items.size, 0, "the local copy goes once the row holds the state");

    // A page closed while writes fail keeps the text for the next opening.
    server.failWrites = 100;
    a.doc.getText("t").insert(4, "!");
    a.destroy();
    assert.equal(storage.items.size, 1);
    server.failWrites = 0;
    const again = provider(server, { storage }, 30);
    await again.loaded;
    assert.equal(text(again.doc), "kept!");
    await until("the kept text is written", () => {
      const stored = new Y.Doc();
      Y.applyUpdate(stored, fromByteArray(server.state)!);
      return text(stored) === "kept!";
    });
  });

  it("seeds an unseeded record from its stored text once, also when two people open it at the same moment", async () => {
    const html = "<p>It was a dark night.</p><p>Rain.</p>";
    const server = new FakeServer();
    server.readDelay = 10;
    const a = provider(server, { seed: () => seedOf(html) });
    const b = provider(server, { seed: () => seedOf(html) });
    assert.deepEqual(await Promise.all([a.loaded, b.loaded]), ["seeded", "seeded"]);
    await sleep(120);
    for (const p of [a, b]) assert.equal(p.doc.getXmlFragment(SHARED_FIELD).length, 2, "two paragraphs, not four");
    const reopened = provider(server);
    assert.equal(await reopened.loaded, "stored");
    assert.equal(reopened.doc.getXmlFragment(SHARED_FIELD).toString(), a.doc.getXmlFragment(SHARED_FIELD).toString());
    assert.notEqual(seedClientId(html), seedClientId(`${html} `), "another text seeds under another id");
  });

  it("stops and reports when another writer cleared the stored state", async () => {
    const server = new FakeServer();
    let resets = 0;
    const a = provider(server, { onReset: () => (resets += 1) }, 20);
    await a.loaded;
    a.doc.getText("t").insert(0, "new text");
    await until("stored", () => server.state !== null);
    server.state = null; // a version restore
    await until("reset noticed", () => resets === 1);
    const writes = server.writes.length;
    a.doc.getText("t").insert(0, "more ");
    await sleep(60);
    assert.equal(server.writes.length, writes, "nothing is written over the restored text");
    assert.equal(server.state, null);
  });

  it("notices a clearing as soon as a peer's update arrives, without waiting for the next tick", async () => {
    const server = new FakeServer();
    let resets = 0;
    const a = provider(server, { onReset: () => (resets += 1) }, 10_000);
    const b = provider(server, {}, 10_000);
    await until("both joined", () => server.channels.length === 2);
    a.doc.getText("t").insert(0, "stored");
    await until("stored", () => server.state !== null);
    await sleep(1100);
    server.state = null;
    server.failWrites = 100; // b's own write never lands
    b.doc.getText("t").insert(0, "typed into the replaced text ");
    await until("a resets at once", () => resets === 1, 300);
  });

  it("after seeding a cleared record stays off the channel and the row for the quiet time, keeping what is typed", async () => {
    const server = new FakeServer();
    const a = provider(server, { seed: () => seedOf("<p>Restored.</p>"), quietAfterSeedMs: 1000 }, 10_000);
    assert.equal(await a.loaded, "seeded");
    const paragraph = a.doc.getXmlFragment(SHARED_FIELD).get(0) as Y.XmlElement;
    (paragraph.get(0) as Y.XmlText).insert(0, "Typed. ");
    await sleep(60);
    assert.equal(server.channels.length, 0);
    assert.equal(server.writes.length, 0);
    await until("joined and written", () => server.channels.length === 1 && server.state !== null);
    const stored = new Y.Doc();
    Y.applyUpdate(stored, fromByteArray(server.state)!);
    assert.match(stored.getXmlFragment(SHARED_FIELD).toString(), /Typed\. Restored\./);
  });

  it("with a write delay sends each change at once but writes the row once typing pauses, and at the latest when destroyed", async () => {
    const server = new FakeServer();
    const a = provider(server, { writeDelayMs: 40, resyncOnlyAfterChanges: true }, 10_000);
    const b = provider(server, {}, 10_000);
    await until("both joined", () => server.channels.length === 2);
    await sleep(10);
    const writesBefore = server.writes.length;
    for (const letter of "abc") {
      a.doc.getText("t").insert(text(a.doc).length, letter);
      await sleep(10);
    }
    assert.equal(text(b.doc), "abc", "the others see each change at once");
    assert.equal(server.writes.length, writesBefore, "no write while typing goes on");
    await until("written after the pause", () => server.writes.length === writesBefore + 1);
    await sleep(80);
    assert.equal(server.writes.length, writesBefore + 1, "one write for the burst");

    // A change still waiting for its write when the editor closes is written then.
    a.doc.getText("t").insert(3, "d");
    a.destroy();
    await until("written on destroy", () => server.writes.length === writesBefore + 2);
    const stored = new Y.Doc();
    Y.applyUpdate(stored, fromByteArray(server.state)!);
    assert.equal(text(stored), "abcd");
  });

  it("sends the periodic full state only after local changes when asked to", async () => {
    const server = new FakeServer();
    const reader = provider(server, { resyncOnlyAfterChanges: true }, 20);
    const writer = provider(server, { resyncOnlyAfterChanges: true }, 20);
    await until("both joined", () => server.channels.length === 2);
    const fullStates = (client: number) => server.channels.find((c) => c.client === client)!.sent.filter((m) => m.event === "message").length;
    await sleep(30);
    const [readerBefore, writerBefore] = [fullStates(1), fullStates(2)];
    await sleep(100);
    assert.deepEqual([fullStates(1), fullStates(2)], [readerBefore, writerBefore], "nobody changed anything: nothing is sent");
    writer.doc.getText("t").insert(0, "x");
    await until("the writer's change and then its full state went out", () => fullStates(2) >= writerBefore + 2);
    await sleep(100);
    assert.equal(fullStates(2), writerBefore + 2, "one full state after the change, then none");
    assert.equal(fullStates(1), readerBefore, "the reader only received");
    assert.equal(text(reader.doc), "x");
  });

  it("with recent-only resync sends what changed lately, not the whole text, and heals lost messages from it or from the row", async () => {
    const server = new FakeServer();
    // A long stored text: the whole state would be far larger than one change.
    const long = new Y.Doc();
    long.getText("t").insert(0, "long text ".repeat(5000));
    server.state = toByteArray(Y.encodeStateAsUpdate(long));
    const pacing = { resyncOnlyAfterChanges: true, resyncRecentOnly: true };
    const a = provider(server, pacing, 30);
    const b = provider(server, pacing, 30);
    await until("both joined", () => server.channels.length === 2);
    await sleep(10);
    const sentBy = (client: number) => server.channels.find((c) => c.client === client)!.sent.filter((m) => m.event === "message");
    const before = sentBy(1).length;

    // A change whose own message is lost reaches the other with the next periodic broadcast.
    server.dropMessages = 1;
    a.doc.getText("t").insert(0, "Lost. ");
    await until("the periodic broadcast healed the lost change", () => text(b.doc).startsWith("Lost. "));
    const periodic = sentBy(1).slice(before + 1);
    assert.ok(periodic.length >= 1);
    for (const message of periodic) assert.ok((message.payload as number[]).length < 1000, "a periodic broadcast holds the recent changes only");

    // With no periodic broadcast due, a change that arrives without its lost
    // predecessor makes the receiver read the row, which holds both.
    const quietServer = new FakeServer();
    const c = provider(quietServer, pacing, 10_000);
    const d = provider(quietServer, pacing, 10_000);
    await until("both joined", () => quietServer.channels.length === 2);
    await sleep(10);
    quietServer.dropMessages = 1;
    c.doc.getText("t").insert(0, "One. ");
    await until("the row holds the first change", () => quietServer.state !== null && text(docOf(fromByteArray(quietServer.state)!)) === "One. ");
    assert.equal(text(d.doc), "", "the first change was lost on the channel");
    c.doc.getText("t").insert(5, "Two. ");
    await until("the missing change came from the row", () => text(d.doc) === "One. Two. ");
  });

  it("carries text typed after another writer replaced the text into the reopened document", async () => {
    const server = new FakeServer();
    let unstored: UnstoredEdits | null = null;
    const a = provider(server, { seed: () => seedOf("<p>One.</p><p>Two.</p>"), onReset: (edits) => (unstored = edits) }, 20);
    await a.loaded;
    typeInto(a.doc, 0, " Stored.");
    await until("stored", () => server.state !== null && paragraphs(docOf(fromByteArray(server.state)!))[0] === "One. Stored.");
    server.state = null; // a restore of the version "<p>One.</p><p>Two.</p>"
    typeInto(a.doc, 1, " Typed after.");
    await until("reset noticed", () => unstored !== null);
    const reopened = docOf(seedOf("<p>One.</p><p>Two.</p>")!);
    const sources = { base: docOf(unstored!.base), mine: docOf(unstored!.mine) };
    assert.ok(carryEdits(schema, reopened, sources));
    // The stored words went with the restore; the words typed after it stay, once.
    assert.deepEqual(paragraphs(reopened), ["One.", "Two. Typed after."]);
    // Restored to a version without the block written into: only the typed words come back, after the text.
    const older = docOf(seedOf("<p>One.</p>")!);
    assert.ok(carryEdits(schema, older, sources));
    assert.deepEqual(paragraphs(older), ["One.", " Typed after."]);
  });

  it("joins a document seeded offline from a stale copy to the stored one without showing the text twice", async () => {
    const server = new FakeServer();
    const online = provider(server, { seed: () => seedOf("<p>Hello.</p><p>World.</p>"), ...carry }, 20);
    await online.loaded;
    await until("the fresh seed stored", () => server.state !== null);

    server.failReads = 3;
    const offline = provider(server, { seed: () => seedOf("<p>Hello.</p>"), ...carry }, 20);
    assert.equal(await offline.loaded, "unread");
    typeInto(offline.doc, 1, "Written offline.");
    await until("both hold one text", () => JSON.stringify(paragraphs(offline.doc)) === JSON.stringify(paragraphs(online.doc)) && paragraphs(online.doc).length === 3, 3000);
    assert.deepEqual(paragraphs(online.doc), ["Hello.", "Written offline.", "World."]);
    await until("the row holds it", () => paragraphs(docOf(fromByteArray(server.state)!)).join("|") === "Hello.|Written offline.|World.");
  });

  it("merges block edits onto a replaced text: in place where the blocks remain, at the end where they changed", () => {
    const p = (text: string) => ({ type: "paragraph", content: [{ type: "text", text }] });
    const texts = (blocks: Record<string, unknown>[]) => blocks.map((block) => ((block.content as { text: string }[] | undefined) ?? []).map((t) => t.text).join(""));
    const cases: [string, string[], string[], string[], string[]][] = [
      // name, base, mine, target, expected
      ["a new block after one the target has", ["A", "B"], ["A", "N", "B"], ["A", "C"], ["A", "N", "C"]],
      ["a new first block", ["A"], ["N", "A"], ["X", "A"], ["X", "N", "A"]],
      ["a block edited that the target kept", ["A", "B"], ["A", "B2"], ["B", "Z"], ["B2", "Z"]],
      ["a block edited that the target changed", ["A", "B"], ["A2", "B"], ["A9", "B"], ["A9", "B", "A2"]],
      ["a block removed that the target kept", ["A", "B"], ["B"], ["A", "B", "C"], ["B", "C"]],
      ["edits the target already holds", ["A"], ["A", "N"], ["Q", "N"], ["Q", "N"]],
      ["no edits", ["A"], ["A"], ["T"], ["T"]],
    ];
    for (const [name, base, mine, target, expected] of cases) {
      assert.deepEqual(texts(mergeBlocks(base.map(p), mine.map(p), target.map(p))), expected, name);
    }
  });

  it("joins nothing when destroyed while reading, and ignores payloads that are not byte lists", async () => {
    const server = new FakeServer();
    server.readDelay = 30;
    const a = provider(server);
    a.destroy();
    await sleep(60);
    assert.equal(server.channels.length, 0);
    assert.equal(a.resyncIntervalId, null);

    const b = provider(server);
    await until("joined", () => server.channels.length === 1);
    const deliver = server.channels[0].handlers.get("message")!;
    for (const payload of [undefined, null, "x", [1, 300], [{}]]) deliver({ payload });
    assert.equal(b.doc.getText("t").toString(), "");
    assert.deepEqual(toByteArray(new Uint8Array([0, 255])), [0, 255]);
  });
});

describe("the row write of a state through the client library", () => {
  // The library's own query builder, with a fetch that records what would
  // go over the wire: the body must be the state's JSON array of byte
  // values exactly, the address and headers the library's.
  const states = [
    { name: "one byte", bytes: [0] },
    { name: "every digit count", bytes: [0, 9, 10, 99, 100, 199, 200, 255] },
    { name: "a longer state", bytes: Array.from({ length: 5000 }, (_, i) => (i * 7919) % 256) },
  ];
  // The page's own client sends long requests through a worker, which then
  // makes the text; where no worker runs the page makes the same text.
  const cases: { name: string; bytes: number[]; offThread?: boolean }[] = [...states, { ...states[1], name: "a state through the page's client", offThread: true }];
  for (const { name, bytes, offThread } of cases) {
    for (const conditional of [false, true]) {
      it(`sends ${name}${conditional ? " only while a state is stored" : ""}`, async () => {
        const sent: { url: string; method?: string; headers: Headers; body: string }[] = [];
        const record = async (input: string | URL | Request, init?: RequestInit) => {
          sent.push({ url: String(input), method: init?.method, headers: new Headers(init?.headers), body: new TextDecoder().decode(init?.body as Uint8Array) });
          return new Response(JSON.stringify([{ id: "row-1" }]), { status: 200, headers: { "Content-Type": "application/json" } });
        };
        const client = createClient("http://backend.test", "public-key", {
          auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
          realtime: { transport: class {} as never },
          global: { fetch: offThread ? createOffThreadFetch(record as typeof fetch, () => null) : record },
        });
        if (offThread) markSendsOffThread(client);
        const state = new Uint8Array(bytes);
        const result = await writeStateRow(client as unknown as CollabClient, { tableName: "chapters", columnName: "document_state", id: "row-1" }, state, conditional);
        assert.equal(result.error, null);
        assert.deepEqual(result.data, [{ id: "row-1" }]);
        assert.equal(sent.length, 1);
        const [request] = sent;
        assert.equal(request.method, "PATCH");
        assert.equal(request.body, JSON.stringify({ document_state: bytes }));
        const url = new URL(request.url);
        assert.equal(url.pathname, "/rest/v1/chapters");
        assert.equal(url.searchParams.get("id"), "eq.row-1");
        assert.equal(url.searchParams.get("select"), "id");
        assert.equal(url.searchParams.get("document_state"), conditional ? "not.is.null" : null);
        assert.equal(request.headers.get("apikey"), "public-key");
        assert.match(request.headers.get("prefer") ?? "", /return=representation/);
        assert.equal(request.headers.get("content-type"), "application/json");
      });
    }
  }

  // The read of the stored state through the library's own query builder:
  // the byte list is read from the answer's bytes, anything unexpected is
  // read by the library as before.
  const answers = [
    { name: "a stored state", body: '[{"document_state":[0,9,10,99,100,255]}]', state: [0, 9, 10, 99, 100, 255], fromBytes: true },
    { name: "spaces around the values", body: '[ { "document_state" : [ 1 , 2 ,\n3 ] } ]', state: [1, 2, 3], fromBytes: true },
    { name: "no stored state", body: '[{"document_state":null}]', state: null },
    { name: "an empty list", body: '[{"document_state":[]}]', state: null, fromBytes: true },
    { name: "no row", body: "[]", state: null },
    { name: "a value out of range", body: '[{"document_state":[1,256]}]', state: null },
    { name: "a value of four digits", body: '[{"document_state":[7,1000]}]', state: null },
    { name: "a list of text", body: '[{"document_state":"[7,8]"}]', state: [7, 8] },
    { name: "a refused read", body: '{"message":"permission denied"}', status: 401, state: null, error: "permission denied" },
  ];
  for (const { name, body, state, status = 200, error, fromBytes = false } of answers) {
    it(`reads ${name}`, async () => {
      const asked: string[] = [];
      const client = createClient("http://backend.test", "public-key", {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
        realtime: { transport: class {} as never },
        global: {
          fetch: async (input: string | URL | Request) => {
            asked.push(String(input));
            return new Response(body, { status, headers: { "Content-Type": "application/json" } });
          },
        },
      });
      const result = await readStateRow(client as unknown as CollabClient, { tableName: "chapters", columnName: "document_state", id: "row-1" });
      assert.equal((result.error as { message?: string } | null)?.message, error);
      const row = result.data as Record<string, unknown> | null;
      assert.deepEqual(fromByteArray(row ? row.document_state : null), state === null ? null : new Uint8Array(state));
      assert.equal(row?.document_state instanceof Uint8Array, fromBytes, "read from the answer's bytes");
      const url = new URL(asked[0]);
      assert.equal(url.searchParams.get("select"), "document_state");
      assert.equal(url.searchParams.get("id"), "eq.row-1");
    });
  }

  it("refuses a key that would need escaping", () => {
    for (const key of ["", "a\"b", "1st", "a b"]) assert.throws(() => byteArrayJsonObject(key, new Uint8Array([1])), /not a plain column name/);
  });
});

describe("awareness seen by the others' carets", () => {
  it("reports changes of the others, never one of this person alone, and forgets a listener taken off", () => {
    const doc = new Y.Doc();
    const awareness = new awarenessProtocol.Awareness(doc);
    const caret = othersCaretAwareness(awareness);
    const seen: number[][] = [];
    const listener = ({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }) => seen.push([...added, ...updated, ...removed]);
    caret.on("change", listener);

    caret.setLocalStateField("cursor", { at: 1 });
    assert.deepEqual(seen, [], "this person's own caret move is not reported");
    assert.deepEqual(caret.getLocalState(), awareness.getLocalState(), "everything else is the awareness itself");

    const other = new Y.Doc();
    const theirs = new awarenessProtocol.Awareness(other);
    theirs.setLocalStateField("cursor", { at: 5 });
    awarenessProtocol.applyAwarenessUpdate(awareness, awarenessProtocol.encodeAwarenessUpdate(theirs, [other.clientID]), "remote");
    assert.deepEqual(seen, [[other.clientID]], "someone else's caret is reported");

    caret.off("change", listener);
    theirs.setLocalStateField("cursor", { at: 6 });
    awarenessProtocol.applyAwarenessUpdate(awareness, awarenessProtocol.encodeAwarenessUpdate(theirs, [other.clientID]), "remote");
    assert.equal(seen.length, 1, "a listener taken off hears nothing more");
    for (const item of [awareness, theirs]) item.destroy();
    for (const item of [doc, other]) item.destroy();
  });
});
