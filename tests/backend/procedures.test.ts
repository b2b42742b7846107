// accept_invitation and accept_invite_link, and what an invitee may do with
// an invitation.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { client, signUp, startBackend, type Backend, type Person } from './helpers.ts';

let b: Backend;
let owner: Person;
before(async () => {
  b = await startBackend();
  owner = await signUp(b.url, 'owner');
});
after(async () => {
  await b.stop();
});

async function project(extra: Record<string, unknown> = {}) {
  const { data, error } = await owner.client.from('projects').insert({ user_id: owner.id, title: 'P', ...extra }).select('id, invite_token').single();
  assert.equal(error, null);
  return data!;
}

async function roleOf(pid: string, person: Person) {
  const { data } = await owner.client.from('project_members').select('role').eq('project_id', pid).eq('user_id', person.id);
  return data!.length ? data![0].role : null;
}

describe('accept_invitation', () => {
  test('matches the address without regard to case and makes a membership with the role', async () => {
    const guest = await signUp(b.url, 'Guest');
    const p = await project();
    const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: guest.email.toUpperCase(), role: 'editor', status: 'pending' }).select().single();
    const { data, error } = await guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id });
    assert.equal(error, null);
    assert.equal(data, true);
    assert.equal(await roleOf(p.id, guest), 'editor');
    const again = await guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id });
    assert.ok(again.error, 'an invitation is used once');
  });

  test('an address typed with spaces and capitals is stored normalised; accepting twice is refused and leaves one membership', async () => {
    const guest = await signUp(b.url, 'typed');
    const p = await project();
    const typed = `  ${guest.email.toUpperCase()} `;
    const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: typed, role: 'viewer', status: 'pending' }).select().single();
    assert.equal(inv.data!.email, guest.email.toLowerCase());
    const listed = await guest.client.from('project_invitations').select('id').eq('email', guest.email).eq('status', 'pending');
    assert.deepEqual(listed.data, [{ id: inv.data!.id }]);
    assert.equal((await guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id })).data, true);
    const again = await guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id });
    assert.match(again.error!.message, /already answered or withdrawn/);
    const { data: rows } = await owner.client.from('project_members').select('id').eq('project_id', p.id);
    assert.equal(rows!.length, 1);
  });

  // (who calls, expected error)
  const refusals: Array<[string, () => Promise<{ error: unknown }>]> = [
    ['someone the invitation is not addressed to', async () => {
      const other = await signUp(b.url, 'other');
      const p = await project();
      const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: 'someone-else@example.com', role: 'editor', status: 'pending' }).select().single();
      return other.client.rpc('accept_invitation', { invitation_id: inv.data!.id });
    }],
    ['an anonymous visitor', async () => {
      const p = await project();
      const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: 'x@example.com', role: 'editor', status: 'pending' }).select().single();
      return client(b.url).rpc('accept_invitation', { invitation_id: inv.data!.id });
    }],
    ['a declined invitation', async () => {
      const guest = await signUp(b.url, 'decliner');
      const p = await project();
      const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: guest.email, role: 'editor', status: 'pending' }).select().single();
      await guest.client.from('project_invitations').update({ status: 'declined' }).eq('id', inv.data!.id);
      return guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id });
    }],
    ['a malformed id', async () => owner.client.rpc('accept_invitation', { invitation_id: 'nope' })],
  ];
  for (const [what, run] of refusals) {
    test(`refuses ${what}`, async () => {
      const { error } = await run();
      assert.ok(error);
    });
  }

  test('an existing member keeps their role', async () => {
    const guest = await signUp(b.url, 'member');
    const p = await project({ invite_token_enabled: true, invite_token_role: 'viewer' });
    await guest.client.rpc('accept_invite_link', { p_invite_token: p.invite_token });
    const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: guest.email, role: 'editor', status: 'pending' }).select().single();
    assert.equal((await guest.client.rpc('accept_invitation', { invitation_id: inv.data!.id })).data, true);
    assert.equal(await roleOf(p.id, guest), 'viewer');
  });

  test('the invitee may decline but never change the role', async () => {
    const guest = await signUp(b.url, 'invitee');
    const p = await project();
    const inv = await owner.client.from('project_invitations').insert({ project_id: p.id, inviter_id: owner.id, email: guest.email, role: 'viewer', status: 'pending' }).select().single();
    await guest.client.from('project_invitations').update({ role: 'editor' }).eq('id', inv.data!.id);
    await guest.client.from('project_invitations').update({ role: 'editor', status: 'declined' }).eq('id', inv.data!.id);
    let row = (await owner.client.from('project_invitations').select('role, status').eq('id', inv.data!.id).single()).data!;
    assert.deepEqual(row, { role: 'viewer', status: 'pending' });
    await guest.client.from('project_invitations').update({ status: 'declined' }).eq('id', inv.data!.id);
    row = (await owner.client.from('project_invitations').select('role, status').eq('id', inv.data!.id).single()).data!;
    assert.deepEqual(row, { role: 'viewer', status: 'declined' });
  });
});

describe('accept_invite_link', () => {
  test('an enabled link grants its role; the owner is answered true without a membership', async () => {
    const guest = await signUp(b.url, 'linked');
    const p = await project({ invite_token_enabled: true, invite_token_role: 'editor' });
    assert.ok(p.invite_token.length >= 22, 'at least 128 bits');
    assert.match(p.invite_token, /^[A-Za-z0-9_-]+$/);
    assert.equal((await guest.client.rpc('accept_invite_link', { p_invite_token: p.invite_token })).data, true);
    assert.equal(await roleOf(p.id, guest), 'editor');
    assert.equal((await owner.client.rpc('accept_invite_link', { p_invite_token: p.invite_token })).data, true);
    assert.equal(await roleOf(p.id, owner), null);
  });

  test('a disabled link or an unknown token is refused', async () => {
    const guest = await signUp(b.url, 'late');
    const p = await project({ invite_token_enabled: false });
    for (const token of [p.invite_token, 'unknown-token', '']) {
      const { data, error } = await guest.client.rpc('accept_invite_link', { p_invite_token: token });
      assert.ok(error, token);
      assert.equal(data, null);
    }
    assert.equal(await roleOf(p.id, guest), null);
  });

  test('a link turned off after use is refused with a clear error, and a member following it again stays one member', async () => {
    const guest = await signUp(b.url, 'returning');
    const p = await project({ invite_token_enabled: true });
    assert.equal((await guest.client.rpc('accept_invite_link', { p_invite_token: p.invite_token })).data, true);
    assert.equal((await guest.client.rpc('accept_invite_link', { p_invite_token: p.invite_token })).data, true);
    await owner.client.from('projects').update({ invite_token_enabled: false }).eq('id', p.id);
    const refused = await guest.client.rpc('accept_invite_link', { p_invite_token: p.invite_token });
    assert.match(refused.error!.message, /Invalid or disabled invite link/);
    const { data: rows } = await owner.client.from('project_members').select('id').eq('project_id', p.id);
    assert.equal(rows!.length, 1);
  });

  test('clients can never set the token', async () => {
    const p = await project({ invite_token: 'chosen-by-client' });
    assert.notEqual(p.invite_token, 'chosen-by-client');
    await owner.client.from('projects').update({ invite_token: 'chosen-by-client' }).eq('id', p.id);
    const { data } = await owner.client.from('projects').select('invite_token').eq('id', p.id).single();
    assert.equal(data!.invite_token, p.invite_token);
  });
});
