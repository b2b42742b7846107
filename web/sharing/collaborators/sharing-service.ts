// The backend operations of the collaborators page. The sharing tables are
// written here directly through the backend client (the workspace state
// holds no sharing settings); every function works on one project id.
// Reads answer null when the backend gave nothing, so that the page keeps
// what it showed; writes throw the backend's error.
import type { SupabaseClient } from "@supabase/supabase-js";
import {
  readMember,
  readSentInvitation,
  readSettings,
  type Member,
  type SentInvitation,
  type SettingColumn,
  type SharingSettings,
  type ShareRole,
} from "./sharing-model";

const SETTINGS_COLUMNS = "is_public, public_role, invite_token, invite_token_enabled, invite_token_role, user_id, profiles(name, avatar_url)";

type Rows = Record<string, unknown>[];

function fail(error: { message?: string } | null): void {
  if (error) throw Object.assign(new Error(error.message || "Request failed."), error);
}

export async function loadSettings(client: SupabaseClient, projectId: string): Promise<SharingSettings | null> {
  const { data, error } = await client.from("projects").select(SETTINGS_COLUMNS).eq("id", projectId).maybeSingle();
  if (error || !data) return null;
  return readSettings(data as Record<string, unknown>);
}

export async function loadMembers(client: SupabaseClient, projectId: string): Promise<Member[] | null> {
  const { data, error } = await client.from("project_members").select("*, profiles(name, avatar_url)").eq("project_id", projectId);
  if (error || !data) return null;
  return (data as Rows).map(readMember);
}

export async function loadSentInvitations(client: SupabaseClient, projectId: string): Promise<SentInvitation[] | null> {
  const { data, error } = await client.from("project_invitations").select("*").eq("project_id", projectId).eq("status", "pending");
  if (error || !data) return null;
  return (data as Rows).map(readSentInvitation);
}

export async function writeSetting(client: SupabaseClient, projectId: string, column: SettingColumn, value: boolean | ShareRole): Promise<void> {
  const { error } = await client.from("projects").update({ [column]: value }).eq("id", projectId);
  fail(error);
}

/** The address goes as typed; the backend trims it, lowers its case and checks it. */
export async function sendInvitation(client: SupabaseClient, projectId: string, inviterId: string, email: string, role: ShareRole): Promise<void> {
  const { error } = await client
    .from("project_invitations")
    .insert({ project_id: projectId, inviter_id: inviterId, email, role, status: "pending" });
  fail(error);
}

export async function revokeInvitation(client: SupabaseClient, invitationId: string): Promise<void> {
  const { error } = await client.from("project_invitations").delete().eq("id", invitationId);
  fail(error);
}

export async function removeMember(client: SupabaseClient, memberId: string): Promise<void> {
  const { error } = await client.from("project_members").delete().eq("id", memberId);
  fail(error);
}
