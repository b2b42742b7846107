// The draft records of the manuscript page against a counting browser
// storage: what is written and read, and that a draft is removed only when
// it holds exactly what was saved.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { clearDraftIfSaved, createDraftPacer, LONG_DRAFT_CHARS, LONG_DRAFT_PACE_MS, readDraft, removeDraft, writeDraft } from "../../../web/manuscript/drafts";

class CountingStorage {
  items = new Map<string, string>();
  sets = 0;
  gets = 0;
  getItem(key: string) {
    this.gets += 1;
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.sets += 1;
    this.items.set(key, value);
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
}

let storage: CountingStorage;
beforeEach(() => {
  storage = new CountingStorage();
  (globalThis as { window?: unknown }).window = { localStorage: storage };
});

describe("chapter drafts", () => {
  it("writes a text once before its save, and again whenever it is forced", () => {
    removeDraft("c1");
    writeDraft({ id: "c1", text: "<p>one</p>", title: "T" });
    writeDraft({ id: "c1", text: "<p>one</p>", title: "T" }, { unlessWritten: true });
    assert.equal(storage.sets, 1);
    writeDraft({ id: "c1", text: "<p>one</p>", title: "T2" }, { unlessWritten: true });
    writeDraft({ id: "c1", text: "<p>one</p>", title: "T2" });
    assert.equal(storage.sets, 3);
    assert.deepEqual(readDraft("c1"), { draft: "<p>one</p>", title: "T2" });
  });

  it("removes a draft only when it holds what was saved", () => {
    const cases = [
      { name: "written here, saved as written", draft: "<p>a</p>", saved: "<p>a</p>", removed: true, reads: 0 },
      { name: "written here, a newer text since", draft: "<p>ab</p>", saved: "<p>a</p>", removed: false, reads: 0 },
      { name: "left by an earlier visit, saved as it was", stored: "<p>a</p>", saved: "<p>a</p>", removed: true, reads: 1 },
      { name: "left by an earlier visit, another text", stored: "<p>b</p>", saved: "<p>a</p>", removed: false, reads: 1 },
    ];
    for (const [index, entry] of cases.entries()) {
      const id = `chapter-${index}`;
      removeDraft(id);
      if (entry.draft !== undefined) writeDraft({ id, text: entry.draft, title: "T" });
      if (entry.stored !== undefined) storage.items.set(`tovik-backup-ms-${id}`, JSON.stringify({ draft: entry.stored, title: "T" }));
      const reads = storage.gets;
      clearDraftIfSaved({ id, text: entry.saved, title: "T" });
      assert.equal(storage.items.has(`tovik-backup-ms-${id}`), !entry.removed, entry.name);
      assert.equal(storage.gets - reads, entry.reads, `${entry.name}: reads of storage`);
    }
  });

  it("forgets what it wrote when storage refuses it", () => {
    removeDraft("c9");
    writeDraft({ id: "c9", text: "<p>x</p>", title: "" });
    storage.setItem = () => {
      throw new Error("full");
    };
    writeDraft({ id: "c9", text: "<p>xy</p>", title: "" });
    storage.items.set("tovik-backup-ms-c9", JSON.stringify({ draft: "<p>x</p>", title: "" }));
    // The page no longer knows what storage holds, so it reads it.
    clearDraftIfSaved({ id: "c9", text: "<p>x</p>", title: "" });
    assert.equal(storage.items.has("tovik-backup-ms-c9"), false);
  });
});

describe("when a chapter's draft is written", () => {
  // A clock, timers and idle moments the test moves by hand.
  function harness(length: number) {
    let clock = 0;
    const timers: { at: number; task: () => void }[] = [];
    const idles: (() => void)[] = [];
    const writes: number[] = [];
    const pacer = createDraftPacer({
      write: () => writes.push(clock),
      length: () => length,
      idle: (task) => {
        idles.push(task);
        return () => idles.splice(idles.indexOf(task), 1);
      },
      now: () => clock,
      later: (task, ms) => {
        const timer = { at: clock + ms, task };
        timers.push(timer);
        return () => timers.splice(timers.indexOf(timer), 1);
      },
    });
    const advance = (ms: number) => {
      clock += ms;
      for (const timer of timers.filter((entry) => entry.at <= clock)) {
        timers.splice(timers.indexOf(timer), 1);
        timer.task();
      }
      idles.splice(0).forEach((task) => task());
    };
    return { pacer, writes, advance };
  }

  // Changes every 400 ms for 12 s, the page idle between them.
  function typeFor(length: number) {
    const { pacer, writes, advance } = harness(length);
    for (let at = 0; at < 12000; at += 400) {
      pacer.schedule();
      advance(400);
    }
    return { pacer, writes, advance };
  }

  it("writes a short chapter's draft at the next idle moment after every change", () => {
    assert.equal(typeFor(LONG_DRAFT_CHARS - 1).writes.length, 30);
  });

  it("writes a long chapter's draft at most once per pace while it keeps changing, and at once when asked", () => {
    const { pacer, writes, advance } = typeFor(LONG_DRAFT_CHARS);
    // The first change at once, then one write per pace (the clock moves in 400 ms steps).
    assert.equal(writes[0], 400);
    assert.equal(writes.length, 3);
    writes.slice(1).forEach((at, index) => assert.ok(at - writes[index] >= LONG_DRAFT_PACE_MS && at - writes[index] < LONG_DRAFT_PACE_MS + 400));
    // The last change still reaches the draft once its pace is over.
    advance(LONG_DRAFT_PACE_MS);
    assert.equal(writes.length, 4);
    // Hiding or leaving the page writes now, whatever the pace.
    pacer.schedule();
    pacer.writeNow();
    assert.equal(writes.length, 5);
    // ...and drops the write that was waiting, which has nothing newer to write.
    advance(LONG_DRAFT_PACE_MS);
    assert.equal(writes.length, 5);
  });
});
