import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  DEFAULT_SETTINGS,
  capitalised,
  initialOf,
  inviteLink,
  memberPillText,
  publicLink,
  readMember,
  readSettings,
  shareOrigin,
} from "../../../web/sharing/collaborators/sharing-model";

describe("sharing settings read from the project row", () => {
  it("take the defaults for absent columns and keep what is stored", () => {
    assert.deepEqual(readSettings({}), DEFAULT_SETTINGS);
    assert.deepEqual(
      readSettings({
        is_public: true,
        public_role: "editor",
        invite_token: "tok_1",
        invite_token_enabled: true,
        invite_token_role: "editor",
        user_id: "u1",
        profiles: { name: "Ana", avatar_url: null },
      }),
      { isPublic: true, publicRole: "editor", inviteToken: "tok_1", inviteEnabled: true, inviteRole: "editor", ownerId: "u1", ownerName: "Ana" },
    );
    // Roles other than the two that sharing grants read as the default, so a
    // selector never shows a value it does not offer.
    const odd = readSettings({ public_role: "owner", invite_token_role: "", is_public: "yes", profiles: [{ name: "" }] });
    assert.equal(odd.publicRole, "viewer");
    assert.equal(odd.inviteRole, "viewer");
    assert.equal(odd.isPublic, false);
    assert.equal(odd.ownerName, null);
    assert.deepEqual(readMember({ id: "m1", role: "editor", profiles: { name: "Bo", avatar_url: "a.png" } }), {
      id: "m1",
      role: "editor",
      name: "Bo",
      avatarUrl: "a.png",
    });
  });
});

describe("the member pill and the row labels", () => {
  it("count the owner with the members", () => {
    const cases: [number, string][] = [
      [0, "1 owner"],
      [1, "2 members"],
      [2, "3 members"],
    ];
    for (const [members, text] of cases) assert.equal(memberPillText(members), text);
    assert.equal(capitalised("viewer"), "Viewer");
    assert.equal(initialOf(" ana", "O"), "A");
    assert.equal(initialOf("", "U"), "U");
    assert.equal(initialOf(null, "O"), "O");
  });
});

describe("the origin of shared links", () => {
  it("is the configured public site wherever the page's own origin cannot be opened by others", () => {
    const site = "https://site.example/";
    const cases: [string, string | null, boolean, string][] = [
      ["a web page keeps its origin", "https://app.example", false, "https://app.example"],
      ["a local web page too", "http://127.0.0.1:3000", false, "http://127.0.0.1:3000"],
      ["inside the host", "tovik://localhost", true, "https://site.example"],
      ["the host, even on an http origin", "http://localhost", true, "https://site.example"],
      ["a custom scheme outside the host", "tovik://localhost", false, "https://site.example"],
      ["no origin at all", null, false, "https://site.example"],
      ["an origin that does not parse", "not a url", false, "https://site.example"],
    ];
    for (const [what, origin, host, expected] of cases) assert.equal(shareOrigin(origin, host, site), expected, what);
  });

  it("builds both links on it", () => {
    assert.equal(inviteLink("https://site.example", "tok_1"), "https://site.example/invite?token=tok_1");
    assert.equal(publicLink("https://site.example", "p1"), "https://site.example/public-project?pid=p1");
    assert.match(shareOrigin("tovik://localhost", true), /^https:\/\/[^/]+$/, "the built-in site is an https origin without a path");
  });
});
