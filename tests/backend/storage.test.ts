// The user-uploads bucket: uploads (multipart and raw, with and without
// overwrite), download, signed addresses and their expiry, CORS for canvas
// reads, quota kept from real sizes and enforced on the server, removal,
// and path checks.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { client, publishableKey, raw, signUp, startBackend, unnormalised, type Backend, type Person } from './helpers.ts';

let b: Backend;
let me: Person;
const bucket = () => me.client.storage.from('user-uploads');
const used = async (p: Person = me) => (await p.client.from('profiles').select('storage_used, storage_limit').eq('id', p.id).maybeSingle()).data;

before(async () => {
  b = await startBackend();
  me = await signUp(b.url, 'uploader');
  await me.client.from('profiles').insert({ id: me.id, name: 'Uploader' });
});
after(async () => {
  await b.stop();
});

describe('objects', () => {
  test('multipart and raw uploads, download, usage kept from sizes', async () => {
    const a = `${me.id}/files/1-a.png`;
    const r1 = await bucket().upload(a, new Blob([new Uint8Array([1, 2, 3, 4])], { type: 'image/png' }), { cacheControl: '3600', upsert: false });
    assert.equal(r1.error, null);
    assert.equal(r1.data!.fullPath, `user-uploads/${a}`);
    const r2 = await bucket().upload(`${me.id}/files/2-b.bin`, new Uint8Array(10), { contentType: 'application/octet-stream' });
    assert.equal(r2.error, null);
    assert.equal((await used())!.storage_used, 14);
    const dl = await bucket().download(a);
    assert.equal(dl.error, null);
    assert.deepEqual([...new Uint8Array(await dl.data!.arrayBuffer())], [1, 2, 3, 4]);
    assert.equal(dl.data!.type, 'image/png');
  });

  test('a file of several chunks comes back whole, and in ranges across chunk edges', async () => {
    const chunk = 1024 * 1024;
    const size = 2 * chunk + chunk / 2 + 7;
    const bytes = new Uint8Array(size).map((_, i) => (i * 31 + (i >> 20)) % 251);
    const p = `${me.id}/files/big.bin`;
    assert.equal((await bucket().upload(p, new Blob([bytes]))).error, null);
    const whole = await bucket().download(p);
    assert.equal(whole.error, null);
    assert.ok(Buffer.from(await whole.data!.arrayBuffer()).equals(Buffer.from(bytes)), 'whole file');

    const path = `/storage/v1/object/authenticated/user-uploads/${p}`;
    // (Range header, status, first byte, last byte)
    const ranges: Array<[string, number, number, number]> = [
      [`bytes=${chunk - 6}-${chunk + 9}`, 206, chunk - 6, chunk + 9],
      [`bytes=${2 * chunk - 2}-`, 206, 2 * chunk - 2, size - 1],
      ['bytes=-10', 206, size - 10, size - 1],
      [`bytes=5-${size + 100}`, 206, 5, size - 1],
      ['bytes=0-1,5-6', 200, 0, size - 1],
      ['lines=0-1', 200, 0, size - 1],
    ];
    for (const [range, status, first, last] of ranges) {
      const res = await raw(b.url, path, { token: me.accessToken, headers: { Range: range } });
      assert.equal(res.status, status, range);
      if (status === 206) assert.equal(res.headers.get('content-range'), `bytes ${first}-${last}/${size}`, range);
      assert.ok(Buffer.from(await res.arrayBuffer()).equals(Buffer.from(bytes.subarray(first, last + 1))), range);
    }
    const past = await raw(b.url, path, { token: me.accessToken, headers: { Range: `bytes=${size}-` } });
    assert.equal(past.status, 416);
    assert.equal(past.headers.get('content-range'), `bytes */${size}`);
    const head = await raw(b.url, path, { token: me.accessToken, method: 'HEAD' });
    assert.equal(head.headers.get('content-length'), String(size));
    assert.equal((await bucket().remove([p])).error, null);
  });

  test('upload without overwrite refuses an existing path; with overwrite it replaces and counts the difference', async () => {
    const p = `${me.id}/files/3-c.txt`;
    await bucket().upload(p, new Blob(['12345']));
    const before = (await used())!.storage_used;
    const dup = await bucket().upload(p, new Blob(['x']));
    assert.ok(dup.error);
    const over = await bucket().upload(p, new Blob(['12']), { upsert: true });
    assert.equal(over.error, null);
    assert.equal((await used())!.storage_used, before - 3);
    assert.equal(await (await bucket().download(p)).data!.text(), '12');
  });

  test('signed addresses work without credentials, with CORS for a canvas, and stop after expiry', async () => {
    const p = `${me.id}/characters/x/y/4-pic.png`;
    await bucket().upload(p, new Blob(['img'], { type: 'image/png' }));
    // Two seconds, not one: expiry has whole-second resolution.
    const { data, error } = await bucket().createSignedUrl(p, 2);
    assert.equal(error, null);
    const ok = await fetch(data!.signedUrl, { headers: { Origin: 'tovik://localhost' } });
    assert.equal(ok.status, 200);
    assert.equal(ok.headers.get('access-control-allow-origin'), '*');
    assert.equal(await ok.text(), 'img');
    const other = data!.signedUrl.replace('4-pic.png', '3-c.txt');
    assert.equal((await fetch(other)).status, 400, 'a token names one object');
    await new Promise((r) => setTimeout(r, 3100));
    assert.equal((await fetch(data!.signedUrl)).status, 400, 'expired');
  });

  test('removal of a list of paths frees the quota; others’ objects are untouched', async () => {
    const other = await signUp(b.url, 'other');
    const theirs = `${other.id}/files/t.txt`;
    await other.client.storage.from('user-uploads').upload(theirs, new Blob(['theirs']));
    await bucket().upload(`${me.id}/files/r1`, new Blob(['aaaa']));
    await bucket().upload(`${me.id}/files/r2`, new Blob(['bbbb']));
    const before = (await used())!.storage_used;
    const { data, error } = await bucket().remove([`${me.id}/files/r1`, `${me.id}/files/r2`, theirs]);
    assert.equal(error, null);
    assert.equal(data!.length, 2);
    assert.equal((await used())!.storage_used, before - 8);
    assert.equal((await other.client.storage.from('user-uploads').download(theirs)).error, null);
  });
});

test('an upload over the 50 MB body limit is refused with 413 and the service keeps serving', async () => {
  const big = await bucket().upload(`${me.id}/files/huge.bin`, new Blob([new Uint8Array(51 * 1024 * 1024)]));
  assert.equal(big.error?.message, 'Payload too large');
  assert.equal((await bucket().upload(`${me.id}/files/small.bin`, new Blob(['ok']))).error, null);
});

describe('object rules', () => {
  // (who, what, succeeds)
  test('writes only under one’s own prefix; reads of others only through readable projects', async () => {
    const owner = await signUp(b.url, 'proj-owner');
    const member = await signUp(b.url, 'proj-member');
    const stranger = await signUp(b.url, 'stranger');
    const p = await owner.client.from('projects').insert({ user_id: owner.id, title: 'Pics', invite_token_enabled: true, invite_token_role: 'viewer' }).select('id, invite_token').single();
    await member.client.rpc('accept_invite_link', { p_invite_token: p.data!.invite_token });
    const path = `${owner.id}/files/9-shared.png`;
    await owner.client.storage.from('user-uploads').upload(path, new Blob(['shared']));
    await owner.client.from('files').insert({ user_id: owner.id, project_id: p.data!.id, file_name: 'shared.png', file_path: path, file_size: 6 });
    const anon = client(b.url);
    const cases: Array<[string, () => Promise<boolean>, boolean]> = [
      ['member downloads', async () => !(await member.client.storage.from('user-uploads').download(path)).error, true],
      ['member signs', async () => !(await member.client.storage.from('user-uploads').createSignedUrl(path, 60)).error, true],
      ['stranger downloads', async () => !(await stranger.client.storage.from('user-uploads').download(path)).error, false],
      ['stranger signs', async () => !(await stranger.client.storage.from('user-uploads').createSignedUrl(path, 60)).error, false],
      ['anonymous downloads', async () => !(await anon.storage.from('user-uploads').download(path)).error, false],
      ['member overwrites', async () => !(await member.client.storage.from('user-uploads').upload(path, new Blob(['x']), { upsert: true })).error, false],
      ['member writes under the owner prefix', async () => !(await member.client.storage.from('user-uploads').upload(`${owner.id}/files/new`, new Blob(['x']))).error, false],
      ['anonymous uploads', async () => !(await anon.storage.from('user-uploads').upload(`${owner.id}/files/anon`, new Blob(['x']))).error, false],
      ['member removes', async () => ((await member.client.storage.from('user-uploads').remove([path])).data ?? []).length > 0, false],
    ];
    for (const [what, run, expected] of cases) assert.equal(await run(), expected, what);
    await owner.client.from('projects').update({ is_public: true }).eq('id', p.data!.id);
    assert.equal((await anon.storage.from('user-uploads').createSignedUrl(path, 60)).error, null, 'public project images can be shown');
  });

  const badPaths = ['../etc/passwd', 'ME/../../x', 'ME/./x', 'ME//x', 'ME/a\\b', 'ME/%2e%2e/x'];
  test('path traversal and malformed names are refused', async () => {
    for (const bad of badPaths) {
      const p = bad.replace('ME', me.id);
      const status = await unnormalised(b.url, 'POST', `/storage/v1/object/user-uploads/${p}`, {
        apikey: publishableKey, authorization: `Bearer ${me.accessToken}`, 'content-type': 'text/plain',
      }, 'x');
      assert.ok(status >= 400 && status < 500, `${bad}: ${status}`);
    }
    const wrongBucket = await raw(b.url, `/storage/v1/object/other-bucket/${me.id}/x`, { method: 'POST', token: me.accessToken, body: 'x' });
    assert.equal(wrongBucket.status, 404);
  });
});

describe('quota', () => {
  let qb: Backend;
  before(async () => {
    qb = await startBackend(['--default-storage-limit', '10']);
  });
  after(async () => {
    await qb.stop();
  });

  test('enforced on the server with the client’s message; equal to the limit passes; overwrite counts the difference', async () => {
    const q = await signUp(qb.url, 'quota');
    await q.client.from('profiles').insert({ id: q.id, name: 'Q' });
    const s = q.client.storage.from('user-uploads');
    assert.equal((await s.upload(`${q.id}/files/a`, new Blob(['123456']))).error, null);
    assert.equal((await s.upload(`${q.id}/files/b`, new Blob(['1234']))).error, null, 'exactly the limit');
    const over = await s.upload(`${q.id}/files/c`, new Blob(['1']));
    assert.equal(over.error?.message, 'This upload would exceed your available Supabase storage quota.');
    assert.equal((await s.upload(`${q.id}/files/a`, new Blob(['12']), { upsert: true })).error, null);
    assert.equal((await used(q))!.storage_used, 6);
    assert.equal((await s.upload(`${q.id}/files/c`, new Blob(['1234']))).error, null);
    assert.equal((await used(q))!.storage_used, 10);
  });

  test('uploads started together cannot both slip under the limit', async () => {
    const q = await signUp(qb.url, 'race');
    const s = q.client.storage.from('user-uploads');
    const results = await Promise.all([0, 1, 2, 3].map((i) => s.upload(`${q.id}/files/r${i}`, new Blob(['123456']))));
    assert.equal(results.filter((r) => !r.error).length, 1);
    await q.client.from('profiles').insert({ id: q.id, name: 'R' });
    assert.equal((await used(q))!.storage_used, 6, 'a profile made later starts from the stored bytes');
  });
});

test('preflight answers every header the client library sends', async () => {
  const res = await fetch(`${b.url}/storage/v1/object/user-uploads/x`, {
    method: 'OPTIONS',
    headers: { Origin: 'tovik://localhost', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'authorization, apikey, x-upsert, x-client-info' },
  });
  assert.equal(res.status, 204);
  assert.equal(res.headers.get('access-control-allow-origin'), '*');
  assert.match(res.headers.get('access-control-allow-headers')!, /x-upsert/);
  assert.ok(publishableKey);
});

// Fault guarded: the part's Content-Type and the cacheControl field were
// stored as sent and echoed as answer headers, so a bare line feed in them
// added headers (or a body) of the uploader's choosing to every download,
// signed links included. Each value is checked; anything else is refused
// and nothing is stored.
describe('header values of stored objects', () => {
  const multipart = (partType: string, cacheControl: string) => {
    const boundary = 'b0undary';
    const body =
      `--${boundary}\r\nContent-Disposition: form-data; name="cacheControl"\r\n\r\n${cacheControl}\r\n` +
      `--${boundary}\r\nContent-Disposition: form-data; name=""; filename="f"\r\nContent-Type: ${partType}\r\n\r\nhello\r\n` +
      `--${boundary}--\r\n`;
    return { body, type: `multipart/form-data; boundary=${boundary}` };
  };
  const hostile: [string, string, string][] = [
    ['line feed in the part type', 'text/plain\nX-Injected: 1', '3600'],
    ['header and body after the part type', 'text/html\n\n<script>alert(1)</script>', '3600'],
    ['no subtype', 'text', '3600'],
    ['line feed in cacheControl', 'text/plain', '3600\nX-Injected: 1'],
    ['CR LF in cacheControl', 'text/plain', '3600\r\nSet-Cookie: a=b'],
    ['words in cacheControl', 'text/plain', 'forever'],
  ];
  for (const [what, partType, cacheControl] of hostile) {
    test(`refuses ${what}`, async () => {
      const name = `${me.id}/files/hostile-${what.replace(/\W+/g, '-')}.txt`;
      const { body, type } = multipart(partType, cacheControl);
      const res = await raw(b.url, `/storage/v1/object/user-uploads/${name}`, { method: 'POST', token: me.accessToken, headers: { 'content-type': type }, body });
      assert.equal(res.status, 400, await res.text());
      const dl = await raw(b.url, `/storage/v1/object/authenticated/user-uploads/${name}`, { token: me.accessToken });
      assert.equal(dl.status, 404);
    });
  }
  test('refuses a raw upload whose Cache-Control is not a list of directives', async () => {
    const res = await raw(b.url, `/storage/v1/object/user-uploads/${me.id}/files/raw-cc.txt`, {
      method: 'POST', token: me.accessToken, headers: { 'content-type': 'text/plain', 'cache-control': 'max-age=1, <script>' }, body: 'x',
    });
    assert.equal(res.status, 400);
  });
  test('keeps well-formed values and answers them exactly', async () => {
    const name = `${me.id}/files/well-formed.txt`;
    const { body, type } = multipart('text/plain; charset=utf-8', '120');
    const res = await raw(b.url, `/storage/v1/object/user-uploads/${name}`, { method: 'POST', token: me.accessToken, headers: { 'content-type': type }, body });
    assert.equal(res.status, 200, await res.text());
    const dl = await raw(b.url, `/storage/v1/object/authenticated/user-uploads/${name}`, { token: me.accessToken });
    assert.equal(dl.status, 200);
    assert.equal(dl.headers.get('content-type'), 'text/plain; charset=utf-8');
    assert.equal(dl.headers.get('cache-control'), 'max-age=120');
    assert.equal(dl.headers.get('x-injected'), null);
    assert.equal(await dl.text(), 'hello');
  });
});
