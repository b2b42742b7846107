import { nowIso, requireClient } from "./deps";
import { LOGIN_TO_UPDATE_PROFILE } from "./errors";
import { getCurrentUser } from "./session";
import type { ProfileRow } from "./types";

export async function updateWorkspaceProfile(updates: Partial<ProfileRow>): Promise<ProfileRow> {
  const client = await requireClient();
  const user = await getCurrentUser();
  if (!user) throw new Error(LOGIN_TO_UPDATE_PROFILE);
  const { data, error } = await client
    .from("profiles")
    .update({ ...updates, updated_at: nowIso() })
    .eq("id", user.id)
    .select()
    .single();
  if (error) throw error;
  return data as ProfileRow;
}
