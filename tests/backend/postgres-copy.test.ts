// The offline move of a SQLite data folder into PostgreSQL
// (`tovik-backend --copy-from-sqlite`): every read answers the same before
// and after, tokens issued before the move stay valid, and a second copy
// into the now full database is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { SupabaseClient } from '@supabase/supabase-js';
import { backendBin, client, createDatabase, onPostgres, postgresUrl, raw, signUp, startBackend, type Person } from './helpers.ts';

const skip = onPostgres ? false : 'runs on PostgreSQL only (tools/with-postgres.sh)';

// Everything a person's pages read, in a stable order.
async function everything(c: SupabaseClient, me: Person) {
  const ordered = (q: PromiseLike<{ data: unknown; error: unknown }>) =>
    q.then((r) => {
      assert.equal(r.error, null);
      return r.data;
    });
  const files = c.storage.from('user-uploads');
  const listed = (await ordered(c.from('files').select('*').order('id'))) as { file_path: string }[];
  const bytes = await Promise.all(listed.map(async (f) => (await files.download(f.file_path)).data?.text() ?? null));
  return {
    profile: await ordered(c.from('profiles').select('*').eq('id', me.id)),
    projects: await ordered(c.from('projects').select('*, profiles(name)').order('id')),
    chapters: await ordered(c.from('chapters').select('*').order('id')),
    elements: await ordered(c.from('world_elements').select('*').order('id')),
    members: await ordered(c.from('project_members').select('*').order('id')),
    versions: await ordered(c.from('document_versions').select('id, entity_id, action').order('id')),
    files: listed,
    bytes,
  };
}

test('a data folder with 3 users, 5 projects and files answers the same on PostgreSQL', { skip }, async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tovik-copy-'));
  try {
    // On SQLite: the folder to move.
    const sqlite = await startBackend([], folder, undefined, 'sqlite');
    const people = await Promise.all(['ann', 'ben', 'cy'].map((n) => signUp(sqlite.url, `copy-${n}`)));
    for (const [i, p] of people.entries()) {
      assert.equal((await p.client.from('profiles').insert({ id: p.id, name: `Person ${i}` })).error, null);
      for (let k = 0; k < (i === 0 ? 3 : 1); k++) {
        const pr = await p.client.from('projects').insert({ user_id: p.id, title: `P${i}.${k}` }).select().single();
        assert.equal(pr.error, null);
        await p.client.from('chapters').insert({ project_id: pr.data!.id, title: 'One', content: '<p>Text ü</p>', order_index: 0 });
        await p.client.from('world_elements').insert({ project_id: pr.data!.id, type: 'character', name: 'Hero', attributes: { age: 3 } });
        const filePath = `${p.id}/files/${k}.txt`;
        assert.equal((await p.client.storage.from('user-uploads').upload(filePath, new Blob([`bytes ${i}.${k}`]))).error, null);
        await p.client.from('files').insert({ user_id: p.id, project_id: pr.data!.id, file_name: `${k}.txt`, file_path: filePath, file_size: 9 });
      }
    }
    const before = await Promise.all(people.map((p) => everything(p.client, p)));
    await sqlite.stop();

    const database = createDatabase();
    const copy = spawnSync(backendBin, ['--data-dir', folder, '--database', postgresUrl(database), '--copy-from-sqlite'], { encoding: 'utf8' });
    assert.equal(copy.status, 0, copy.stderr + copy.stdout);
    assert.match(copy.stdout, /^projects: 5 rows copied, 5 in the database$/m);
    assert.match(copy.stdout, /^storage_objects: 5 rows copied, 5 in the database$/m);
    const again = spawnSync(backendBin, ['--data-dir', folder, '--database', postgresUrl(database), '--copy-from-sqlite'], { encoding: 'utf8' });
    assert.equal(again.status, 1);
    assert.match(again.stderr, /already holds auth_users; copy into an empty one/);

    // On PostgreSQL, with a data folder of its own: the same answers, to
    // the same tokens.
    const pg = await startBackend([], undefined, database);
    try {
      for (const [i, p] of people.entries()) {
        const viaToken = await raw(pg.url, '/rest/v1/projects?select=id', { token: p.accessToken });
        assert.equal(viaToken.status, 200, 'a token from before the move');
        const fresh = client(pg.url);
        assert.equal((await fresh.auth.signInWithPassword({ email: p.email, password: p.password })).error, null);
        assert.deepEqual(await everything(fresh, p), before[i], `reads of person ${i}`);
      }
    } finally {
      await pg.stop();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
