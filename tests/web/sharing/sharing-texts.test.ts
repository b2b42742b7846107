// The sharing screens' texts, word for word: the keyed English texts of the
// collaborators namespace and the fixed texts the screens show in every
// language.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";
import { PUBLIC_PROJECT_NOT_FOUND } from "../../../web/foundation/workspace/loader";
import { COLLABORATOR_TEXTS } from "../../../web/sharing/collaborators/texts";
import { INVITE_TEXTS } from "../../../web/sharing/invite/invite-flow";
import { PUBLIC_TEXTS } from "../../../web/sharing/public-project/public-view";

const KEYED: Record<string, string> = {
  "collaborators.title": "Collaborators",
  "collaborators.inviteTitle": "Invite People",
  "collaborators.emailPlaceholder": "Email address",
  "collaborators.inviteBtn": "Invite",
  "collaborators.linkSharing": "Link Sharing",
  "collaborators.inviteLink": "Invite Link",
  "collaborators.inviteLinkDesc": "Anyone with this link can join the project",
  "collaborators.publicAccess": "Public Access",
  "collaborators.publicAccessDesc": "Make this project accessible to anyone on the internet",
  "collaborators.members": "Project Members",
  "collaborators.loginToJoin": "Log in to Join",
  "collaborators.role.viewer": "Viewer",
  "collaborators.role.editor": "Editor",
};

const FIXED: [string, Record<string, string>, Record<string, string>][] = [
  [
    "collaborators page",
    COLLABORATOR_TEXTS,
    {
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
      noProjectTitle: "Select a project to manage collaborators",
      noProjectText: "Pick a project from the sidebar to invite people, share links, or manage permissions.",
    },
  ],
  [
    "invite page",
    INVITE_TEXTS,
    {
      loadingTitle: "Joining Project Workspace",
      loadingText: "Syncing credentials and configuring collaboration access...",
      authTitle: "Authentication Required",
      authText: "To accept this collaboration invitation and link your account, please log in or register.",
      authButton: "Log In to Join",
      successTitle: "Successfully Joined!",
      successText: "Redirecting to your project dashboard...",
      errorTitle: "Invalid or Expired Link",
      errorText: "This invitation link may have been disabled, expired, or revoked by the project owner.",
      errorButton: "Return to Dashboard",
    },
  ],
  [
    "public project page",
    { ...PUBLIC_TEXTS, notFound: PUBLIC_PROJECT_NOT_FOUND },
    {
      invalidTitle: "Invalid Project ID",
      invalidText: "The link you followed does not contain a valid project ID. Please check the URL and try again.",
      loading: "Loading workspace...",
      notFound: "Public project not found.",
    },
  ],
];

describe("sharing texts", () => {
  it("keep the collaborators namespace's English texts", () => {
    for (const [key, text] of Object.entries(KEYED)) assert.equal(TRANSLATIONS.en[key], text, key);
  });

  for (const [screen, actual, expected] of FIXED) {
    it(`keep the ${screen}'s fixed texts`, () => {
      for (const [name, text] of Object.entries(expected)) assert.equal(actual[name], text, `${screen}: ${name}`);
    });
  }
});
