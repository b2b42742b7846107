import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { createClient } from "@supabase/supabase-js";
import {
  CONFIGURATION_ERROR,
  deleteAccount,
  DELETION_FAILED,
  type DeletionDeps,
  NO_CONNECTION,
  phraseMatches,
  SESSION_EXPIRED,
} from "../../../web/sharing/account/deletion";
import { deletionClient } from "../../../web/sharing/account/device-session";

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
          dropSession: async () => {
            steps.push("drop");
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
    assert.deepEqual(run.steps, ["sign out", "forget", "drop"]);
  });

  it("leaves the real client signed out, in memory too, when the server refuses the sign-out", async () => {
    const stored = new Map<string, string>();
    const storage = { getItem: (key: string) => stored.get(key) ?? null, setItem: (key: string, value: string) => void stored.set(key, value), removeItem: (key: string) => void stored.delete(key) };
    const user = { id: "u1", aud: "authenticated", role: "authenticated", email: "a@b.test", app_metadata: {}, user_metadata: {}, created_at: "2026-01-01T00:00:00Z" };
    const base64url = (value: unknown) => Buffer.from(JSON.stringify(value)).toString("base64url");
    const accessToken = `${base64url({ alg: "HS256", typ: "JWT" })}.${base64url({ sub: "u1", exp: Math.floor(Date.now() / 1000) + 3600, role: "authenticated" })}.c2ln`;
    const fakeFetch = (async (input: RequestInfo | URL) => {
      const url = String(input);
      if (url.includes("/auth/v1/user")) return new Response(JSON.stringify(user), { status: 200, headers: { "Content-Type": "application/json" } });
      if (url.includes("/auth/v1/logout")) return new Response(JSON.stringify({ message: "unavailable" }), { status: 503, headers: { "Content-Type": "application/json" } });
      return json(200, { success: true })();
    }) as typeof fetch;
    const client = createClient("http://backend.test", "key", { auth: { storage, persistSession: true, autoRefreshToken: false, detectSessionInUrl: false }, global: { fetch: fakeFetch }, realtime: { transport: class {} as never } });
    const signed = await client.auth.setSession({ access_token: accessToken, refresh_token: "r1" });
    assert.equal(signed.error, null);
    const events: string[] = [];
    client.auth.onAuthStateChange((event) => void events.push(event));
    const logged = console.error;
    console.error = () => {};
    try {
      const outcome = await deleteAccount({ client: deletionClient(client), backendOrigin: "http://backend.test", fetch: fakeFetch, forgetLocally: async () => stored.clear() });
      assert.deepEqual(outcome, { ok: true });
    } finally {
      console.error = logged;
    }
    assert.equal((await client.auth.getSession()).data.session, null);
    assert.ok(events.includes("SIGNED_OUT"), "listeners are told");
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
