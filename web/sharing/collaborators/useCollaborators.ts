"use client";

import type { SupabaseClient } from "@supabase/supabase-js";
import { useCallback, useEffect, useRef, useState } from "react";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { DEFAULT_SETTINGS, type Member, type SentInvitation, type SettingColumn, type SharingSettings, type ShareRole } from "./sharing-model";
import * as service from "./sharing-service";

export interface InviteOutcome {
  ok: boolean;
  /** The backend's message when the invitation was not stored. */
  error?: string;
}

export interface Collaborators {
  settings: SharingSettings;
  members: Member[];
  invitations: SentInvitation[];
  /** A switch: writes the opposite of the stored value, then reads the settings again. */
  toggle: (column: "is_public" | "invite_token_enabled") => Promise<void>;
  setRole: (column: "public_role" | "invite_token_role", role: ShareRole) => Promise<void>;
  invite: (email: string, role: ShareRole) => Promise<InviteOutcome>;
  revoke: (invitationId: string) => Promise<void>;
  removeMember: (memberId: string) => Promise<void>;
}

/**
 * The sharing state of the active project. Values change only after a
 * read: a switch shows its new position once the stored row says so, and a
 * write the backend refused simply leaves what the re-read finds. Answers
 * that arrive after the project changed are dropped, so one project's
 * members never show under another.
 */
export function useCollaborators(projectId: string | null, inviterId: string | null): Collaborators {
  const [settings, setSettings] = useState<SharingSettings>(DEFAULT_SETTINGS);
  const [members, setMembers] = useState<Member[]>([]);
  const [invitations, setInvitations] = useState<SentInvitation[]>([]);
  const current = useRef(projectId);
  current.current = projectId;

  const withClient = useCallback(async <T,>(work: (client: SupabaseClient, pid: string) => Promise<T>): Promise<T | undefined> => {
    const pid = current.current;
    if (!pid) return undefined;
    const client = await getSupabase().catch(() => null);
    if (!client) return undefined;
    return work(client, pid);
  }, []);

  const readSettings = useCallback(
    () =>
      withClient(async (client, pid) => {
        const next = await service.loadSettings(client, pid);
        if (next && current.current === pid) setSettings(next);
      }),
    [withClient],
  );

  const readLists = useCallback(
    () =>
      withClient(async (client, pid) => {
        const [nextMembers, nextInvitations] = await Promise.all([service.loadMembers(client, pid), service.loadSentInvitations(client, pid)]);
        if (current.current !== pid) return;
        if (nextMembers) setMembers(nextMembers);
        if (nextInvitations) setInvitations(nextInvitations);
      }),
    [withClient],
  );

  useEffect(() => {
    if (!projectId) return;
    void readLists();
    void readSettings();
  }, [projectId, readLists, readSettings]);

  // A refused write is not reported: the re-read shows what is stored.
  const writeThenRead = useCallback(
    async (column: SettingColumn, value: boolean | ShareRole) => {
      await withClient((client, pid) => service.writeSetting(client, pid, column, value)).catch(() => undefined);
      await readSettings();
    },
    [withClient, readSettings],
  );

  const settingsRef = useRef(settings);
  settingsRef.current = settings;

  const toggle = useCallback(
    (column: "is_public" | "invite_token_enabled") =>
      writeThenRead(column, column === "is_public" ? !settingsRef.current.isPublic : !settingsRef.current.inviteEnabled),
    [writeThenRead],
  );

  const setRole = useCallback((column: "public_role" | "invite_token_role", role: ShareRole) => writeThenRead(column, role), [writeThenRead]);

  const invite = useCallback(
    async (email: string, role: ShareRole): Promise<InviteOutcome> => {
      if (!inviterId) return { ok: false };
      let outcome: InviteOutcome = { ok: false };
      try {
        const sent = await withClient((client, pid) => service.sendInvitation(client, pid, inviterId, email, role).then(() => true));
        outcome = { ok: sent === true };
      } catch (error) {
        outcome = { ok: false, error: error instanceof Error ? error.message : String(error) };
      }
      await readLists();
      return outcome;
    },
    [inviterId, withClient, readLists],
  );

  const revoke = useCallback(
    async (invitationId: string) => {
      await withClient((client) => service.revokeInvitation(client, invitationId)).catch(() => undefined);
      await readLists();
    },
    [withClient, readLists],
  );

  const removeMember = useCallback(
    async (memberId: string) => {
      await withClient((client) => service.removeMember(client, memberId)).catch(() => undefined);
      await readLists();
    },
    [withClient, readLists],
  );

  return { settings, members, invitations, toggle, setRole, invite, revoke, removeMember };
}
