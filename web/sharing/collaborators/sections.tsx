"use client";

import { Link2, LoaderCircle, Mail, UserMinus, Users } from "lucide-react";
import { useState, type FormEvent } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import type { ReceivedInvitation } from "@/web/foundation/workspace";
import { PageButton, PageIconButton, PageSection } from "@/web/workspace";
import { Initial, LinkField, RoleSelect, Switch } from "./controls";
import {
  capitalised,
  initialOf,
  inviteLink,
  publicLink,
  type Member,
  type SentInvitation,
  type SharingSettings,
  type ShareRole,
} from "./sharing-model";
import { COLLABORATOR_TEXTS as T } from "./texts";
import type { InviteOutcome } from "./useCollaborators";

function Row({ children }: { children: React.ReactNode }) {
  return <li className="flex items-center gap-3 border-b border-[var(--border-ui)] py-3 last:border-b-0">{children}</li>;
}

export function ReceivedInvitationsSection({
  invitations,
  onAccept,
  onDecline,
}: {
  invitations: ReceivedInvitation[];
  onAccept: (id: string) => void;
  onDecline: (id: string) => void;
}) {
  return (
    <PageSection title={T.pendingInvitations} icon={<Mail />}>
      <ul data-received-invitations="">
        {invitations.map((invitation) => (
          <Row key={invitation.id}>
            <div className="min-w-0 flex-1">
              <p className="truncate font-bold text-[var(--text-primary)]">{invitation.project?.title || T.unknownProject}</p>
              <p className="text-sm text-[var(--text-secondary)]">
                {T.invitedBy + (invitation.inviter?.name || T.someone) + T.as + capitalised(String(invitation.role ?? ""))}
              </p>
            </div>
            <PageButton size="sm" variant="primary" onClick={() => onAccept(invitation.id)}>
              {T.accept}
            </PageButton>
            <PageButton size="sm" variant="outline" onClick={() => onDecline(invitation.id)}>
              {T.decline}
            </PageButton>
          </Row>
        ))}
      </ul>
    </PageSection>
  );
}

/**
 * The owner's invite form. A refused invitation keeps the typed address in
 * the field and says why, so nothing typed is lost; a stored one empties it.
 */
export function InviteForm({ onInvite }: { onInvite: (email: string, role: ShareRole) => Promise<InviteOutcome> }) {
  const { t } = useLanguage();
  const [email, setEmail] = useState("");
  const [role, setRole] = useState<ShareRole>("viewer");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const blank = email.trim() === "";

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (blank || busy) return;
    setBusy(true);
    setError(null);
    const outcome = await onInvite(email, role);
    setBusy(false);
    if (outcome.ok) setEmail("");
    else if (outcome.error) setError(outcome.error);
  };

  return (
    <PageSection title={t("collaborators.inviteTitle")} icon={<Mail />}>
      <form noValidate onSubmit={submit} className="flex flex-col gap-3 sm:flex-row sm:items-center">
        <input
          type="email"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
          placeholder={t("collaborators.emailPlaceholder")}
          aria-label={t("collaborators.emailPlaceholder")}
          aria-invalid={error ? true : undefined}
          className="h-10 min-w-0 flex-1 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 text-sm text-[var(--text-primary)]"
        />
        <RoleSelect value={role} disabled={busy} label={t("collaborators.inviteTitle")} onChange={setRole} />
        <PageButton type="submit" variant="primary" disabled={busy || blank} icon={busy ? <LoaderCircle className="animate-spin" /> : undefined}>
          {t("collaborators.inviteBtn")}
        </PageButton>
      </form>
      {error ? (
        <p role="alert" className="mt-3 text-sm font-semibold text-red-600 dark:text-red-400">
          {error}
        </p>
      ) : null}
    </PageSection>
  );
}

function ShareRow({
  title,
  description,
  on,
  role,
  canChange,
  link,
  onToggle,
  onRole,
}: {
  title: string;
  description: string;
  on: boolean;
  role: ShareRole;
  canChange: boolean;
  link: string;
  onToggle: () => void;
  onRole: (role: ShareRole) => void;
}) {
  return (
    <div data-share-row={title}>
      <div className="flex items-center gap-3">
        <div className="min-w-0 flex-1">
          <p className="font-bold text-[var(--text-primary)]">{title}</p>
          <p className="text-sm text-[var(--text-secondary)]">{description}</p>
        </div>
        <RoleSelect value={role} disabled={!canChange || !on} label={title} onChange={onRole} />
        <Switch on={on} disabled={!canChange} label={title} onToggle={onToggle} />
      </div>
      {on ? <LinkField value={link} label={title} /> : null}
    </div>
  );
}

export function LinkSharingSection({
  settings,
  isOwner,
  projectId,
  origin,
  onToggle,
  onRole,
}: {
  settings: SharingSettings;
  isOwner: boolean;
  projectId: string;
  origin: string;
  onToggle: (column: "is_public" | "invite_token_enabled") => void;
  onRole: (column: "public_role" | "invite_token_role", role: ShareRole) => void;
}) {
  const { t } = useLanguage();
  return (
    <PageSection title={t("collaborators.linkSharing")} icon={<Link2 />}>
      <ShareRow
        title={t("collaborators.inviteLink")}
        description={t("collaborators.inviteLinkDesc")}
        on={settings.inviteEnabled}
        role={settings.inviteRole}
        canChange={isOwner}
        link={inviteLink(origin, settings.inviteToken)}
        onToggle={() => onToggle("invite_token_enabled")}
        onRole={(role) => onRole("invite_token_role", role)}
      />
      <hr className="my-5 border-[var(--border-ui)]" />
      <ShareRow
        title={t("collaborators.publicAccess")}
        description={t("collaborators.publicAccessDesc")}
        on={settings.isPublic}
        role={settings.publicRole}
        canChange={isOwner}
        link={publicLink(origin, projectId)}
        onToggle={() => onToggle("is_public")}
        onRole={(role) => onRole("public_role", role)}
      />
    </PageSection>
  );
}

export function MembersSection({
  isOwner,
  ownName,
  ownerName,
  members,
  onRemove,
}: {
  isOwner: boolean;
  /** The signed-in user's profile name (shown when they own the project). */
  ownName: string | null;
  /** The owner's name from the project's settings (shown to everybody else). */
  ownerName: string | null;
  members: Member[];
  onRemove: (memberId: string) => void;
}) {
  const { t } = useLanguage();
  const shownOwner = isOwner ? ownName || T.you : ownerName || T.projectOwner;
  return (
    <PageSection title={t("collaborators.members")} icon={<Users />}>
      <ul data-members="">
        <Row>
          <Initial letter={initialOf(isOwner ? ownName : ownerName, "O")} />
          <div className="min-w-0 flex-1">
            <p className="truncate font-bold text-[var(--text-primary)]">{shownOwner}</p>
            <p className="text-sm text-[var(--text-secondary)]">{isOwner ? T.youOwner : T.owner}</p>
          </div>
          <span className="rounded-full bg-[var(--primary)]/10 px-3 py-1 text-xs font-black uppercase text-[var(--primary)]">{T.owner}</span>
        </Row>
        {members.map((member) => (
          <Row key={member.id}>
            <Initial letter={initialOf(member.name, "U")} />
            <div className="min-w-0 flex-1">
              <p className="truncate font-bold text-[var(--text-primary)]">{member.name || T.member}</p>
              <p className="text-sm text-[var(--text-secondary)]">{member.role}</p>
            </div>
            {isOwner ? <PageIconButton icon={<UserMinus />} tooltip={T.removeMember} variant="danger" onClick={() => onRemove(member.id)} /> : null}
          </Row>
        ))}
      </ul>
    </PageSection>
  );
}

export function SentInvitationsSection({
  invitations,
  isOwner,
  onRevoke,
}: {
  invitations: SentInvitation[];
  isOwner: boolean;
  onRevoke: (id: string) => void;
}) {
  return (
    <PageSection title={T.pendingInvites} icon={<Mail />}>
      <ul data-sent-invitations="">
        {invitations.map((invitation) => (
          <Row key={invitation.id}>
            <div className="min-w-0 flex-1">
              <p className="truncate font-bold text-[var(--text-primary)]">{invitation.email}</p>
              <p className="text-sm text-[var(--text-secondary)]">{T.invitedAs + invitation.role}</p>
            </div>
            {isOwner ? (
              <PageButton size="sm" variant="danger" onClick={() => onRevoke(invitation.id)}>
                {T.revoke}
              </PageButton>
            ) : null}
          </Row>
        ))}
      </ul>
    </PageSection>
  );
}
