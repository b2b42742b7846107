import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { INITIAL_ANSWERS, type OnboardingAnswers } from "../../../web/sharing/onboarding/model";
import { createSignUpFlow, type SignUpClient } from "../../../web/sharing/onboarding/sign-up-flow";

const answers: OnboardingAnswers = { ...INITIAL_ANSWERS, name: "Ana", email: "ana@example.com", password: "secret1", acceptTerms: true, projectName: "Night Train" };
const input = { answers, language: "en", chapterTitle: "Chapter 1" };

function harness(options: { client?: SignUpClient | null; session?: boolean; signUpError?: unknown; bootstrapFailures?: number } = {}) {
  const calls = { signUp: 0, bootstrap: [] as unknown[], stored: [] as [string, string][], navigated: [] as string[] };
  let failures = options.bootstrapFailures ?? 0;
  const client: SignUpClient = {
    auth: {
      async signUp() {
        calls.signUp += 1;
        if (options.signUpError) return { data: { session: null }, error: options.signUpError };
        return { data: { session: options.session === false ? null : { access_token: "t" } }, error: null };
      },
    },
  };
  const flow = createSignUpFlow({
    getClient: async () => (options.client === undefined ? client : options.client),
    bootstrap: async (opts) => {
      calls.bootstrap.push(opts);
      if (failures > 0) {
        failures -= 1;
        throw new Error("bootstrap failed");
      }
      return "project-1";
    },
    store: (key, value) => calls.stored.push([key, value]),
    navigate: (path) => calls.navigated.push(path),
    log: () => {},
  });
  return { flow, calls };
}

describe("sign-up flow", () => {
  it("with a session prepares the named project, stores its id and opens the dashboard", async () => {
    const { flow, calls } = harness();
    assert.equal(await flow.run(input), null);
    assert.deepEqual(calls.bootstrap, [{ projectName: "Night Train", chapterTitle: "Chapter 1" }]);
    assert.deepEqual(calls.stored, [["tovik.activeProjectId", "project-1"]]);
    assert.deepEqual(calls.navigated, ["/dashboard"]);
  });

  it("without a session keeps the project name and goes to sign-in", async () => {
    const { flow, calls } = harness({ session: false });
    assert.equal(await flow.run(input), null);
    assert.deepEqual(calls.stored, [["tovik.pendingProjectName", "Night Train"]]);
    assert.deepEqual(calls.navigated, ["/login"]);
    assert.equal(calls.bootstrap.length, 0);
  });

  it("Try Again after a failed preparation repeats the preparation, not the sign-up", async () => {
    const { flow, calls } = harness({ bootstrapFailures: 1 });
    assert.equal(await flow.run(input), "bootstrap failed");
    assert.deepEqual(calls.navigated, []);
    assert.equal(await flow.run(input), null);
    assert.equal(calls.signUp, 1);
    assert.equal(calls.bootstrap.length, 2);
    assert.deepEqual(calls.navigated, ["/dashboard"]);
  });

  const failures: [name: string, options: Parameters<typeof harness>[0], answers: OnboardingAnswers, expected: string][] = [
    ["no backend client", { client: null }, answers, "Supabase is not configured."],
    ["a short password", {}, { ...answers, password: "12345" }, "Password should be at least 6 characters."],
    ["the backend's refusal", { signUpError: { message: "User already registered" } }, answers, "User already registered"],
    ["a refusal without a message", { signUpError: { code: 500 } }, answers, "An error occurred during workspace generation."],
  ];
  for (const [name, options, given, expected] of failures) {
    it(`shows ${name} and stays`, async () => {
      const { flow, calls } = harness(options);
      assert.equal(await flow.run({ ...input, answers: given }), expected);
      assert.deepEqual(calls.navigated, []);
      assert.equal(flow.signedIn, false);
    });
  }

  it("an empty project name is left to the account's metadata", async () => {
    const { flow, calls } = harness();
    await flow.run({ ...input, answers: { ...answers, projectName: "" } });
    assert.deepEqual(calls.bootstrap, [{ projectName: undefined, chapterTitle: "Chapter 1" }]);
  });
});
