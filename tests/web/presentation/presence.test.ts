// Presence of the presentation view: the entry it tracks, the list it
// reads back, and the session that never joins while its last channel is
// still leaving (the client library would hand back the leaving channel).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  activeUsersFromState,
  createPresenceSession,
  presenceEntry,
  type PresenceChannel,
  type PresenceClient,
  type PresenceGate,
} from "../../../web/presentation/presence";

interface FakeChannel extends PresenceChannel {
  topic: string;
  key: string;
  tracked: Record<string, unknown>[];
  state: Record<string, unknown>;
  sync(): void;
  removed: boolean;
}

/** A client that, like the real one, returns the existing channel of a topic until its removal has finished. */
function fakeClient() {
  const channels: FakeChannel[] = [];
  const created: FakeChannel[] = [];
  const removals: (() => void)[] = [];
  const client: PresenceClient = {
    channel(topic, options) {
      const existing = channels.find((c) => c.topic === topic);
      if (existing) return existing;
      let onSync = () => {};
      const channel: FakeChannel = {
        topic,
        key: options.config.presence.key,
        tracked: [],
        state: {},
        removed: false,
        on(_type, _filter, callback) {
          onSync = callback;
          return channel;
        },
        subscribe(callback) {
          queueMicrotask(() => callback("SUBSCRIBED"));
          return channel;
        },
        presenceState: () => channel.state,
        async track(payload) {
          channel.tracked.push(payload);
          return "ok";
        },
        sync: () => onSync(),
      };
      channels.push(channel);
      created.push(channel);
      return channel;
    },
    removeChannel(channel) {
      return new Promise((resolve) => {
        removals.push(() => {
          (channel as FakeChannel).removed = true;
          channels.splice(channels.indexOf(channel as FakeChannel), 1);
          resolve("ok");
        });
      });
    },
  };
  return { client, channels, created, removals };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
const profile = { id: "u1", name: "Ada", avatar_url: null };
const target = (activeTabId: string | null, projectId = "p1") => ({ projectId, entry: presenceEntry(profile, activeTabId) });

describe("presence entries", () => {
  it("the tracked entry", () => {
    assert.deepEqual(presenceEntry({ id: "u1", name: "", avatar_url: "" }, null), { id: "u1", name: "Unknown", avatarUrl: null, activeTabId: null });
    assert.deepEqual(presenceEntry({ id: "u2", name: "Bo", avatar_url: "https://a/b.png" }, "x"), { id: "u2", name: "Bo", avatarUrl: "https://a/b.png", activeTabId: "x" });
  });

  it("the active users: the first entry of every key that has one", () => {
    const users = activeUsersFromState({
      u1: [{ id: "u1", name: "Ada", activeTabId: "lore-1" }, { id: "u1", name: "Ada again", activeTabId: null }],
      u2: [],
      u3: [{ name: 5, activeTabId: 7 }],
      u4: "not a list",
    });
    assert.deepEqual(users, [
      { id: "u1", name: "Ada", avatarUrl: null, activeTabId: "lore-1" },
      { id: "u3", name: "Unknown", avatarUrl: null, activeTabId: null },
    ]);
  });
});

describe("presence session", () => {
  it("joins under the profile's key, tracks once subscribed and reports every sync", async () => {
    const fake = fakeClient();
    const seen: unknown[] = [];
    const session = createPresenceSession({ getClient: async () => fake.client, onUsers: (users) => seen.push(users), gate: { leaving: Promise.resolve() } });
    await session.update(target(null));
    await tick();
    const [channel] = fake.created;
    assert.equal(channel.topic, "presence-p1");
    assert.equal(channel.key, "u1");
    assert.deepEqual(channel.tracked, [{ id: "u1", name: "Ada", avatarUrl: null, activeTabId: null }]);
    channel.state = { u1: [{ id: "u1", name: "Ada", activeTabId: null }] };
    channel.sync();
    assert.equal((seen.at(-1) as unknown[]).length, 1);
  });

  // Fault guarded: the view removed its channel and joined again at once;
  // the client still held the leaving channel for the topic and returned
  // it, so the new open item was never tracked.
  it("a change of open item waits for the old channel to leave, then tracks the new item on a fresh channel", async () => {
    const fake = fakeClient();
    const gate: PresenceGate = { leaving: Promise.resolve() };
    const session = createPresenceSession({ getClient: async () => fake.client, onUsers: () => {}, gate });
    await session.update(target(null));
    const settled = session.update(target("lore-1"));
    await tick();
    assert.equal(fake.created.length, 1, "no join while the old channel is leaving");
    fake.removals.shift()!();
    await settled;
    await tick();
    assert.equal(fake.created.length, 2);
    assert.equal(fake.created[0].removed, true);
    assert.deepEqual(fake.created[1].tracked.map((entry) => entry.activeTabId), ["lore-1"]);
  });

  it("changes made while leaving collapse into the latest; leaving for good reports nobody", async () => {
    const fake = fakeClient();
    const reports: unknown[][] = [];
    const session = createPresenceSession({ getClient: async () => fake.client, onUsers: (users) => reports.push(users), gate: { leaving: Promise.resolve() } });
    await session.update(target(null));
    void session.update(target("a"));
    void session.update(target("b"));
    const last = session.update(target("c", "p2"));
    await tick();
    fake.removals.shift()!();
    await last;
    await tick();
    assert.deepEqual(fake.created.map((c) => [c.topic, c.tracked.map((entry) => entry.activeTabId)]), [
      ["presence-p1", [null]],
      ["presence-p2", ["c"]],
    ]);
    const gone = session.update(null);
    fake.removals.shift()!();
    await gone;
    assert.deepEqual(reports.at(-1), []);
    assert.equal(fake.channels.length, 0);
  });

  it("another session of the page waits for this one's leave (a view that unmounts and comes back)", async () => {
    const fake = fakeClient();
    const gate: PresenceGate = { leaving: Promise.resolve() };
    const first = createPresenceSession({ getClient: async () => fake.client, onUsers: () => {}, gate });
    await first.update(target(null));
    void first.update(null);
    const second = createPresenceSession({ getClient: async () => fake.client, onUsers: () => {}, gate });
    const joined = second.update(target("x"));
    await tick();
    assert.equal(fake.created.length, 1);
    fake.removals.shift()!();
    await joined;
    await tick();
    assert.equal(fake.created.length, 2);
    assert.deepEqual(fake.created[1].tracked.map((entry) => entry.activeTabId), ["x"]);
  });

  it("without a client, or when it cannot be made, presence is skipped", async () => {
    for (const getClient of [async () => null, async () => Promise.reject(new Error("Supabase is not initialized."))]) {
      const errors: unknown[] = [];
      const session = createPresenceSession({ getClient, onUsers: () => {}, onError: (error) => errors.push(error), gate: { leaving: Promise.resolve() } });
      await session.update(target(null));
      await session.update(target("y"));
    }
  });
});
