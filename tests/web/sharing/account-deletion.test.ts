import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  CONFIGURATION_ERROR,
  deleteAccount,
  DELETION_FAILED,
  type DeletionDeps,
  NO_CONNECTION,
  phraseMatches,
  SESSION_EXPIRED,
} from "../../../web/sharing/account/deletion";

describe("confirmation phrase", () => {
  it("matches without regard to case, never with extra blanks", () => {
    const cases: [string, boolean][] = [
      ["delete my account", true],
      ["Delete My Account", true],
      ["DELETE MY ACCOUNT", true],
      ["delete my account ", false],
      [" delete my account", false],
      ["delete  my account", false],
      ["delete my", false],
      ["", false],
    ];
    for (const [typed, ok] of cases) assert.equal(phraseMatches(typed), ok, JSON.stringify(typed));
  });
});

interface Run {
  deps: DeletionDeps;
  requests: { url: string; init: RequestInit }[];
  steps: string[];
}

function setUp(answer: () => Response, options: { token?: string | null; origin?: string; signOutFails?: boolean; noClient?: boolean } = {}): Run {
  const requests: Run["requests"] = [];
  const steps: string[] = [];
  const deps: DeletionDeps = {
    client: options.noClient
      ? null
      : {
          getAccessToken: async () => (options.token === undefined ? "token-1" : options.token),
          signOutLocally: async () => {
            steps.push("sign out");
            if (options.signOutFails) throw new Error("Auth session missing!");
          },
        },
    backendOrigin: options.origin ?? "http://backend.test",
    fetch: (async (url: string, init: RequestInit) => {
      requests.push({ url, init });
      return answer();
    }) as typeof fetch,
    forgetLocally: async () => {
      steps.push("forget");
    },
  };
  return { deps, requests, steps };
}

const json = (status: number, body: unknown) => () => new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });

describe("account deletion", () => {
  it("posts with the session's token and no body, then signs out and forgets the device", async () => {
    const run = setUp(json(200, { success: true, error: null }));
    assert.deepEqual(await deleteAccount(run.deps), { ok: true });
    assert.equal(run.requests.length, 1);
    const [{ url, init }] = run.requests;
    assert.equal(url, "http://backend.test/functions/v1/delete-account");
    assert.equal(init.method, "POST");
    assert.deepEqual(init.headers, { "Content-Type": "application/json", Authorization: "Bearer token-1" });
    assert.equal(init.body, undefined);
    assert.deepEqual(run.steps, ["sign out", "forget"]);
  });

  it("still ends as deleted when signing out fails after the backend's success", async () => {
    const run = setUp(json(200, { success: true }), { signOutFails: true });
    const logged = console.error;
    console.error = () => {};
    try {
      assert.deepEqual(await deleteAccount(run.deps), { ok: true });
    } finally {
      console.error = logged;
    }
    assert.deepEqual(run.steps, ["sign out", "forget"]);
  });

  it("fails with the answer's error, else the fixed text, and keeps the session", async () => {
    const cases: [name: string, answer: () => Response, error: string | RegExp][] = [
      ["success false with an error", json(200, { success: false, error: "x" }), "x"],
      ["HTTP 500 without an error", json(500, {}), DELETION_FAILED],
      ["HTTP 500 with an error", json(500, { success: false, error: "Database unavailable" }), "Database unavailable"],
      ["success missing", json(200, {}), DELETION_FAILED],
      ["success not the boolean true", json(200, { success: "true" }), DELETION_FAILED],
      ["an answer that is not JSON", () => new Response("<html>Bad gateway</html>", { status: 502 }), /JSON/],
    ];
    for (const [name, answer, error] of cases) {
      const run = setUp(answer);
      const outcome = await deleteAccount(run.deps);
      assert.equal(outcome.ok, false, name);
      if (!outcome.ok) {
        if (typeof error === "string") assert.equal(outcome.error, error, name);
        else assert.match(outcome.error, error, name);
      }
      assert.deepEqual(run.steps, [], `${name}: still signed in`);
    }
  });

  it("refuses before sending without a client, a session or an origin", async () => {
    const cases: [name: string, options: Parameters<typeof setUp>[1], error: string][] = [
      ["no client", { noClient: true }, NO_CONNECTION],
      ["no session", { token: null }, SESSION_EXPIRED],
      ["empty origin", { origin: "" }, CONFIGURATION_ERROR],
    ];
    for (const [name, options, error] of cases) {
      const run = setUp(json(200, { success: true }), options);
      assert.deepEqual(await deleteAccount(run.deps), { ok: false, error }, name);
      assert.equal(run.requests.length, 0, name);
    }
  });
});
