// Who else is looking at the project, and what they have open. The view
// joins the project's presence channel under the viewer's profile id and
// tracks one entry; every "sync" replaces the list of active users.
//
// The client library hands out one channel object per topic: asking for
// "presence-<id>" while the previous channel of that topic is still
// leaving returns the leaving channel, which then never tracks the new
// entry. So every change of project, profile or open item first waits for
// the old channel to be removed and only then joins again; changes that
// arrive meanwhile collapse into the latest one.
import type { ProfileRow } from "@/web/foundation/data";

export interface PresenceEntry {
  id: string;
  name: string;
  avatarUrl: string | null;
  activeTabId: string | null;
}

export function presenceTopic(projectId: string): string {
  return `presence-${projectId}`;
}

export function presenceEntry(profile: Pick<ProfileRow, "id" | "name" | "avatar_url">, activeTabId: string | null): PresenceEntry {
  return {
    id: profile.id,
    name: profile.name || "Unknown",
    avatarUrl: typeof profile.avatar_url === "string" && profile.avatar_url !== "" ? profile.avatar_url : null,
    activeTabId,
  };
}

/** The first entry of every key that has one; other shapes are skipped. */
export function activeUsersFromState(state: Record<string, unknown> | null | undefined): PresenceEntry[] {
  const users: PresenceEntry[] = [];
  for (const [key, entries] of Object.entries(state ?? {})) {
    if (!Array.isArray(entries) || entries.length === 0) continue;
    const first = entries[0] as Record<string, unknown> | null;
    if (!first || typeof first !== "object") continue;
    users.push({
      id: typeof first.id === "string" ? first.id : key,
      name: typeof first.name === "string" && first.name !== "" ? first.name : "Unknown",
      avatarUrl: typeof first.avatarUrl === "string" ? first.avatarUrl : null,
      activeTabId: typeof first.activeTabId === "string" ? first.activeTabId : null,
    });
  }
  return users;
}

/** Whether any active user has the item open. */
export function isOpenedByAnyone(users: readonly PresenceEntry[], itemId: string): boolean {
  return users.some((user) => user.activeTabId === itemId);
}

// The parts of the client library the presence session uses.
export interface PresenceChannel {
  on(type: "presence", filter: { event: "sync" }, callback: () => void): PresenceChannel;
  subscribe(callback: (status: string) => void): unknown;
  presenceState(): Record<string, unknown>;
  track(payload: Record<string, unknown>): Promise<unknown>;
}

export interface PresenceClient {
  channel(topic: string, options: { config: { presence: { key: string } } }): PresenceChannel;
  removeChannel(channel: PresenceChannel): Promise<unknown>;
}

export interface PresenceTarget {
  projectId: string;
  entry: PresenceEntry;
}

/** Removals still under way; a join waits for all of them, whichever view started them. */
export interface PresenceGate {
  leaving: Promise<void>;
}

// One per page: a view that goes away and comes back (a switch to editor
// mode and back) must not join before its earlier self has left.
const pageGate: PresenceGate = { leaving: Promise.resolve() };

export interface PresenceSessionOptions {
  /** The backend client; null or a failure means presence is skipped. */
  getClient: () => Promise<PresenceClient | null>;
  onUsers: (users: PresenceEntry[]) => void;
  onError?: (error: unknown) => void;
  gate?: PresenceGate;
}

/**
 * Keeps at most one presence channel joined, for the latest target given
 * to `update`; `update(null)` leaves. Joins never overlap a leave.
 */
export function createPresenceSession({ getClient, onUsers, onError, gate = pageGate }: PresenceSessionOptions) {
  let wanted: PresenceTarget | null = null;
  let joined: { client: PresenceClient; channel: PresenceChannel; target: PresenceTarget } | null = null;
  let running: Promise<void> | null = null;

  const same = (a: PresenceTarget | null, b: PresenceTarget | null) =>
    a === b || (!!a && !!b && a.projectId === b.projectId && JSON.stringify(a.entry) === JSON.stringify(b.entry));

  async function leave() {
    const current = joined;
    joined = null;
    if (!current) return;
    const removal = current.client.removeChannel(current.channel).then(
      () => undefined,
      (error: unknown) => onError?.(error),
    );
    gate.leaving = gate.leaving.then(() => removal);
    await removal;
  }

  async function join(target: PresenceTarget) {
    let client: PresenceClient | null = null;
    try {
      client = await getClient();
    } catch (error) {
      onError?.(error);
    }
    if (!client) return;
    await gate.leaving;
    // A newer target or a leave arrived while the client was fetched or an
    // earlier channel left.
    if (!same(wanted, target)) return;
    const channel = client.channel(presenceTopic(target.projectId), { config: { presence: { key: target.entry.id } } });
    joined = { client, channel, target };
    const mine = joined;
    channel.on("presence", { event: "sync" }, () => {
      if (joined === mine) onUsers(activeUsersFromState(channel.presenceState()));
    });
    channel.subscribe((status) => {
      if (status !== "SUBSCRIBED" || joined !== mine) return;
      void channel.track({ ...target.entry }).catch((error: unknown) => onError?.(error));
    });
  }

  async function settle() {
    // Loop until what is joined is what is wanted; each pass awaits the
    // leave before the join.
    while (!same(joined?.target ?? null, wanted)) {
      await leave();
      const target = wanted;
      if (!target) {
        onUsers([]);
        continue;
      }
      await join(target);
      if (!joined && same(wanted, target)) break; // no client: presence is skipped
    }
  }

  return {
    /** Makes `target` the one joined presence (null: none). Resolves once settled. */
    update(target: PresenceTarget | null): Promise<void> {
      wanted = target;
      if (!running) {
        running = settle().finally(() => {
          running = null;
        });
      }
      return running;
    },
  };
}
