"use client";

import { Users } from "lucide-react";
import { useEffect, useState } from "react";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { EmptyState, PageHeader, PageShell } from "@/web/workspace";
import { InviteForm, LinkSharingSection, MembersSection, ReceivedInvitationsSection, SentInvitationsSection } from "./sections";
import { memberPillText, shareOrigin } from "./sharing-model";
import { COLLABORATOR_TEXTS as T } from "./texts";
import { useCollaborators } from "./useCollaborators";

/**
 * The collaborators page: members, invitations, the invite link and public
 * access of the active project, and the invitations addressed to the
 * signed-in user. Only the owner changes anything here; everybody else sees
 * the same rows with the controls disabled. The backend refuses the rest.
 */
export function CollaboratorsPage() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const { activeProjectId, activeRole, profile, receivedInvitations, acceptInvitation, declineInvitation } = workspace;
  const isOwner = activeRole === "owner";
  const sharing = useCollaborators(activeProjectId, profile?.id ?? workspace.workspace?.user?.id ?? null);

  // The origin is known only in the browser; the pre-rendered page has none.
  const [origin, setOrigin] = useState("");
  useEffect(() => {
    setOrigin(shareOrigin(window.location.origin, isDesktopHost()));
  }, []);

  return (
    <PageShell
      padded={false}
      header={
        <PageHeader
          icon={<Users aria-hidden="true" />}
          title={t("collaborators.title")}
          meta={
            <span data-member-pill="" className="rounded-full bg-[var(--surface-container)] px-3 py-1 text-xs font-bold text-[var(--text-secondary)]">
              {memberPillText(sharing.members.length)}
            </span>
          }
        />
      }
    >
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 p-4 md:p-8">
        {receivedInvitations.length > 0 ? (
          <ReceivedInvitationsSection
            invitations={receivedInvitations}
            onAccept={(id) => void acceptInvitation(id)}
            onDecline={(id) => void declineInvitation(id)}
          />
        ) : null}
        {activeProjectId ? (
          <>
            {isOwner ? <InviteForm onInvite={sharing.invite} /> : null}
            <LinkSharingSection
              settings={sharing.settings}
              isOwner={isOwner}
              projectId={activeProjectId}
              origin={origin}
              onToggle={(column) => void sharing.toggle(column)}
              onRole={(column, role) => void sharing.setRole(column, role)}
            />
            <MembersSection
              isOwner={isOwner}
              ownName={profile?.name ?? null}
              ownerName={sharing.settings.ownerName}
              members={sharing.members}
              onRemove={(id) => void sharing.removeMember(id)}
            />
            {sharing.invitations.length > 0 ? (
              <SentInvitationsSection invitations={sharing.invitations} isOwner={isOwner} onRevoke={(id) => void sharing.revoke(id)} />
            ) : null}
          </>
        ) : (
          <EmptyState icon={<Users />} title={T.noProjectTitle} description={T.noProjectText} />
        )}
      </div>
    </PageShell>
  );
}
