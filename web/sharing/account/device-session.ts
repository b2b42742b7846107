// What this device keeps of a signed-in account, and how to forget it after
// the account is gone.
import type { SupabaseClient } from "@supabase/supabase-js";
import config from "@/context/tovik.config.json";
import { forgetOfflineUser } from "@/web/foundation/offline";
import { ACTIVE_PROJECT_KEY } from "@/web/foundation/workspace";
import type { DeletionClient } from "./deletion";

/**
 * The product's support address, where "Contact support" writes to: the
 * product configuration's `supportEmail`, this address when it has none.
 */
export const SUPPORT_ADDRESS: string = (config as { supportEmail?: string }).supportEmail?.trim() || "support@tovik.app";

// The client library keeps its session under "sb-<project>-auth-token"
// (and a PKCE verifier beside it); matched by shape so that the project
// part of the name does not have to be known here.
const SESSION_KEY = /^sb-.+-auth-token(-code-verifier)?$/;

export function deletionClient(client: SupabaseClient): DeletionClient {
  return {
    async getAccessToken() {
      const { data } = await client.auth.getSession();
      return data.session?.access_token ?? null;
    },
    async signOutLocally() {
      const { error } = await client.auth.signOut({ scope: "local" });
      if (error) throw error;
    },
    async dropSession() {
      // The stored session is gone by now, so this sign-out asks the server
      // nothing: it only drops what the client still holds and tells its
      // listeners (the workspace, the realtime socket) that nobody is signed in.
      const { error } = await client.auth.signOut({ scope: "local" });
      if (error) throw error;
    },
  };
}

/**
 * Removes the stored session, the remembered active project and, inside the
 * desktop host, the offline copy of the user's workspaces. Each step stands
 * alone: one failing does not keep the others from running.
 */
export async function forgetDevice(userId: string | null): Promise<void> {
  try {
    for (const key of Object.keys(window.localStorage)) {
      if (SESSION_KEY.test(key) || key === ACTIVE_PROJECT_KEY) window.localStorage.removeItem(key);
    }
  } catch (error) {
    console.error("Could not clear the stored session:", error);
  }
  document.cookie = `${ACTIVE_PROJECT_KEY}=; path=/; max-age=0; SameSite=Lax`;
  if (!userId) return;
  try {
    await forgetOfflineUser(userId);
  } catch (error) {
    console.error("Could not clear the offline copy:", error);
  }
}
