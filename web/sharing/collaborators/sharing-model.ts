// The sharing model of one project as this page shows it: the settings
// read from the project row (with the defaults an absent column stands
// for), members, sent invitations, the two links others can follow, and the
// pill that counts the people on a project.
import config from "@/context/tovik.config.json";

export type ShareRole = "viewer" | "editor";

/** Every role selector offers these two, the first preselected. */
export const SHARE_ROLES: readonly ShareRole[] = ["viewer", "editor"];

export interface SharingSettings {
  isPublic: boolean;
  publicRole: ShareRole;
  inviteToken: string;
  inviteEnabled: boolean;
  inviteRole: ShareRole;
  ownerId: string | null;
  ownerName: string | null;
}

export const DEFAULT_SETTINGS: SharingSettings = {
  isPublic: false,
  publicRole: "viewer",
  inviteToken: "",
  inviteEnabled: false,
  inviteRole: "viewer",
  ownerId: null,
  ownerName: null,
};

export interface Member {
  id: string;
  role: string;
  name: string | null;
  avatarUrl: string | null;
}

export interface SentInvitation {
  id: string;
  email: string;
  role: string;
}

/** The project columns that the switches and selectors write. */
export type SettingColumn = "is_public" | "public_role" | "invite_token_enabled" | "invite_token_role";

function shareRole(value: unknown): ShareRole {
  return value === "editor" ? "editor" : "viewer";
}

function text(value: unknown): string | null {
  return typeof value === "string" && value ? value : null;
}

/** A joined row may arrive as an object or, from some readers, a one-row list. */
function joined(value: unknown): Record<string, unknown> | null {
  const row = Array.isArray(value) ? value[0] : value;
  return row && typeof row === "object" ? (row as Record<string, unknown>) : null;
}

export function readSettings(row: Record<string, unknown>): SharingSettings {
  const owner = joined(row.profiles);
  return {
    isPublic: row.is_public === true,
    publicRole: shareRole(row.public_role),
    inviteToken: typeof row.invite_token === "string" ? row.invite_token : "",
    inviteEnabled: row.invite_token_enabled === true,
    inviteRole: shareRole(row.invite_token_role),
    ownerId: text(row.user_id),
    ownerName: text(owner?.name),
  };
}

export function readMember(row: Record<string, unknown>): Member {
  const profile = joined(row.profiles);
  return {
    id: String(row.id),
    role: typeof row.role === "string" ? row.role : "viewer",
    name: text(profile?.name),
    avatarUrl: text(profile?.avatar_url),
  };
}

export function readSentInvitation(row: Record<string, unknown>): SentInvitation {
  return { id: String(row.id), email: typeof row.email === "string" ? row.email : "", role: typeof row.role === "string" ? row.role : "viewer" };
}

/** "1 owner" with no members, else the head count (owner included) and " members". */
export function memberPillText(memberCount: number): string {
  return memberCount === 0 ? "1 owner" : `${memberCount + 1} members`;
}

/** "viewer" → "Viewer". */
export function capitalised(role: string): string {
  return role ? role[0].toUpperCase() + role.slice(1) : role;
}

/** The first letter of a name in capitals, else the fallback. */
export function initialOf(name: string | null | undefined, fallback: string): string {
  const trimmed = (name ?? "").trim();
  return trimmed ? trimmed[0].toUpperCase() : fallback;
}

/**
 * The origin the shared links are built on. Links are meant for other
 * people, so an origin only this machine can open will not do: inside the
 * desktop host the page comes from the host's own scheme, and a page served
 * from anything but http or https is no better. Those get the public site
 * the build was configured with; an ordinary web page keeps its own origin,
 * which is where its visitors already reach the site.
 */
export function shareOrigin(pageOrigin: string | null | undefined, insideHost: boolean, configured: string = config.website): string {
  const fallback = configured.replace(/\/+$/, "");
  if (insideHost || !pageOrigin) return fallback;
  try {
    const url = new URL(pageOrigin);
    if (url.protocol !== "http:" && url.protocol !== "https:") return fallback;
    return url.origin;
  } catch {
    return fallback;
  }
}

export function inviteLink(origin: string, token: string): string {
  return `${origin}/invite?token=${token}`;
}

export function publicLink(origin: string, projectId: string): string {
  return `${origin}/public-project?pid=${projectId}`;
}
