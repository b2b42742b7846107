import type { WorkspaceEnvironment } from "./environment";

export function createInvitationOperations(env: WorkspaceEnvironment) {
  return {
    /** Joins the project; the newest listed project becomes active, not necessarily the one joined. */
    async acceptInvitation(invitationId: string): Promise<void> {
      const client = env.client();
      if (!client) return;
      await env.track(async () => {
        const { error } = await client.rpc("accept_invitation", { invitation_id: invitationId });
        if (error) return;
        env.setInvitations((list) => list.filter((invitation) => invitation.id !== invitationId));
        await env.reload(null, { silent: false });
      });
    },

    async declineInvitation(invitationId: string): Promise<void> {
      const client = env.client();
      if (!client) return;
      await env.track(async () => {
        const { error } = await client.from("project_invitations").update({ status: "declined" }).eq("id", invitationId);
        if (error) return;
        env.setInvitations((list) => list.filter((invitation) => invitation.id !== invitationId));
      });
    },
  };
}
