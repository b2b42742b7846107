// Two service instances on one PostgreSQL database (the PostgreSQL pass of
// the suite, tools/with-postgres.sh): either serves any request. One
// account's token works on both, a read through one right after a write
// acknowledged by the other sees it, uploads through both share one quota,
// broadcasts and presence cross between them, and a killed instance's
// presences leave.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createClient, type RealtimeChannel, type SupabaseClient } from '@supabase/supabase-js';
import { client, onPostgres, publishableKey, signUp, startBackend, type Backend, type Person } from './helpers.ts';
import { TestWebSocket } from './realtime-websocket.ts';

const skip = onPostgres ? false : 'runs on PostgreSQL only (tools/with-postgres.sh)';

let a: Backend, b: Backend;
let owner: Person, editor: Person;
let projectId = '';
let chapterId = '';
const open: SupabaseClient[] = [];

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
async function until<T>(what: string, probe: () => T | undefined | false, ms = 5000): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const v = probe();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(5);
  }
}

function realtimeClient(url: string, token: string): SupabaseClient {
  const c = createClient(url, publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: TestWebSocket as unknown as never, vsn: '2.0.0', heartbeatIntervalMs: 25000 } as never,
    accessToken: async () => token,
  });
  open.push(c);
  return c;
}

async function joined(c: SupabaseClient, topic: string, presenceKey?: string, meta?: Record<string, unknown>) {
  await c.realtime.setAuth();
  const channel: RealtimeChannel = c.channel(topic, { config: presenceKey ? { presence: { key: presenceKey } } : {} });
  const received: { event: string; at: number }[] = [];
  channel.on('broadcast', { event: '*' }, (m) => received.push({ event: m.event, at: Date.now() }));
  await new Promise<void>((resolve, reject) =>
    channel.subscribe(async (s, err) => {
      if (s !== 'SUBSCRIBED') return reject(new Error(`${topic}: ${s} ${err?.message ?? ''}`));
      if (meta) assert.equal(await channel.track(meta), 'ok');
      resolve();
    }),
  );
  return { channel, received };
}

before(async () => {
  if (!onPostgres) return;
  a = await startBackend(['--default-storage-limit', '10']);
  b = await startBackend(['--default-storage-limit', '10'], undefined, a.database);
  owner = await signUp(a.url, 'pg-owner');
  editor = await signUp(b.url, 'pg-editor');
  const p = await owner.client.from('projects').insert({ user_id: owner.id, title: 'Shared' }).select().single();
  assert.equal(p.error, null);
  projectId = p.data!.id;
  const link = await owner.client.from('projects').update({ invite_token_enabled: true, invite_token_role: 'editor' }).eq('id', projectId).select('invite_token').single();
  assert.equal(link.error, null);
  assert.equal((await editor.client.rpc('accept_invite_link', { p_invite_token: link.data!.invite_token })).error, null);
  const ch = await owner.client.from('chapters').insert({ project_id: projectId, title: 'One', order_index: 0 }).select().single();
  assert.equal(ch.error, null);
  chapterId = ch.data!.id;
});

after(async () => {
  await Promise.all(open.map((c) => c.realtime.disconnect().catch(() => undefined)));
  await b?.stop();
  await a?.stop();
});

test('a token and a write of one instance hold on the other at once', { skip }, async () => {
  // The owner's token was issued by A: B verifies it with the shared secret.
  const onB = client(b.url);
  const signedIn = await onB.auth.signInWithPassword({ email: owner.email, password: owner.password });
  assert.equal(signedIn.error, null);
  const viaA = owner.client;
  for (let i = 0; i < 20; i++) {
    // B's answer is cached until a write anywhere; A's write must end it.
    assert.equal((await onB.from('chapters').select('title').eq('id', chapterId).single()).error, null);
    const title = `Draft ${i}`;
    assert.equal((await viaA.from('chapters').update({ title, content: 'x'.repeat(10_000) }).eq('id', chapterId)).error, null);
    const read = await onB.from('chapters').select('title').eq('id', chapterId).single();
    assert.equal(read.data?.title, title, `read ${i} through B after the write through A`);
  }
});

test('stored files live in the database and share one quota', { skip }, async () => {
  const q = await signUp(a.url, 'pg-quota');
  const onB = client(b.url);
  assert.equal((await onB.auth.signInWithPassword({ email: q.email, password: q.password })).error, null);
  const viaA = q.client.storage.from('user-uploads');
  const viaB = onB.storage.from('user-uploads');
  const results = await Promise.all([viaA, viaB, viaA, viaB].map((s, i) => s.upload(`${q.id}/files/r${i}`, new Blob(['123456']))));
  assert.equal(results.filter((r) => !r.error).length, 1, 'one upload fits under the limit of 10 bytes');
  const kept = results.findIndex((r) => !r.error);
  for (const s of [viaA, viaB]) assert.equal(await (await s.download(`${q.id}/files/r${kept}`)).data?.text(), '123456');
  assert.equal((await viaB.remove([`${q.id}/files/r${kept}`])).error, null);
  assert.equal((await viaA.download(`${q.id}/files/r${kept}`)).error !== null, true, 'removed through B, gone on A');
});

test('broadcasts and presence cross instances; a killed instance’s presences leave', { skip }, async () => {
  const topic = `collab-chapters-${chapterId}`;
  const sender = await joined(realtimeClient(a.url, owner.accessToken), topic);
  const listener = await joined(realtimeClient(b.url, editor.accessToken), topic);
  for (const size of [3, 64 * 1024]) {
    const sent = Date.now();
    const before = listener.received.length;
    assert.equal(await sender.channel.send({ type: 'broadcast', event: 'message', payload: Array(size).fill(7) }), 'ok');
    const got = await until('the broadcast on B', () => listener.received[before]);
    if (size === 3) assert.ok(got.at - sent < 100, `arrived after ${got.at - sent} ms`);
  }

  const presence = `presence-${projectId}`;
  const onA = await joined(realtimeClient(a.url, owner.accessToken), presence, owner.id, { name: 'Owner' });
  const onB = await joined(realtimeClient(b.url, editor.accessToken), presence, editor.id, { name: 'Editor' });
  const keys = (ch: RealtimeChannel) => JSON.stringify(Object.keys(ch.presenceState()).sort());
  const both = JSON.stringify([owner.id, editor.id].sort());
  await until('both users on A', () => keys(onA.channel) === both);
  await until('both users on B', () => keys(onB.channel) === both);

  await b.stop('SIGKILL');
  await until('the editor gone from A', () => keys(onA.channel) === JSON.stringify([owner.id]), 10000);
});

test('sign-in attempts of one client are counted once across instances', { skip }, async () => {
  // A database of its own, so the suite's other sign-ins do not count; the
  // instances sit behind a balancer on this machine that names the client.
  const args = ['--auth-attempts-per-minute', '4', '--trusted-proxy', '127.0.0.1'];
  const first = await startBackend(args);
  const second = await startBackend(args, undefined, first.database);
  const attempt = async (url: string, forwardedFor: string) =>
    (await fetch(`${url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: publishableKey, 'content-type': 'application/json', 'x-forwarded-for': forwardedFor },
      body: JSON.stringify({ email: 'nobody@example.com', password: 'wrong password' }),
    })).status;
  try {
    const statuses: number[] = [];
    for (let i = 0; i < 6; i++) statuses.push(await attempt((i % 2 ? second : first).url, '203.0.113.1'));
    // Each instance alone would have let all six through.
    assert.deepEqual(statuses, [400, 400, 400, 400, 429, 429]);
    assert.equal(await attempt(second.url, '203.0.113.2'), 400, 'another client has its own allowance');
    assert.equal(await attempt(first.url, '203.0.113.2, 203.0.113.1'), 429, 'only the entry the balancer appended counts');
  } finally {
    await second.stop();
    await first.stop();
  }
});
