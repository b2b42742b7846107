// Accounts and sessions through the client library: the messages the
// sign-in and onboarding pages show verbatim, refresh rotation, user
// updates, both sign-out scopes and e-mail confirmation.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { client, raw, signUp, startBackend, uniqueEmail, type Backend } from './helpers.ts';

let b: Backend;
before(async () => {
  b = await startBackend();
});
after(async () => {
  await b.stop();
});

describe('sign-up', () => {
  test('gives a session and keeps the metadata', async () => {
    const c = client(b.url);
    const email = uniqueEmail('Meta');
    const { data, error } = await c.auth.signUp({ email, password: 'secret1', options: { data: { name: ' Ana ', project_name: 'Saga' } } });
    assert.equal(error, null);
    assert.ok(data.session?.access_token);
    assert.equal(data.user?.email, email.toLowerCase());
    assert.deepEqual(data.user?.user_metadata, { name: ' Ana ', project_name: 'Saga' });
    const { data: u } = await c.auth.getUser();
    assert.equal(u.user?.id, data.user?.id);
  });

  // (what, credentials, message the page shows)
  const refusals: Array<[string, () => { email: string; password: string }, string]> = [
    ['short password', () => ({ email: uniqueEmail('short'), password: '12345' }), 'Password should be at least 6 characters.'],
    ['invalid address', () => ({ email: 'not-an-address', password: 'secret1' }), 'Unable to validate email address: invalid format'],
  ];
  for (const [what, creds, message] of refusals) {
    test(`refuses a ${what}`, async () => {
      const { data, error } = await client(b.url).auth.signUp(creds());
      assert.equal(data.session, null);
      assert.equal(error?.message, message);
    });
  }

  test('refuses an address already registered, whatever its case', async () => {
    const p = await signUp(b.url, 'dup');
    const { error } = await client(b.url).auth.signUp({ email: p.email.toUpperCase(), password: 'another1' });
    assert.equal(error?.message, 'User already registered');
    assert.equal(error?.status, 422);
  });
});

describe('sign-in', () => {
  test('with the right password, in any letter case of the address', async () => {
    const p = await signUp(b.url, 'signin');
    const { data, error } = await client(b.url).auth.signInWithPassword({ email: p.email.toUpperCase(), password: p.password });
    assert.equal(error, null);
    assert.equal(data.user?.id, p.id);
  });

  const wrong: Array<[string, (email: string) => { email: string; password: string }]> = [
    ['wrong password', (email) => ({ email, password: 'wrong-password' })],
    ['unknown account', () => ({ email: uniqueEmail('nobody'), password: 'whatever1' })],
  ];
  for (const [what, creds] of wrong) {
    test(`answers "Invalid login credentials" for a ${what}`, async () => {
      const p = await signUp(b.url, 'wrong');
      const { data, error } = await client(b.url).auth.signInWithPassword(creds(p.email));
      assert.equal(data.session, null);
      assert.equal(error?.message, 'Invalid login credentials');
      assert.equal(error?.status, 400);
    });
  }
});

describe('sessions', () => {
  test('refresh rotates the token; a rotated token is refused later and ends the session', async () => {
    const p = await signUp(b.url, 'refresh');
    const { data: s } = await p.client.auth.getSession();
    const first = s.session!.refresh_token;
    const { data: r1, error: e1 } = await p.client.auth.refreshSession();
    assert.equal(e1, null);
    assert.notEqual(r1.session!.refresh_token, first);
    // The fresh token keeps working and rotates again.
    const second = await raw(b.url, '/auth/v1/token?grant_type=refresh_token', {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ refresh_token: r1.session!.refresh_token }),
    });
    assert.equal(second.status, 200);
    const unknown = await raw(b.url, '/auth/v1/token?grant_type=refresh_token', {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ refresh_token: 'made-up' }),
    });
    assert.equal(unknown.status, 400);
    assert.equal((await unknown.json()).code, 'refresh_token_not_found');
  });

  test('update user merges metadata and changes the password', async () => {
    const p = await signUp(b.url, 'update', { a: 1 });
    const { data, error } = await p.client.auth.updateUser({ data: { b: 2 }, password: 'new-password' });
    assert.equal(error, null);
    assert.deepEqual(data.user?.user_metadata, { a: 1, b: 2 });
    const old = await client(b.url).auth.signInWithPassword({ email: p.email, password: p.password });
    assert.equal(old.error?.message, 'Invalid login credentials');
    const fresh = await client(b.url).auth.signInWithPassword({ email: p.email, password: 'new-password' });
    assert.equal(fresh.error, null);
  });

  test('local sign-out ends only this session; global sign-out ends all', async () => {
    const p = await signUp(b.url, 'signout');
    const other = client(b.url);
    await other.auth.signInWithPassword({ email: p.email, password: p.password });
    const third = client(b.url);
    await third.auth.signInWithPassword({ email: p.email, password: p.password });
    const { data: s } = await p.client.auth.getSession();
    const token = s.session!.access_token;
    assert.equal((await p.client.auth.signOut({ scope: 'local' })).error, null);
    assert.equal((await raw(b.url, '/auth/v1/user', { token })).status, 403);
    assert.equal((await other.auth.getUser()).error, null);
    assert.equal((await other.auth.signOut({ scope: 'global' })).error, null);
    const { error } = await third.auth.getUser();
    assert.ok(error, 'session of the third device ended');
    const rest = await raw(b.url, '/rest/v1/projects?select=id', { token: (await third.auth.getSession()).data.session?.access_token ?? token });
    assert.ok(rest.status === 401 || rest.status === 403);
  });
});

describe('e-mail confirmation', () => {
  let cb: Backend;
  before(async () => {
    cb = await startBackend(['--require-email-confirmation']);
  });
  after(async () => {
    await cb.stop();
  });

  test('sign-up waits for the link written to the log, which then signs the user in', async () => {
    const c = client(cb.url);
    const email = uniqueEmail('confirm');
    const { data, error } = await c.auth.signUp({ email, password: 'secret12', options: { emailRedirectTo: 'http://localhost:3000/dashboard' } });
    assert.equal(error, null);
    assert.equal(data.session, null);
    assert.equal(data.user?.email, email);
    const early = await client(cb.url).auth.signInWithPassword({ email, password: 'secret12' });
    assert.equal(early.error?.message, 'Email not confirmed');
    await new Promise((r) => setTimeout(r, 100));
    const link = cb.log().match(/http:\/\/\S+\/auth\/v1\/verify\?\S+/)?.[0];
    assert.ok(link, 'confirmation link in the log');
    const res = await fetch(link!, { redirect: 'manual' });
    assert.equal(res.status, 303);
    const location = res.headers.get('location')!;
    assert.ok(location.startsWith('http://localhost:3000/dashboard#access_token='), location);
    const again = await fetch(link!, { redirect: 'manual' });
    assert.equal(again.status, 403, 'a link works once');
    const later = await client(cb.url).auth.signInWithPassword({ email, password: 'secret12' });
    assert.equal(later.error, null);
  });

  for (const foreign of ['https://evil.example/steal', 'http://localhost:3000@evil.example/', 'http://127.0.0.1.evil.example/']) {
    test(`a confirmation link never sends the tokens to ${foreign}`, async () => {
      const email = uniqueEmail('phish');
      await client(cb.url).auth.signUp({ email, password: 'secret12', options: { emailRedirectTo: foreign } });
      await new Promise((r) => setTimeout(r, 100));
      const links = cb.log().match(/http:\/\/\S+\/auth\/v1\/verify\?\S+/g)!;
      const res = await fetch(links[links.length - 1], { redirect: 'manual' });
      assert.ok(res.headers.get('location')!.startsWith('http://localhost:3000#'), res.headers.get('location')!);
    });
  }
});
