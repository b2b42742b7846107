"use client";

import { useEffect, useRef, useState } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import type { ProfileRow } from "@/web/foundation/data";
import { createPresenceSession, presenceEntry, type PresenceClient, type PresenceEntry } from "./presence";

/**
 * The active users of the project while a signed-in viewer (one with a
 * profile) looks at it, the viewer included; none otherwise. Tracks the
 * viewer's open item, so the others can mark it.
 */
export function usePresence(projectId: string | null, profile: ProfileRow | null, openItemId: string | null): PresenceEntry[] {
  const [users, setUsers] = useState<PresenceEntry[]>([]);
  const session = useRef<ReturnType<typeof createPresenceSession> | null>(null);

  useEffect(() => {
    const created = createPresenceSession({
      getClient: async () => (await getSupabase()) as unknown as PresenceClient | null,
      onUsers: setUsers,
      onError: (error) => console.warn("[Presentation] Presence failed:", error),
    });
    session.current = created;
    return () => {
      session.current = null;
      void created.update(null);
    };
  }, []);

  const profileId = profile?.id ?? null;
  const name = profile?.name ?? null;
  const avatar = profile?.avatar_url ?? null;
  useEffect(() => {
    const target =
      projectId && profileId ? { projectId, entry: presenceEntry({ id: profileId, name, avatar_url: avatar }, openItemId) } : null;
    void session.current?.update(target);
  }, [projectId, profileId, name, avatar, openItemId]);

  return projectId && profileId ? users : [];
}
