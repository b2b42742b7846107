// Hostile and broken requests get a clear 4xx answer and the service keeps
// serving; an answered write survives kill -9.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { existsSync } from 'node:fs';
import { client, publishableKey, raw, signUp, startBackend, type Backend, type Person } from './helpers.ts';

let b: Backend;
let me: Person;
before(async () => {
  b = await startBackend();
  me = await signUp(b.url, 'robust');
});
after(async () => {
  await b.stop();
});

const b64 = (o: unknown) => Buffer.from(JSON.stringify(o)).toString('base64url');
function forge(claims: Record<string, unknown>, alg = 'HS256', secret = 'not-the-secret') {
  const head = b64({ alg, typ: 'JWT' });
  const body = b64(claims);
  if (alg === 'none') return `${head}.${body}.`;
  return `${head}.${body}.${createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url')}`;
}

describe('bad requests', () => {
  // (what, request, expected status, expected code or undefined)
  const cases: Array<[string, () => Promise<Response>, number, string | undefined]> = [
    ['malformed JSON', () => raw(b.url, '/rest/v1/chapters', { method: 'POST', token: me.accessToken, headers: { 'content-type': 'application/json' }, body: '{"title": ' }), 400, 'PGRST102'],
    // Regression: a body nested 200,000 levels deep exhausted a worker's stack
    // and ended the process; bodies are now parsed with a nesting limit.
    ['deeply nested JSON', () => raw(b.url, '/rest/v1/chapters', { method: 'POST', token: me.accessToken, body: `{"content":${'['.repeat(200000)}${']'.repeat(200000)}}` }), 400, 'PGRST102'],
    ['deeply nested procedure arguments', () => raw(b.url, '/rest/v1/rpc/accept_invite_link', { method: 'POST', token: me.accessToken, body: `{"p_invite_token":${'['.repeat(200000)}${']'.repeat(200000)}}` }), 400, 'PGRST102'],
    ['empty body', () => raw(b.url, '/rest/v1/chapters', { method: 'POST', token: me.accessToken, body: '' }), 400, 'PGRST102'],
    ['unknown column in a body', () => raw(b.url, '/rest/v1/projects', { method: 'POST', token: me.accessToken, body: JSON.stringify({ user_id: me.id, nope: 1 }) }), 400, 'PGRST204'],
    ['unknown column in select', () => raw(b.url, '/rest/v1/projects?select=id,nope', { token: me.accessToken }), 400, '42703'],
    ['unknown column in a filter', () => raw(b.url, '/rest/v1/projects?nope=eq.1', { token: me.accessToken }), 400, '42703'],
    ['unknown operator', () => raw(b.url, '/rest/v1/projects?title=xx.1', { token: me.accessToken }), 400, 'PGRST100'],
    ['broken in-list', () => raw(b.url, '/rest/v1/projects?id=in.(a,"b', { token: me.accessToken }), 400, 'PGRST100'],
    ['bad uuid', () => raw(b.url, '/rest/v1/projects?id=eq.not-a-uuid', { token: me.accessToken }), 400, '22P02'],
    ['broken select', () => raw(b.url, '/rest/v1/projects?select=id,profiles(name', { token: me.accessToken }), 400, 'PGRST100'],
    ['injection in an identifier', () => raw(b.url, `/rest/v1/projects?select=${encodeURIComponent('id;drop table projects')}`, { token: me.accessToken }), 400, 'PGRST100'],
    ['injection in an order', () => raw(b.url, `/rest/v1/projects?order=${encodeURIComponent('title;drop')}`, { token: me.accessToken }), 400, 'PGRST100'],
    ['bad limit', () => raw(b.url, '/rest/v1/projects?limit=-1', { token: me.accessToken }), 400, 'PGRST100'],
    ['missing table', () => raw(b.url, '/rest/v1/secrets', { token: me.accessToken }), 404, '42P01'],
    ['other schema', () => raw(b.url, '/rest/v1/projects', { token: me.accessToken, headers: { 'Accept-Profile': 'auth' } }), 406, 'PGRST106'],
    ['no API key', () => fetch(`${b.url}/rest/v1/projects`), 401, undefined],
    ['wrong API key', () => fetch(`${b.url}/rest/v1/projects`, { headers: { apikey: 'sb_publishable_wrong' } }), 401, undefined],
    ['forged signature', () => raw(b.url, '/rest/v1/projects', { token: forge({ sub: me.id, session_id: 'x', exp: 9999999999, role: 'authenticated' }) }), 401, 'PGRST301'],
    ['alg none', () => raw(b.url, '/rest/v1/projects', { token: forge({ sub: me.id, exp: 9999999999 }, 'none') }), 401, 'PGRST301'],
    ['garbage token', () => raw(b.url, '/rest/v1/projects', { token: 'a.b.c' }), 401, 'PGRST301'],
    ['oversized body', () => raw(b.url, '/rest/v1/chapters', { method: 'POST', token: me.accessToken, body: JSON.stringify({ title: 'x'.repeat(17 * 1024 * 1024) }) }), 413, undefined],
    ['unknown procedure', () => raw(b.url, '/rest/v1/rpc/drop_everything', { method: 'POST', token: me.accessToken, body: '{}' }), 404, 'PGRST202'],
  ];
  for (const [what, send, status, code] of cases) {
    test(what, async () => {
      const res = await send();
      assert.equal(res.status, status);
      const text = await res.text();
      if (code) assert.equal(JSON.parse(text).code, code, text);
      const alive = await raw(b.url, '/rest/v1/projects?select=id', { token: me.accessToken });
      assert.equal(alive.status, 200, 'still serving');
    });
  }

  test('an expired token is refused with PGRST303 and the client library reports it', async () => {
    // Sign a token with the real secret but an exp in the past: read the secret
    // from where the service the test owns keeps it.
    const secret = b.secret();
    const { data } = await me.client.auth.getSession();
    const claims = JSON.parse(Buffer.from(data.session!.access_token.split('.')[1], 'base64url').toString());
    const expired = forge({ ...claims, exp: Math.floor(Date.now() / 1000) - 10 }, 'HS256', secret);
    const res = await raw(b.url, '/rest/v1/projects', { token: expired });
    assert.equal(res.status, 401);
    assert.equal((await res.json()).code, 'PGRST303');
    const good = forge({ ...claims }, 'HS256', secret);
    assert.equal((await raw(b.url, '/rest/v1/projects', { token: good })).status, 200, 'same token with a valid exp passes');
  });

  test('the signing secret is private to its owner and never logged', async () => {
    const { statSync } = await import('node:fs');
    // On PostgreSQL the secret is kept in the database, and no file holds it.
    if (!b.database) assert.equal(statSync(`${b.dataDir}/jwt-secret`).mode & 0o077, 0);
    else assert.ok(!existsSync(`${b.dataDir}/jwt-secret`));
    assert.ok(!b.log().includes(b.secret()));
    assert.ok(!b.log().includes(me.password));
  });
});

describe('durability', () => {
  test('an answered write survives kill -9', async () => {
    const d = await startBackend();
    try {
      const p = await signUp(d.url, 'durable');
      const { data } = await p.client.from('projects').insert({ user_id: p.id, title: 'Survivor' }).select().single();
      await p.client.storage.from('user-uploads').upload(`${p.id}/files/s.txt`, new Blob(['kept']));
      await d.stop('SIGKILL');
      await d.restart();
      const again = client(d.url);
      const s = await again.auth.signInWithPassword({ email: p.email, password: p.password });
      assert.equal(s.error, null);
      const row = await again.from('projects').select('title').eq('id', data!.id).single();
      assert.equal(row.data?.title, 'Survivor');
      const blob = await again.storage.from('user-uploads').download(`${p.id}/files/s.txt`);
      assert.equal(await blob.data?.text(), 'kept');
    } finally {
      await d.stop();
    }
  });
});

test('CORS preflight admits the desktop host page origin and the client library headers', async () => {
  const res = await fetch(`${b.url}/rest/v1/chapters?select=*`, {
    method: 'OPTIONS',
    headers: { Origin: 'tovik://localhost', 'Access-Control-Request-Method': 'PATCH', 'Access-Control-Request-Headers': 'apikey, authorization, content-profile, prefer, x-client-info' },
  });
  assert.equal(res.status, 204);
  assert.equal(res.headers.get('access-control-allow-origin'), '*');
  assert.match(res.headers.get('access-control-allow-methods')!, /PATCH/);
  assert.match(res.headers.get('access-control-allow-headers')!, /prefer/);
  const get = await raw(b.url, '/rest/v1/projects?select=id', { token: me.accessToken, headers: { Origin: 'tovik://localhost', Prefer: 'count=exact' } });
  assert.match(get.headers.get('access-control-expose-headers')!, /Content-Range/);
  assert.ok(publishableKey);
});
