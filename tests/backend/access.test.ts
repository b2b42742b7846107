// Access matrix: (owner, editor member, viewer member, stranger, anonymous)
// x (each table x read/insert/update/delete). Every cell states whether the
// attempt takes effect, judged from the owner's side (or from the answer,
// for reads), so a rule that answers "ok" without doing anything, or that
// silently lets a write through, both fail.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import type { SupabaseClient } from '@supabase/supabase-js';
import { client, signUp, startBackend, type Backend, type Person } from './helpers.ts';

type Actor = 'anonymous' | 'stranger' | 'viewer' | 'editor' | 'owner';
const actors: Actor[] = ['anonymous', 'stranger', 'viewer', 'editor', 'owner'];
type Expect = Record<Actor, boolean>;
const only = (...who: Actor[]): Expect =>
  Object.fromEntries(actors.map((a) => [a, who.includes(a)])) as Expect;
const nobody = only();

let b: Backend;
let people: Record<Exclude<Actor, 'anonymous'>, Person>;
let anon: SupabaseClient;
let projectId = '';
let chapterId = '';
let elementId = '';
let fileId = '';
let invitationId = '';
let editorMembershipId = '';
let versionId = '';

const clientOf = (a: Actor) => (a === 'anonymous' ? anon : people[a].client);
const idOf = (a: Actor) => (a === 'anonymous' ? null : people[a].id);
const own = () => people.owner.client;

async function shareViaLink(pid: string, role: 'editor' | 'viewer', person: Person) {
  let r = await own().from('projects').update({ invite_token_enabled: true, invite_token_role: role }).eq('id', pid).select('invite_token').single();
  assert.equal(r.error, null);
  const res = await person.client.rpc('accept_invite_link', { p_invite_token: r.data!.invite_token });
  assert.equal(res.error, null);
  assert.equal(res.data, true);
  r = await own().from('projects').update({ invite_token_enabled: false }).eq('id', pid).select('invite_token').single();
  assert.equal(r.error, null);
}

async function newSharedProject(title: string) {
  const { data, error } = await own().from('projects').insert({ user_id: people.owner.id, title }).select().single();
  assert.equal(error, null);
  await shareViaLink(data!.id, 'editor', people.editor);
  await shareViaLink(data!.id, 'viewer', people.viewer);
  return data!.id as string;
}

async function ownerSees(table: string, id: string) {
  const { data, error } = await own().from(table).select('*').eq('id', id);
  assert.equal(error, null, `${table} read by owner`);
  return data!.length === 1 ? data![0] : null;
}

async function ownerInsert(table: string, row: Record<string, unknown>) {
  const { data, error } = await own().from(table).insert(row).select().single();
  assert.equal(error, null, `${table} insert by owner: ${error?.message}`);
  return data!.id as string;
}

const readCell = (table: string, id: () => string) => async (a: Actor) => {
  const { data } = await clientOf(a).from(table).select('id').eq('id', id());
  return (data ?? []).some((r: { id: string }) => r.id === id());
};

const updateCell = (table: string, id: () => string, column: string) => async (a: Actor) => {
  const value = `${column}-${a}-${Date.now()}`;
  await clientOf(a).from(table).update({ [column]: value }).eq('id', id());
  return (await ownerSees(table, id()))?.[column] === value;
};

const deleteCell = (table: string, make: () => Promise<string>) => async (a: Actor) => {
  const id = await make();
  await clientOf(a).from(table).delete().eq('id', id);
  return (await ownerSees(table, id)) === null;
};

const insertCell = (table: string, row: (a: Actor) => Record<string, unknown>) => async (a: Actor) => {
  const { data, error } = await clientOf(a).from(table).insert(row(a)).select('id');
  return !error && (data ?? []).length === 1;
};

interface Cell {
  table: string;
  action: 'read' | 'insert' | 'update' | 'delete';
  expect: Expect;
  run: (a: Actor) => Promise<boolean>;
}

const cells: Cell[] = [
  // profiles: the subject is the owner's own profile, created by the insert cell
  // (the other actors try first and must fail).
  { table: 'profiles', action: 'insert', expect: only('owner'), run: async (a) => {
      await clientOf(a).from('profiles').insert({ id: people.owner.id, name: `by-${a}` });
      const row = await ownerSees('profiles', people.owner.id);
      return row?.name === `by-${a}`;
    } },
  { table: 'profiles', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('profiles', () => people.owner.id) },
  { table: 'profiles', action: 'update', expect: only('owner'), run: updateCell('profiles', () => people.owner.id, 'name') },
  { table: 'profiles', action: 'delete', expect: nobody, run: async (a) => {
      await clientOf(a).from('profiles').delete().eq('id', people.owner.id);
      return (await ownerSees('profiles', people.owner.id)) === null;
    } },

  { table: 'projects', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('projects', () => projectId) },
  { table: 'projects', action: 'insert', expect: only('owner'), run: insertCell('projects', () => ({ user_id: people.owner.id, title: 'forged' })) },
  { table: 'projects', action: 'update', expect: only('editor', 'owner'), run: updateCell('projects', () => projectId, 'title') },
  { table: 'projects', action: 'delete', expect: only('owner'), run: deleteCell('projects', () => newSharedProject('throwaway')) },

  { table: 'chapters', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('chapters', () => chapterId) },
  { table: 'chapters', action: 'insert', expect: only('editor', 'owner'), run: insertCell('chapters', () => ({ project_id: projectId, title: 'new' })) },
  { table: 'chapters', action: 'update', expect: only('editor', 'owner'), run: updateCell('chapters', () => chapterId, 'title') },
  { table: 'chapters', action: 'delete', expect: only('editor', 'owner'),
    run: deleteCell('chapters', () => ownerInsert('chapters', { project_id: projectId, title: 'doomed' })) },

  { table: 'world_elements', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('world_elements', () => elementId) },
  { table: 'world_elements', action: 'insert', expect: only('editor', 'owner'),
    run: insertCell('world_elements', () => ({ project_id: projectId, type: 'character', name: 'new' })) },
  { table: 'world_elements', action: 'update', expect: only('editor', 'owner'), run: updateCell('world_elements', () => elementId, 'name') },
  { table: 'world_elements', action: 'delete', expect: only('editor', 'owner'),
    run: deleteCell('world_elements', () => ownerInsert('world_elements', { project_id: projectId, type: 'idea', name: 'doomed' })) },

  { table: 'files', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('files', () => fileId) },
  { table: 'files', action: 'insert', expect: only('editor', 'owner'), run: insertCell('files', (a) => {
      const uid = idOf(a) ?? people.owner.id;
      return { user_id: uid, project_id: projectId, file_name: 'n.txt', file_path: `${uid}/files/n.txt`, file_size: 1 };
    }) },
  { table: 'files', action: 'update', expect: only('owner'), run: updateCell('files', () => fileId, 'file_name') },
  { table: 'files', action: 'delete', expect: only('owner'), run: deleteCell('files', () =>
      ownerInsert('files', { user_id: people.owner.id, project_id: projectId, file_name: 'd', file_path: `${people.owner.id}/files/d` })) },

  { table: 'project_members', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('project_members', () => editorMembershipId) },
  { table: 'project_members', action: 'insert', expect: nobody,
    run: insertCell('project_members', (a) => ({ project_id: projectId, user_id: idOf(a) ?? people.owner.id, role: 'editor' })) },
  { table: 'project_members', action: 'update', expect: only('owner'), run: async (a) => {
      await clientOf(a).from('project_members').update({ role: 'viewer' }).eq('id', editorMembershipId);
      const changed = (await ownerSees('project_members', editorMembershipId))?.role === 'viewer';
      await own().from('project_members').update({ role: 'editor' }).eq('id', editorMembershipId);
      return changed;
    } },
  { table: 'project_members', action: 'delete', expect: only('owner'), run: deleteCell('project_members', async () => {
      const extra = await signUp(b.url, 'extra-member');
      await shareViaLink(projectId, 'viewer', extra);
      const { data } = await own().from('project_members').select('id').eq('project_id', projectId).eq('user_id', extra.id).single();
      return data!.id;
    }) },

  { table: 'project_invitations', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('project_invitations', () => invitationId) },
  { table: 'project_invitations', action: 'insert', expect: only('owner'), run: insertCell('project_invitations', (a) => ({
      project_id: projectId, inviter_id: idOf(a) ?? people.owner.id, email: 'someone@example.com', role: 'viewer', status: 'pending',
    })) },
  { table: 'project_invitations', action: 'update', expect: only('owner'), run: async (a) => {
      const before = (await ownerSees('project_invitations', invitationId))!.role;
      const next = before === 'viewer' ? 'editor' : 'viewer';
      await clientOf(a).from('project_invitations').update({ role: next }).eq('id', invitationId);
      return (await ownerSees('project_invitations', invitationId))!.role === next;
    } },
  { table: 'project_invitations', action: 'delete', expect: only('owner'), run: deleteCell('project_invitations', () =>
      ownerInsert('project_invitations', { project_id: projectId, inviter_id: people.owner.id, email: 'gone@example.com', role: 'viewer', status: 'pending' })) },

  { table: 'document_versions', action: 'read', expect: only('viewer', 'editor', 'owner'), run: readCell('document_versions', () => versionId) },
  { table: 'document_versions', action: 'insert', expect: nobody, run: insertCell('document_versions', () => ({
      project_id: projectId, entity_type: 'chapters', entity_id: chapterId, action: 'created', snapshot: {},
    })) },
  { table: 'document_versions', action: 'update', expect: nobody, run: updateCell('document_versions', () => versionId, 'entity_name') },
  { table: 'document_versions', action: 'delete', expect: nobody, run: async (a) => {
      await clientOf(a).from('document_versions').delete().eq('id', versionId);
      return (await ownerSees('document_versions', versionId)) === null;
    } },
];

before(async () => {
  b = await startBackend();
  const [owner, editor, viewer, stranger] = await Promise.all(
    ['owner', 'editor', 'viewer', 'stranger'].map((l) => signUp(b.url, l)),
  );
  people = { owner, editor, viewer, stranger };
  anon = client(b.url);
  for (const p of [editor, viewer, stranger]) {
    const { error } = await p.client.from('profiles').insert({ id: p.id, name: p.email });
    assert.equal(error, null);
  }
  projectId = await newSharedProject('Shared book');
  chapterId = await ownerInsert('chapters', { project_id: projectId, title: 'One', content: { text: '<p>hi</p>' } });
  elementId = await ownerInsert('world_elements', { project_id: projectId, type: 'character', name: 'Ada', attributes: { role: 'Lead' } });
  fileId = await ownerInsert('files', { user_id: owner.id, project_id: projectId, file_name: 'a.txt', file_path: `${owner.id}/files/a.txt`, file_size: 3 });
  invitationId = await ownerInsert('project_invitations', { project_id: projectId, inviter_id: owner.id, email: 'x@example.com', role: 'viewer', status: 'pending' });
  const m = await own().from('project_members').select('id').eq('project_id', projectId).eq('user_id', editor.id).single();
  editorMembershipId = m.data!.id;
  const v = await own().from('document_versions').select('id').eq('entity_id', chapterId).limit(1).single();
  versionId = v.data!.id;
});

after(async () => {
  await b.stop();
});

describe('access matrix', () => {
  for (const cell of cells) {
    test(`${cell.table} ${cell.action}`, async () => {
      for (const a of actors) {
        const effect = await cell.run(a);
        assert.equal(effect, cell.expect[a], `${a} ${cell.action} ${cell.table}`);
      }
    });
  }
});

// Callers outside the project, asking for everything: the rows come back
// filtered by the read rule itself (in the statement on both engines), with
// and without a limit, and writes that would match every row change none.
describe('non-members see and change nothing', () => {
  const writable: Array<[string, Record<string, unknown>]> = [
    ['profiles', { name: 'taken' }],
    ['projects', { title: 'taken' }],
    ['chapters', { title: 'taken' }],
    ['world_elements', { name: 'taken' }],
    ['files', { file_name: 'taken' }],
    ['project_members', { role: 'viewer' }],
    ['project_invitations', { role: 'editor' }],
    ['document_versions', { entity_name: 'taken' }],
  ];
  const outsiders: Actor[] = ['anonymous', 'stranger'];
  // Every row but the stranger's own profile, which it may read and write.
  const spared = (a: Actor, table: string) =>
    table === 'profiles' && a === 'stranger' ? people.stranger.id : '00000000-0000-4000-8000-000000000000';
  const ownerView = async (table: string) => {
    const { data, error } = await own().from(table).select('*').order('id');
    assert.equal(error, null);
    return data!;
  };

  for (const [table, change] of writable) {
    test(table, async () => {
      const before = await ownerView(table);
      assert.ok(before.length > 0, `${table} has rows to hide`);
      for (const a of outsiders) {
        const c = clientOf(a);
        const but = spared(a, table);
        for (const read of [c.from(table).select('id').neq('id', but), c.from(table).select('id').neq('id', but).order('id').limit(1)]) {
          const { data, error } = await read;
          assert.equal(error, null, `${a} reads ${table}`);
          assert.deepEqual(data, [], `${a} reads ${table}`);
        }
        const updated = await c.from(table).update(change).neq('id', but).select('id');
        assert.deepEqual(updated.data ?? [], [], `${a} updates ${table}`);
        const removed = await c.from(table).delete().neq('id', but).select('id');
        assert.deepEqual(removed.data ?? [], [], `${a} deletes from ${table}`);
      }
      assert.deepEqual(await ownerView(table), before, `${table} unchanged`);
    });
  }
});

describe('public projects', () => {
  let publicId = '';
  let publicChapter = '';
  before(async () => {
    const { data } = await own().from('projects').insert({ user_id: people.owner.id, title: 'Open book', is_public: true, public_role: 'viewer' }).select().single();
    publicId = data!.id;
    publicChapter = await ownerInsert('chapters', { project_id: publicId, title: 'Open chapter' });
    await ownerInsert('world_elements', { project_id: publicId, type: 'location', name: 'Harbour' });
    await ownerInsert('files', { user_id: people.owner.id, project_id: publicId, file_name: 'p', file_path: `${people.owner.id}/files/p` });
  });

  const visitors: Actor[] = ['anonymous', 'stranger'];

  test('visitors read the project without its invite-link columns, even when they ask for them', async () => {
    for (const a of visitors) {
      const all = await clientOf(a).from('projects').select('*').eq('id', publicId).eq('is_public', true).maybeSingle();
      assert.equal(all.error, null);
      assert.equal(all.data!.title, 'Open book');
      for (const col of ['invite_token', 'invite_token_enabled', 'invite_token_role']) assert.ok(!(col in all.data!), `${a} sees ${col}`);
      const asked = await clientOf(a).from('projects').select('id, invite_token').eq('id', publicId).single();
      assert.equal(asked.error, null);
      assert.ok(!('invite_token' in asked.data!));
    }
  });

  // (table, what the visitor tries, effect under public role viewer, under editor)
  const cases: Array<[string, (a: Actor) => Promise<boolean>, boolean, boolean]> = [
    ['read chapters', async (a) => ((await clientOf(a).from('chapters').select('id').eq('project_id', publicId)).data ?? []).length > 0, true, true],
    ['read world_elements', async (a) => ((await clientOf(a).from('world_elements').select('id').eq('project_id', publicId)).data ?? []).length > 0, true, true],
    ['insert chapter', async (a) => !(await clientOf(a).from('chapters').insert({ project_id: publicId, title: `by ${a}` }).select()).error, false, true],
    ['update chapter', async (a) => {
      const title = `edited by ${a} ${Date.now()}`;
      await clientOf(a).from('chapters').update({ title }).eq('id', publicChapter);
      return (await ownerSees('chapters', publicChapter))!.title === title;
    }, false, true],
    ['insert world element', async (a) => !(await clientOf(a).from('world_elements').insert({ project_id: publicId, type: 'idea', name: 'x' }).select()).error, false, true],
    ['delete world element', async (a) => {
      const id = await ownerInsert('world_elements', { project_id: publicId, type: 'idea', name: 'doomed' });
      await clientOf(a).from('world_elements').delete().eq('id', id);
      return (await ownerSees('world_elements', id)) === null;
    }, false, true],
    ['update project', async (a) => {
      await clientOf(a).from('projects').update({ title: 'hijacked' }).eq('id', publicId);
      return (await ownerSees('projects', publicId))!.title === 'hijacked';
    }, false, false],
    ['turn public access off', async (a) => {
      await clientOf(a).from('projects').update({ is_public: false }).eq('id', publicId);
      return (await ownerSees('projects', publicId))!.is_public === false;
    }, false, false],
    ['read files', async (a) => ((await clientOf(a).from('files').select('id').eq('project_id', publicId)).data ?? []).length > 0, false, false],
    ['read members', async (a) => ((await clientOf(a).from('project_members').select('id').eq('project_id', publicId)).data ?? []).length > 0, false, false],
    ['read history', async (a) => ((await clientOf(a).from('document_versions').select('id').eq('project_id', publicId)).data ?? []).length > 0, false, false],
  ];

  for (const role of ['viewer', 'editor'] as const) {
    test(`public role ${role}`, async () => {
      const r = await own().from('projects').update({ public_role: role, is_public: true, title: 'Open book' }).eq('id', publicId);
      assert.equal(r.error, null);
      for (const [what, run, asViewer, asEditor] of cases)
        for (const a of visitors) assert.equal(await run(a), role === 'viewer' ? asViewer : asEditor, `${a}: ${what}`);
    });
  }

  test('a project whose public switch is off is invisible again', async () => {
    await own().from('projects').update({ is_public: false }).eq('id', publicId);
    for (const a of visitors) {
      const { data } = await clientOf(a).from('projects').select('id').eq('id', publicId).eq('is_public', true).maybeSingle();
      assert.equal(data, null);
      assert.equal(((await clientOf(a).from('chapters').select('id').eq('project_id', publicId)).data ?? []).length, 0);
    }
  });
});

describe('members and invitees', () => {
  test('a member may leave a project; other members only read each other', async () => {
    const leaver = await signUp(b.url, 'leaver');
    await shareViaLink(projectId, 'viewer', leaver);
    const { data } = await leaver.client.from('project_members').select('id, role, profiles(name, avatar_url)').eq('project_id', projectId);
    assert.ok(data!.length >= 3);
    const mine = await leaver.client.from('project_members').select('id').eq('user_id', leaver.id).single();
    await leaver.client.from('project_members').delete().eq('id', mine.data!.id);
    assert.equal(await ownerSees('project_members', mine.data!.id), null);
  });

  test('other people’s profiles show only name and avatar', async () => {
    const { data, error } = await people.editor.client.from('profiles').select('*').eq('id', people.owner.id).single();
    assert.equal(error, null);
    assert.deepEqual(Object.keys(data!).sort(), ['avatar_url', 'id', 'name']);
  });

  test('nobody writes the backend-only profile columns', async () => {
    for (const column of ['storage_used', 'storage_limit', 'avatar_url']) {
      const { error } = await own().from('profiles').update({ [column]: column === 'avatar_url' ? 'x' : 1 }).eq('id', people.owner.id);
      assert.equal(error?.code, '42501', column);
    }
  });
});
