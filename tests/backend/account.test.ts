// Function delete-account: called as the account page calls it (POST, bearer
// token, no body, no publishable key) it removes everything of the account.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { client, psqlValue, signUp, startBackend, type Backend } from './helpers.ts';

let b: Backend;
before(async () => {
  b = await startBackend();
});
after(async () => {
  await b.stop();
});

const callDelete = (token?: string) =>
  fetch(`${b.url}/functions/v1/delete-account`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
  });

test('removes data, objects, sessions and the account; others keep their projects', async () => {
  const gone = await signUp(b.url, 'leaving');
  const friend = await signUp(b.url, 'staying');
  await gone.client.from('profiles').insert({ id: gone.id, name: 'Leaving' });
  const own = await gone.client.from('projects').insert({ user_id: gone.id, title: 'Mine' }).select().single();
  await gone.client.from('chapters').insert({ project_id: own.data!.id, title: 'c' });
  const path = `${gone.id}/files/1-a.txt`;
  await gone.client.storage.from('user-uploads').upload(path, new Blob(['bytes']));
  await gone.client.from('files').insert({ user_id: gone.id, project_id: own.data!.id, file_name: 'a', file_path: path, file_size: 5 });
  const shared = await friend.client.from('projects').insert({ user_id: friend.id, title: 'Theirs', invite_token_enabled: true, invite_token_role: 'editor' }).select('id, invite_token').single();
  await gone.client.rpc('accept_invite_link', { p_invite_token: shared.data!.invite_token });
  await gone.client.from('chapters').insert({ project_id: shared.data!.id, title: 'written by the leaver' });
  const signed = await gone.client.storage.from('user-uploads').createSignedUrl(path, 600);

  const res = await callDelete(gone.accessToken);
  assert.equal(res.status, 200);
  assert.deepEqual(await res.json(), { success: true, error: null });

  const again = await client(b.url).auth.signInWithPassword({ email: gone.email, password: gone.password });
  assert.equal(again.error?.message, 'Invalid login credentials');
  assert.equal((await fetch(signed.data!.signedUrl)).status, 404, 'stored objects removed');
  const members = await friend.client.from('project_members').select('id').eq('project_id', shared.data!.id);
  assert.equal(members.data!.length, 0);
  const chapters = await friend.client.from('chapters').select('title').eq('project_id', shared.data!.id);
  assert.equal(chapters.data!.length, 1, 'content written into other projects stays');
  const history = await friend.client.from('document_versions').select('user_id').eq('project_id', shared.data!.id);
  assert.ok(history.data!.every((v) => v.user_id === null), 'history keeps no trace of the id');
  const stale = await callDelete(gone.accessToken);
  assert.equal(stale.status, 403);
  assert.equal((await stale.json()).success, false);
});

test('without a session it answers {success: false, error}', async () => {
  for (const token of [undefined, 'not-a-jwt']) {
    const res = await callDelete(token);
    assert.ok(res.status === 401 || res.status === 403);
    const body = await res.json();
    assert.equal(body.success, false);
    assert.equal(typeof body.error, 'string');
  }
});

// How many stored copies of `marker` the service holds: files below its data
// folder on SQLite, chunks of stored objects in the database on PostgreSQL.
function storedCopies(marker: string): number {
  if (b.database) {
    const hex = Buffer.from(marker).toString('hex');
    return Number(psqlValue(b.database, `SELECT count(*) FROM storage_blob_chunks WHERE position('\\x${hex}'::bytea IN data) > 0`));
  }
  let found = 0;
  for (const entry of readdirSync(b.dataDir, { withFileTypes: true, recursive: true })) {
    if (entry.isFile() && readFileSync(path.join(entry.parentPath, entry.name)).includes(marker)) found += 1;
  }
  return found;
}

test('the bytes of every object of the account leave the service\'s storage; a friend\'s stay', async () => {
  const gone = await signUp(b.url, 'leaving-bytes');
  const member = await signUp(b.url, 'member-bytes');
  const own = await gone.client.from('projects').insert({ user_id: gone.id, title: 'Mine', invite_token_enabled: true, invite_token_role: 'editor' }).select('id, invite_token').single();
  await member.client.rpc('accept_invite_link', { p_invite_token: own.data!.invite_token });
  const marker = `gone-${Date.now()}`;
  const kept = `kept-${Date.now()}`;
  const uploads: [who: typeof gone, objectPath: string, bytes: string][] = [
    [gone, `${gone.id}/files/1-library.txt`, `${marker} library`],
    [gone, `${gone.id}/characters/${own.data!.id}/c1/2-portrait.png`, `${marker} portrait`],
    [member, `${member.id}/files/3-into-the-leavers-project.txt`, `${marker} member upload`],
    [member, `${member.id}/files/4-own.txt`, `${kept} member's own`],
  ];
  for (const [who, objectPath, bytes] of uploads) {
    const up = await who.client.storage.from('user-uploads').upload(objectPath, new Blob([bytes]));
    assert.equal(up.error, null, objectPath);
  }
  const memberFile = await member.client
    .from('files')
    .insert({ user_id: member.id, project_id: own.data!.id, file_name: 'into', file_path: uploads[2][1], file_size: 10 });
  assert.equal(memberFile.error, null);
  assert.equal(storedCopies(marker), 3, 'the three objects are stored before');

  const res = await callDelete(gone.accessToken);
  assert.deepEqual(await res.json(), { success: true, error: null });

  assert.equal(storedCopies(marker), 0);
  assert.equal(storedCopies(kept), 1);
  const again = await client(b.url).auth.signInWithPassword({ email: gone.email, password: gone.password });
  assert.equal(again.error?.message, 'Invalid login credentials');
});
