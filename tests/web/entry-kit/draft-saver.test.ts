import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { DraftSaver, MAX_AUTOMATIC_RETRIES, retryAfterMs, type Timers } from "../../../web/entry-kit/draft-saver";

/** Timers that run only when the test advances the clock. */
function manualTimers() {
  let now = 0;
  const due = new Map<number, { at: number; run: () => void }>();
  let next = 1;
  const timers: Timers = {
    setTimeout: (run, ms) => {
      due.set(next, { at: now + ms, run });
      return next++;
    },
    clearTimeout: (handle) => void due.delete(handle as number),
  };
  const advance = async (ms: number) => {
    now += ms;
    for (const [id, entry] of [...due].sort((a, b) => a[1].at - b[1].at)) {
      if (entry.at <= now) {
        due.delete(id);
        entry.run();
      }
    }
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  };
  return { timers, advance };
}

function deferred() {
  let resolve!: () => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup(stored: Map<string, string>) {
  const { timers, advance } = manualTimers();
  const calls: [string, string][] = [];
  const gates: ReturnType<typeof deferred>[] = [];
  const errors: unknown[] = [];
  const saver = new DraftSaver<string>({
    quietMs: 650,
    timers,
    isDirty: (id, draft) => stored.get(id) !== draft,
    save: (id, draft) => {
      calls.push([id, draft]);
      const gate = deferred();
      gates.push(gate);
      return gate.promise.then(() => void stored.set(id, draft));
    },
    onError: (_id, error) => errors.push(error),
  });
  return { saver, advance, calls, gates, errors };
}

const settle = async () => {
  for (let i = 0; i < 10; i += 1) await Promise.resolve();
};

describe("draft saver", () => {
  it("saves once after the quiet period that follows the last change", async () => {
    const { saver, advance, calls } = setup(new Map([["a", ""]]));
    saver.change("a", "H");
    await advance(400);
    saver.change("a", "He");
    await advance(400);
    assert.deepEqual(calls, []);
    await advance(250);
    assert.deepEqual(calls, [["a", "He"]]);
  });

  it("a change back to the stored content cancels the save", async () => {
    const { saver, advance, calls } = setup(new Map([["a", "x"]]));
    saver.change("a", "xy");
    saver.change("a", "x");
    await advance(1000);
    assert.deepEqual(calls, []);
    assert.equal(saver.hasPending("a"), false);
  });

  it("one save in flight; the latest draft is saved right after it", async () => {
    const { saver, advance, calls, gates } = setup(new Map([["a", ""]]));
    saver.change("a", "1");
    await advance(650);
    saver.change("a", "12");
    await advance(650);
    saver.change("a", "123");
    await advance(650);
    assert.deepEqual(calls, [["a", "1"]]);
    gates[0].resolve();
    await settle();
    assert.deepEqual(calls, [["a", "1"], ["a", "123"]]);
  });

  it("flush saves at once and waits; other entries are not held back", async () => {
    const { saver, calls, gates } = setup(new Map([["a", ""], ["b", ""]]));
    saver.change("a", "A");
    saver.change("b", "B");
    const flushed = saver.flush("a");
    assert.deepEqual(calls, [["a", "A"]]);
    gates[0].resolve();
    await flushed;
    assert.equal(saver.hasPending("a"), false);
    assert.equal(saver.hasPending("b"), true);
  });

  it("a failed save keeps the draft waiting; a flush tries again", async () => {
    const stored = new Map([["a", ""]]);
    const { saver, calls, gates, errors } = setup(stored);
    saver.change("a", "text");
    const first = saver.flush();
    gates[0].reject(new Error("offline"));
    await first;
    assert.equal(errors.length, 1);
    assert.equal(saver.hasPending("a"), true);
    const second = saver.flush();
    gates[1].resolve();
    await second;
    assert.deepEqual(calls, [["a", "text"], ["a", "text"]]);
    assert.equal(stored.get("a"), "text");
  });

  it("a failed save is tried again on its own, waiting longer each time, also after dispose", async () => {
    const stored = new Map([["a", ""]]);
    const { saver, advance, calls, gates } = setup(stored);
    saver.change("a", "typed while the backend was away");
    saver.dispose();
    gates[0].reject(new Error("Failed to fetch"));
    await settle();
    await advance(1999);
    assert.equal(calls.length, 1);
    await advance(1);
    assert.equal(calls.length, 2);
    gates[1].reject(new Error("Failed to fetch"));
    await settle();
    await advance(3999);
    assert.equal(calls.length, 2);
    await advance(1);
    assert.equal(calls.length, 3);
    gates[2].resolve();
    await settle();
    assert.equal(stored.get("a"), "typed while the backend was away");
    assert.equal(saver.hasPending("a"), false);
    await advance(60_000);
    assert.equal(calls.length, 3);
  });

  it("retry waits grow to half a minute and stop after the last automatic try", () => {
    assert.deepEqual([1, 2, 3, 4, 5, 6, 20].map(retryAfterMs), [2000, 4000, 8000, 16000, 30000, 30000, 30000]);
    assert.ok(MAX_AUTOMATIC_RETRIES >= 5);
  });

  it("dispose saves what was waiting", async () => {
    const { saver, calls } = setup(new Map([["a", ""]]));
    saver.change("a", "last words");
    saver.dispose();
    await settle();
    assert.deepEqual(calls, [["a", "last words"]]);
  });
});
