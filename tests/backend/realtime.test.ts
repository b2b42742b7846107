// Realtime channels through the pinned client library: co-editing broadcast
// on "collab-<table>-<id>", presence on "presence-<project id>", the access
// rules of both, and the socket's behaviour under a client that stops
// reading. Every behaviour runs in both of the library's serialisations.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { createClient, type RealtimeChannel, type SupabaseClient } from '@supabase/supabase-js';
import { publishableKey, raw, signUp, startBackend, type Backend, type Person } from './helpers.ts';
import { TestWebSocket } from './realtime-websocket.ts';

type Vsn = '1.0.0' | '2.0.0';
const versions: Vsn[] = ['1.0.0', '2.0.0'];

let b: Backend;
let owner: Person, editor: Person, viewer: Person, stranger: Person;
let projectId = '';
let chapterId = '';
let publicProjectId = '';
let publicChapterId = '';
const open: SupabaseClient[] = [];

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function until<T>(what: string, probe: () => T | undefined | false, ms = 5000): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const v = probe();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

// A client of the pinned library that speaks realtime through the test
// socket, signed in with the given token (or anonymous).
function realtimeClient(vsn: Vsn, token?: string): SupabaseClient {
  const c = createClient(b.url, publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: TestWebSocket as unknown as never, vsn, heartbeatIntervalMs: 25000 } as never,
    ...(token ? { accessToken: async () => token } : {}),
  });
  open.push(c);
  return c;
}

interface Joined {
  channel: RealtimeChannel;
  received: { event: string; payload: unknown }[];
}

async function join(c: SupabaseClient, topic: string, config: Record<string, unknown> = {}): Promise<Joined> {
  // The library fetches its token asynchronously on connect; a join sent
  // before that would go out anonymous, so fetch it first (as a signed-in
  // page has long done by the time it opens a channel).
  await c.realtime.setAuth();
  const received: Joined['received'] = [];
  const channel = c.channel(topic, { config });
  channel.on('broadcast', { event: '*' }, (m) => received.push({ event: m.event, payload: m.payload }));
  const status = await new Promise<string>((resolve) => {
    channel.subscribe((s, err) => {
      if (s === 'SUBSCRIBED') resolve(s);
      else resolve(`${s}: ${err?.message ?? ''}`);
    });
  });
  assert.equal(status, 'SUBSCRIBED', `join of ${topic}`);
  return { channel, received };
}

// Joins that the service must refuse: the first answer is an error.
async function refusedJoin(c: SupabaseClient, topic: string): Promise<string> {
  await c.realtime.setAuth();
  const channel = c.channel(topic);
  const reason = await new Promise<string>((resolve) => {
    channel.subscribe((s, err) => {
      if (s !== 'SUBSCRIBED') resolve(`${s}: ${err?.message ?? ''}`);
      else resolve('SUBSCRIBED');
    });
  });
  await c.removeChannel(channel);
  return reason;
}

const bytes = (n: number, seed = 0) => Array.from({ length: n }, (_, i) => (i * 31 + seed) & 255);

// A token signed with the service's own secret, for the expiry cases.
function forgedToken(person: Person, expiresInSeconds: number): string {
  const secret = b.secret();
  const claims = JSON.parse(Buffer.from(person.accessToken.split('.')[1], 'base64url').toString('utf8'));
  claims.exp = Math.floor(Date.now() / 1000) + expiresInSeconds;
  const enc = (o: unknown) => Buffer.from(JSON.stringify(o)).toString('base64url');
  const head = enc({ alg: 'HS256', typ: 'JWT' });
  const body = enc(claims);
  const sig = createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url');
  return `${head}.${body}.${sig}`;
}

async function shareViaLink(pid: string, role: 'editor' | 'viewer', person: Person) {
  const r = await owner.client.from('projects').update({ invite_token_enabled: true, invite_token_role: role }).eq('id', pid).select('invite_token').single();
  assert.equal(r.error, null);
  const res = await person.client.rpc('accept_invite_link', { p_invite_token: r.data!.invite_token });
  assert.equal(res.error, null);
}

before(async () => {
  b = await startBackend();
  [owner, editor, viewer, stranger] = await Promise.all(['owner', 'editor', 'viewer', 'stranger'].map((l) => signUp(b.url, `rt-${l}`)));
  const p = await owner.client.from('projects').insert({ user_id: owner.id, title: 'Shared' }).select().single();
  assert.equal(p.error, null);
  projectId = p.data!.id;
  await shareViaLink(projectId, 'editor', editor);
  await shareViaLink(projectId, 'viewer', viewer);
  const ch = await owner.client.from('chapters').insert({ project_id: projectId, title: 'One', order_index: 0 }).select().single();
  assert.equal(ch.error, null);
  chapterId = ch.data!.id;
  const pub = await owner.client.from('projects').insert({ user_id: owner.id, title: 'Open', is_public: true, public_role: 'editor' }).select().single();
  assert.equal(pub.error, null);
  publicProjectId = pub.data!.id;
  const pch = await owner.client.from('chapters').insert({ project_id: publicProjectId, title: 'Open one', order_index: 0 }).select().single();
  assert.equal(pch.error, null);
  publicChapterId = pch.data!.id;
});

after(async () => {
  await Promise.all(open.map((c) => c.realtime.disconnect().catch(() => undefined)));
  await b?.stop();
});

for (const vsn of versions) {
  describe(`realtime ${vsn}`, () => {
    const collab = () => `collab-chapters-${chapterId}`;

    test('co-editors exchange message and awareness byte arrays unchanged; the sender gets no echo', async () => {
      const a = await join(realtimeClient(vsn, owner.accessToken), collab());
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      const update = bytes(1000, 7);
      const awareness = [1, 200, 3, 0, 255];
      assert.equal(await a.channel.send({ type: 'broadcast', event: 'message', payload: update }), 'ok');
      assert.equal(await a.channel.send({ type: 'broadcast', event: 'awareness', payload: awareness }), 'ok');
      await until('both events at the editor', () => e.received.length >= 2);
      assert.deepEqual(e.received, [
        { event: 'message', payload: update },
        { event: 'awareness', payload: awareness },
      ]);
      // The editor's reply reaches the owner; the owner's own two never do.
      await e.channel.send({ type: 'broadcast', event: 'awareness', payload: [9] });
      await until('reply at the owner', () => a.received.length >= 1);
      await sleep(200);
      assert.deepEqual(a.received, [{ event: 'awareness', payload: [9] }]);
    });

    test('self delivery and acknowledgement follow the channel config', async () => {
      const a = await join(realtimeClient(vsn, owner.accessToken), collab(), { broadcast: { self: true, ack: true } });
      assert.equal(await a.channel.send({ type: 'broadcast', event: 'message', payload: [1, 2, 3] }), 'ok');
      await until('own message', () => a.received.length === 1);
      assert.deepEqual(a.received[0], { event: 'message', payload: [1, 2, 3] });
    });

    test('a broadcast of 4 MB arrives intact', async () => {
      const a = await join(realtimeClient(vsn, owner.accessToken), collab());
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      const big = bytes(4 * 1024 * 1024, 3);
      await a.channel.send({ type: 'broadcast', event: 'message', payload: big });
      await until('the large message', () => e.received.length === 1, 30000);
      assert.equal(JSON.stringify(e.received[0].payload), JSON.stringify(big));
    });

    test('refusals: stranger on a private collab topic, unknown topic, expired token', async () => {
      assert.match(await refusedJoin(realtimeClient(vsn, stranger.accessToken), collab()), /CHANNEL_ERROR: You do not have access/);
      assert.match(await refusedJoin(realtimeClient(vsn), collab()), /CHANNEL_ERROR: You do not have access/);
      assert.match(await refusedJoin(realtimeClient(vsn, owner.accessToken), 'room1'), /CHANNEL_ERROR: Unknown topic/);
      assert.match(await refusedJoin(realtimeClient(vsn, owner.accessToken), `presence-${'0'.repeat(8)}`), /CHANNEL_ERROR/);
      assert.match(await refusedJoin(realtimeClient(vsn, forgedToken(owner, -10)), collab()), /CHANNEL_ERROR: Token has expired/);
    });

    test('a viewer may listen but send neither "message" nor "awareness"', async () => {
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      const v = await join(realtimeClient(vsn, viewer.accessToken), collab(), { broadcast: { ack: true } });
      assert.equal(await v.channel.send({ type: 'broadcast', event: 'message', payload: [6, 6] }), 'error');
      // Awareness (cursors, names) speaks for the record as much as an edit.
      assert.equal(await v.channel.send({ type: 'broadcast', event: 'awareness', payload: [5] }), 'error');
      await sleep(150);
      assert.deepEqual(e.received, []);
      // The editor's edits do reach the viewer.
      await e.channel.send({ type: 'broadcast', event: 'message', payload: [4] });
      await until('edit at the viewer', () => v.received.length === 1);
    });

    test('anyone may edit a public project whose public role is "editor"', async () => {
      const topic = `collab-chapters-${publicChapterId}`;
      const o = await join(realtimeClient(vsn, owner.accessToken), topic);
      const anon = await join(realtimeClient(vsn), topic, { broadcast: { ack: true } });
      assert.equal(await anon.channel.send({ type: 'broadcast', event: 'message', payload: [8] }), 'ok');
      await until('anonymous edit', () => o.received.length === 1);
    });

    test('leave then join the same topic again on one socket', async () => {
      const c = realtimeClient(vsn, editor.accessToken);
      const first = await join(c, collab());
      assert.equal(await c.removeChannel(first.channel), 'ok');
      const again = await join(c, collab());
      const a = await join(realtimeClient(vsn, owner.accessToken), collab());
      await a.channel.send({ type: 'broadcast', event: 'message', payload: [1] });
      await until('message after rejoin', () => again.received.length === 1);
      assert.equal(first.received.length, 0);
    });

    test('heartbeats are answered', async () => {
      const c = realtimeClient(vsn, owner.accessToken);
      await join(c, collab());
      const statuses: string[] = [];
      c.realtime.onHeartbeat((s: string) => statuses.push(s));
      await c.realtime.sendHeartbeat();
      await until('heartbeat answer', () => statuses.includes('ok'));
    });

    test('a token update keeps a valid channel and an expired one ends it', async () => {
      const c = realtimeClient(vsn, owner.accessToken);
      await c.realtime.setAuth();
      const closed: string[] = [];
      const ch = c.channel(collab());
      ch.subscribe((s) => closed.push(s));
      await until('subscribed', () => closed.includes('SUBSCRIBED'));
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      await c.realtime.setAuth(forgedToken(owner, 3600));
      await sleep(100);
      await ch.send({ type: 'broadcast', event: 'message', payload: [2] });
      await until('message after refresh', () => e.received.length === 1);
      await c.realtime.setAuth(forgedToken(owner, -5));
      await until('channel closed', () => closed.includes('CLOSED'));
    });

    test('a token that expires while joined ends the rights', async () => {
      const c = realtimeClient(vsn, forgedToken(owner, 2));
      await c.realtime.setAuth();
      const statuses: string[] = [];
      const ch = c.channel(collab());
      const got: unknown[] = [];
      ch.on('broadcast', { event: '*' }, (m) => got.push(m.payload));
      ch.subscribe((s) => statuses.push(s));
      await until('subscribed', () => statuses.includes('SUBSCRIBED'));
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      await sleep(2600);
      await e.channel.send({ type: 'broadcast', event: 'message', payload: [3] });
      await until('channel closed after expiry', () => statuses.includes('CLOSED'));
      assert.deepEqual(got, []);
    });

    test('sends made before the join go over HTTP and reach subscribers', async () => {
      const e = await join(realtimeClient(vsn, editor.accessToken), collab());
      const early = realtimeClient(vsn, owner.accessToken).channel(collab());
      assert.equal(await early.send({ type: 'broadcast', event: 'message', payload: [7, 7] }), 'ok');
      await until('HTTP broadcast', () => e.received.length === 1);
      assert.deepEqual(e.received[0], { event: 'message', payload: [7, 7] });
      const denied = realtimeClient(vsn, viewer.accessToken).channel(collab());
      assert.equal(await denied.send({ type: 'broadcast', event: 'message', payload: [1] }), 'error');
    });

    test('presence: full state to the joiner, diffs to the others, departure on leave and disconnect', async () => {
      const topic = `presence-${projectId}`;
      const track = async (c: SupabaseClient, who: Person, name: string) => {
        await c.realtime.setAuth();
        const ch = c.channel(topic, { config: { presence: { key: who.id } } });
        const syncs: number[] = [];
        ch.on('presence', { event: 'sync' }, () => syncs.push(Date.now()));
        await new Promise<void>((resolve) => ch.subscribe(async (s) => {
          if (s === 'SUBSCRIBED') {
            assert.equal(await ch.track({ id: who.id, name, activeTabId: null }), 'ok');
            resolve();
          }
        }));
        return ch;
      };
      const ownerClient = realtimeClient(vsn, owner.accessToken);
      const o = await track(ownerClient, owner, 'Owner');
      await until('own entry', () => Object.keys(o.presenceState()).length === 1);
      const editorClient = realtimeClient(vsn, editor.accessToken);
      const e = await track(editorClient, editor, 'Editor');
      const keysOf = (ch: RealtimeChannel) => Object.keys(ch.presenceState()).sort();
      const both = [owner.id, editor.id].sort();
      await until('both at the owner', () => JSON.stringify(keysOf(o)) === JSON.stringify(both));
      await until('both at the editor', () => JSON.stringify(keysOf(e)) === JSON.stringify(both));
      const entry = (o.presenceState() as Record<string, { name: string }[]>)[editor.id][0];
      assert.equal(entry.name, 'Editor');
      // A stranger may not watch the project.
      assert.match(await refusedJoin(realtimeClient(vsn, stranger.accessToken), topic), /CHANNEL_ERROR/);

      await editorClient.realtime.disconnect();
      await until('editor gone after disconnect', () => JSON.stringify(keysOf(o)) === JSON.stringify([owner.id]));

      const viewerClient = realtimeClient(vsn, viewer.accessToken);
      const v = await track(viewerClient, viewer, 'Viewer');
      await until('viewer present', () => keysOf(o).includes(viewer.id));
      assert.equal(await viewerClient.removeChannel(v), 'ok');
      await until('viewer gone after leave', () => !keysOf(o).includes(viewer.id));
    });
  });
}

test('the socket refuses a wrong key and an unknown protocol version', async () => {
  const port = new URL(b.url).port;
  for (const [query, status] of [
    ['apikey=wrong&vsn=1.0.0', 401],
    [`apikey=${publishableKey}&vsn=9.9.9`, 400],
  ] as const) {
    const ws = new TestWebSocket(`ws://127.0.0.1:${port}/realtime/v1/websocket?${query}`);
    await new Promise((r) => (ws.onclose = r));
    assert.equal(ws.refusedStatus, status, query);
  }
});

test('a client that stops reading is cut off and holds nobody else back', async () => {
  const topic = `realtime:collab-chapters-${chapterId}`;
  const port = new URL(b.url).port;
  const slow = new TestWebSocket(`ws://127.0.0.1:${port}/realtime/v1/websocket?apikey=${publishableKey}&vsn=1.0.0`);
  await new Promise((r) => (slow.onopen = r));
  const replies: string[] = [];
  slow.onmessage = (m) => replies.push(String(m.data));
  let closedAt = 0;
  slow.onclose = () => (closedAt = Date.now());
  slow.send(JSON.stringify({ topic, event: 'phx_join', ref: '1', join_ref: '1', payload: { config: {}, access_token: editor.accessToken } }));
  await until('slow client joined', () => replies.some((r) => r.includes('"phx_reply"') && r.includes('"ok"')));
  slow.pause();

  const sender = await join(realtimeClient('2.0.0', owner.accessToken), topic.slice('realtime:'.length));
  const readers = await Promise.all([1, 2, 3].map(() => join(realtimeClient('2.0.0', editor.accessToken), topic.slice('realtime:'.length))));
  const chunk = 'x'.repeat(512 * 1024);
  const count = 200; // 100 MB in all, beyond what one socket may have waiting
  const started = Date.now();
  // Paced so that the reading clients, which share this process with the
  // sender, keep up; only the paused one falls behind.
  for (let i = 0; i < count; i++) {
    await sender.channel.send({ type: 'broadcast', event: 'awareness', payload: { i, chunk } });
    await until('readers keeping up', () => readers.every((r) => r.received.length >= i - 8), 20000);
  }
  for (const r of readers) await until('every message at a reading client', () => r.received.length === count, 60000);
  const elapsed = Date.now() - started;
  for (const r of readers) assert.deepEqual(r.received.map((m) => (m.payload as { i: number }).i), Array.from({ length: count }, (_, i) => i));
  slow.resume();
  await until('slow client closed', () => closedAt > 0, 20000);
  assert.match(b.log(), /fell too far behind/);
  assert.ok(elapsed < 60000);
});

test('HTTP broadcast checks its key and body', async () => {
  const send = (init: RequestInit & { token?: string }) => raw(b.url, '/realtime/v1/api/broadcast', { method: 'POST', headers: { 'content-type': 'application/json' }, ...init });
  let r = await send({ body: JSON.stringify({ messages: [{ topic: `collab-chapters-${chapterId}`, event: 'message', payload: [1] }] }), token: stranger.accessToken });
  assert.equal(r.status, 403);
  r = await send({ body: 'not json', token: owner.accessToken });
  assert.equal(r.status, 400);
  r = await send({ body: JSON.stringify({ messages: [{ topic: 'room1', event: 'x', payload: {} }] }), token: owner.accessToken });
  assert.equal(r.status, 403);
  r = await fetch(`${b.url}/realtime/v1/api/broadcast`, { method: 'POST', headers: { apikey: 'nope' }, body: '{}' });
  assert.equal(r.status, 401);
  r = await send({ body: JSON.stringify({ messages: [{ topic: `collab-chapters-${chapterId}`, event: 'message', payload: [1] }] }), token: owner.accessToken });
  assert.equal(r.status, 202);
});
