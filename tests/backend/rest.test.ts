// The table API as the data services call it: bootstrap reads and writes,
// single/maybeSingle/count, upserts of partial and whole rows, embedded
// resources, JSON columns, one time-stamp form, ids from either side, the
// change log and the cascade of a project deletion.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { signUp, startBackend, type Backend, type Person } from './helpers.ts';

const TIMESTAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}\+00:00$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

let b: Backend;
let me: Person;
before(async () => {
  b = await startBackend();
  me = await signUp(b.url, 'writer', { name: '  Writer  ', project_name: 'First' });
});
after(async () => {
  await b.stop();
});

describe('bootstrap', () => {
  let projectId = '';

  test('profile insert that ignores an existing row', async () => {
    const row = { id: me.id, name: 'Writer', language: 'en', experience_level: null, genre: null, project_name: 'First' };
    for (let i = 0; i < 2; i++) {
      const { error } = await me.client.from('profiles').upsert(i ? { ...row, name: 'Changed' } : row, { onConflict: 'id', ignoreDuplicates: true });
      assert.equal(error, null);
    }
    const { data } = await me.client.from('profiles').select('*').eq('id', me.id).maybeSingle();
    assert.equal(data!.name, 'Writer', 'the second insert left the row untouched');
    assert.equal(data!.storage_used, 0);
    assert.match(data!.created_at, TIMESTAMP);
  });

  test('first project, maybeSingle on none and one', async () => {
    const none = await me.client.from('projects').select('id').eq('user_id', me.id).limit(1).maybeSingle();
    assert.equal(none.error, null);
    assert.equal(none.data, null);
    const ins = await me.client.from('projects').insert({ user_id: me.id, title: 'First', genre: null }).select().single();
    assert.equal(ins.error, null);
    assert.match(ins.data!.id, UUID);
    assert.equal(ins.data!.is_public, false);
    projectId = ins.data!.id;
    const one = await me.client.from('projects').select('id').eq('user_id', me.id).limit(1).maybeSingle();
    assert.equal(one.data!.id, projectId);
  });

  test('exact counts without rows', async () => {
    const zero = await me.client.from('chapters').select('*', { count: 'exact', head: true }).eq('project_id', projectId);
    assert.equal(zero.error, null);
    assert.equal(zero.count, 0);
    assert.equal(zero.data, null);
    for (let i = 0; i < 3; i++)
      await me.client.from('chapters').insert({ project_id: projectId, title: `Chapter ${i + 1}`, content: { text: '' }, word_count: 0, order_index: i });
    const three = await me.client.from('chapters').select('*', { count: 'exact', head: true }).eq('project_id', projectId);
    assert.equal(three.count, 3);
    const typed = await me.client.from('world_elements').select('*', { count: 'exact', head: true }).eq('project_id', projectId).eq('type', 'timeline');
    assert.equal(typed.count, 0);
  });

  test('order, limit and in filters', async () => {
    const { data } = await me.client.from('chapters').select('id, title, order_index').eq('project_id', projectId).order('order_index', { ascending: false }).limit(2);
    assert.deepEqual(data!.map((c) => c.title), ['Chapter 3', 'Chapter 2']);
    const ids = data!.map((c) => c.id);
    const picked = await me.client.from('chapters').select('id').in('id', [...ids, randomUUID()]);
    assert.equal(picked.data!.length, 2);
  });

  test('single answers 406 PGRST116 for zero and for many rows', async () => {
    for (const filter of [randomUUID(), null]) {
      let q = me.client.from('chapters').select('id').eq('project_id', projectId);
      if (filter) q = q.eq('id', filter);
      const { data, error, status } = await q.single();
      assert.equal(data, null);
      assert.equal(status, 406);
      assert.equal(error?.code, 'PGRST116');
    }
    const many = await me.client.from('chapters').select('id').eq('project_id', projectId).maybeSingle();
    assert.equal(many.error?.code, 'PGRST116');
  });

  test('JSON columns come back as JSON and updates return the row', async () => {
    const settings = { projectImage: null, dailyGoal: 2000, timerMinutes: 25, nested: [1, { a: 'b' }] };
    const { data, error } = await me.client.from('projects').update({ settings, updated_at: new Date().toISOString() }).eq('id', projectId).select().single();
    assert.equal(error, null);
    assert.deepEqual(data!.settings, settings);
    assert.match(data!.updated_at, TIMESTAMP);
  });
});

describe('upserts', () => {
  let projectId = '';
  const chapters: Array<{ id: string; title: string; content: unknown }> = [];
  before(async () => {
    const p = await me.client.from('projects').insert({ user_id: me.id, title: 'Upserts' }).select().single();
    projectId = p.data!.id;
    for (const t of ['A', 'B', 'C']) {
      const c = await me.client.from('chapters').insert({ project_id: projectId, title: t, content: { text: `<p>${t}</p>` } }).select().single();
      chapters.push(c.data!);
    }
  });

  test('partial rows update only the columns sent (reorder)', async () => {
    const order = [chapters[2].id, chapters[0].id, chapters[1].id];
    const { error } = await me.client.from('chapters').upsert(order.map((id, i) => ({ id, order_index: i })));
    assert.equal(error, null);
    const { data } = await me.client.from('chapters').select('title, content, order_index').eq('project_id', projectId).order('order_index');
    assert.deepEqual(data!.map((c) => c.title), ['C', 'A', 'B']);
    assert.deepEqual(data![0].content, { text: '<p>C</p>' }, 'unsent columns kept');
  });

  test('whole rows with client ids insert or replace (backup import)', async () => {
    const id = randomUUID();
    const row = { id, project_id: projectId, type: 'character', name: 'Imported', description: '', attributes: { order_index: 0 }, updated_at: '2025-01-02T03:04:05.000Z' };
    const first = await me.client.from('world_elements').upsert(row).select().single();
    assert.equal(first.error, null);
    assert.equal(first.data!.id, id);
    assert.equal(first.data!.updated_at, '2025-01-02T03:04:05.000000+00:00');
    const second = await me.client.from('world_elements').upsert({ ...row, name: 'Replaced' }).select().single();
    assert.equal(second.data!.name, 'Replaced');
    const { count } = await me.client.from('world_elements').select('*', { count: 'exact', head: true }).eq('id', id);
    assert.equal(count, 1);
  });

  test('an id that exists answers the unique-key error on plain insert', async () => {
    const { error, status } = await me.client.from('chapters').insert({ id: chapters[0].id, project_id: projectId, title: 'again' });
    assert.equal(status, 409);
    assert.equal(error?.code, '23505');
  });
});

describe('embedded resources', () => {
  test('projects with the owner profile, members and invitations with their joins', async () => {
    const friend = await signUp(b.url, 'friend');
    await friend.client.from('profiles').insert({ id: friend.id, name: 'Friend', avatar_url: null });
    await me.client.from('profiles').update({ name: 'Writer' }).eq('id', me.id);
    const p = await me.client.from('projects').insert({ user_id: me.id, title: 'Joined', invite_token_enabled: true, invite_token_role: 'editor' }).select('id, invite_token').single();
    assert.equal((await friend.client.rpc('accept_invite_link', { p_invite_token: p.data!.invite_token })).data, true);
    const settings = await me.client.from('projects').select('is_public, public_role, invite_token, invite_token_enabled, invite_token_role, user_id, profiles(name, avatar_url)').eq('id', p.data!.id).single();
    assert.deepEqual(settings.data!.profiles, { name: 'Writer', avatar_url: null });
    const members = await me.client.from('project_members').select('id, role, profiles(name, avatar_url)').eq('project_id', p.data!.id);
    assert.deepEqual(members.data!.map((m) => [m.role, m.profiles]), [['editor', { name: 'Friend', avatar_url: null }]]);
    await me.client.from('project_invitations').insert({ project_id: p.data!.id, inviter_id: me.id, email: friend.email.toUpperCase(), role: 'viewer', status: 'pending' });
    const received = await friend.client.from('project_invitations').select('*, projects!inner(title), profiles(name)').eq('email', friend.email).eq('status', 'pending');
    assert.equal(received.error, null);
    assert.equal(received.data!.length, 1);
    assert.deepEqual(received.data![0].projects, { title: 'Joined' });
    assert.deepEqual(received.data![0].profiles, { name: 'Writer' });
  });

  test('an unknown relation is a 400 with PGRST200', async () => {
    const { error, status } = await me.client.from('chapters').select('id, nothing(id)');
    assert.equal(status, 400);
    assert.equal(error?.code, 'PGRST200');
  });
});

describe('change log', () => {
  test('created, updated and deleted versions; co-editing state alone is not logged nor kept in snapshots', async () => {
    const p = await me.client.from('projects').insert({ user_id: me.id, title: 'Logged' }).select().single();
    const pid = p.data!.id;
    const c = await me.client.from('chapters').insert({ project_id: pid, title: 'Draft', content: { text: '' } }).select().single();
    await me.client.from('chapters').update({ document_state: [1, 2, 3] }).eq('id', c.data!.id);
    await me.client.from('chapters').update({ title: 'Final', document_state: [4] }).eq('id', c.data!.id);
    const w = await me.client.from('world_elements').insert({ project_id: pid, type: 'item', name: 'Sword' }).select().single();
    await me.client.from('world_elements').delete().eq('id', w.data!.id);
    const { data, error } = await me.client.from('document_versions')
      .select('id, project_id, entity_type, entity_id, entity_name, user_id, action, snapshot, created_at, profiles(name, avatar_url)')
      .eq('project_id', pid).order('created_at', { ascending: false }).limit(100);
    assert.equal(error, null);
    assert.deepEqual(data!.map((v) => [v.entity_type, v.action, v.entity_name]), [
      ['world_elements', 'deleted', 'Sword'],
      ['world_elements', 'created', 'Sword'],
      ['chapters', 'updated', 'Final'],
      ['chapters', 'created', 'Draft'],
    ]);
    assert.equal(data![0].user_id, me.id);
    assert.equal(data![0].snapshot.name, 'Sword');
    // The version keeps the text and title; the co-editing state (megabytes
    // for a long chapter, and cleared by every restore) is left out.
    assert.equal(data![2].snapshot.title, 'Final');
    assert.equal('document_state' in data![2].snapshot, false);
    // Restoring the deleted version brings the element back.
    const restored = await me.client.from('world_elements').upsert(data![0].snapshot).select().single();
    assert.equal(restored.data!.id, w.data!.id);
  });
});

describe('project deletion', () => {
  test('cascades chapters, elements, file rows, memberships, invitations and versions', async () => {
    const friend = await signUp(b.url, 'cascade');
    const p = await me.client.from('projects').insert({ user_id: me.id, title: 'Doomed', invite_token_enabled: true }).select('id, invite_token').single();
    const pid = p.data!.id;
    await friend.client.rpc('accept_invite_link', { p_invite_token: p.data!.invite_token });
    await me.client.from('chapters').insert({ project_id: pid, title: 'c' });
    await me.client.from('world_elements').insert({ project_id: pid, type: 'lore', name: 'w' });
    await me.client.from('files').insert({ user_id: me.id, project_id: pid, file_name: 'f', file_path: `${me.id}/files/f` });
    await me.client.storage.from('user-uploads').upload(`${me.id}/files/f`, new Blob(['12345678']));
    await me.client.storage.from('user-uploads').upload(`${me.id}/characters/${pid}/c1/portrait.png`, new Blob(['1234']));
    const usage = async () => (await me.client.from('profiles').select('storage_used').eq('id', me.id).single()).data!.storage_used;
    const before = await usage();
    await me.client.from('project_invitations').insert({ project_id: pid, inviter_id: me.id, email: 'z@example.com', role: 'viewer', status: 'pending' });
    const del = await me.client.from('projects').delete().eq('id', pid).eq('user_id', me.id);
    assert.equal(del.error, null);
    for (const table of ['chapters', 'world_elements', 'files', 'project_members', 'project_invitations', 'document_versions']) {
      const { count } = await me.client.from(table).select('*', { count: 'exact', head: true }).eq('project_id', pid);
      assert.equal(count, 0, table);
    }
    assert.equal(await usage(), before - 12, 'objects and their quota released');
    assert.ok((await me.client.storage.from('user-uploads').download(`${me.id}/files/f`)).error);
  });
});
