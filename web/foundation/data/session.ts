import type { Session, User } from "@supabase/supabase-js";
import { requireClient } from "./deps";

/**
 * The signed-in user: the session's user when a session is held, otherwise
 * the backend's answer. "Nobody is signed in" is an answer, not an error;
 * every other failure of the request is.
 */
export async function getCurrentUser(): Promise<User | null> {
  const client = await requireClient();
  const { data: sessionData } = await client.auth.getSession();
  if (sessionData.session?.user) return sessionData.session.user;
  const { data, error } = await client.auth.getUser();
  if (error) {
    if (error.name === "AuthSessionMissingError") return null;
    throw error;
  }
  return data.user ?? null;
}

export async function getCurrentSession(): Promise<Session | null> {
  const client = await requireClient();
  const { data, error } = await client.auth.getSession();
  if (error) throw error;
  return data.session ?? null;
}

export async function signOutWorkspaceUser(): Promise<void> {
  const client = await requireClient();
  const { error } = await client.auth.signOut();
  if (error) throw error;
}
