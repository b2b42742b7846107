import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { resolveInvite, signInForInvite, type InviteFlowDeps } from "../../../web/sharing/invite/invite-flow";

/** A stand-in backend that records what was asked of it. */
function backend(opts: { client?: boolean; session?: boolean; answer?: { data: unknown; error: unknown }; throws?: boolean }) {
  const calls: string[] = [];
  const deps: InviteFlowDeps = {
    async client() {
      calls.push("client");
      if (opts.throws) throw new Error("network down");
      if (opts.client === false) return null;
      return {
        async hasSession() {
          calls.push("session");
          return opts.session ?? true;
        },
        async acceptInviteLink(token) {
          calls.push(`accept:${token}`);
          return opts.answer ?? { data: true, error: null };
        },
      };
    },
  };
  return { deps, calls };
}

describe("the invite page's decision", () => {
  it("ends in the view each situation calls for", async () => {
    const cases: [string, string | null, Parameters<typeof backend>[0], string, string[]][] = [
      ["no token: error before anything is asked", null, {}, "error", []],
      ["empty token", "", {}, "error", []],
      ["no backend client", "t1", { client: false }, "error", ["client"]],
      ["signed out", "t1", { session: false }, "auth", ["client", "session"]],
      ["joined", "t1", {}, "success", ["client", "session", "accept:t1"]],
      ["refused (disabled or unknown link)", "t1", { answer: { data: null, error: { message: "Invalid or disabled invite link" } } }, "error", ["client", "session", "accept:t1"]],
      ["no error but a falsy answer", "t1", { answer: { data: false, error: null } }, "error", ["client", "session", "accept:t1"]],
      ["a network failure", "t1", { throws: true }, "error", ["client"]],
    ];
    for (const [what, token, opts, view, calls] of cases) {
      const b = backend(opts);
      assert.equal(await resolveInvite(token, b.deps), view, what);
      assert.deepEqual(b.calls, calls, what);
    }
  });

  it("sends a signed-out visitor to sign in and back to the same link", () => {
    assert.equal(signInForInvite("abc_DEF-1"), "/login?redirect=/invite?token=abc_DEF-1");
  });
});
