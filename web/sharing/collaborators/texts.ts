// The collaborators page's own English texts, shown as they are in every
// interface language; the keyed texts of the page live in the translation
// table under "collaborators".
export const COLLABORATOR_TEXTS = {
  pendingInvitations: "Pending invitations",
  unknownProject: "Unknown project",
  someone: "Someone",
  invitedBy: "Invited by ",
  as: " as ",
  accept: "Accept",
  decline: "Decline",
  pendingInvites: "Pending invites",
  invitedAs: "Invited as ",
  revoke: "Revoke",
  owner: "Owner",
  youOwner: "You (Owner)",
  you: "You",
  projectOwner: "Project Owner",
  member: "Member",
  removeMember: "Remove member",
  noProjectTitle: "Select a project to manage collaborators",
  noProjectText: "Pick a project from the sidebar to invite people, share links, or manage permissions.",
} as const;
