// The wizard's last step: create the account and, when the backend signs it
// in at once, prepare its first workspace. Kept apart from the page so the
// order of the steps and the retry rule can be checked on their own.
import { errorMessage } from "../errors";
import { MIN_PASSWORD_LENGTH, signUpMetadata, type OnboardingAnswers } from "./model";

export interface SignUpClient {
  auth: {
    signUp(credentials: {
      email: string;
      password: string;
      options: { data: Record<string, unknown> };
    }): Promise<{ data: { session: unknown | null }; error: unknown }>;
  };
}

export interface SignUpDeps {
  getClient: () => Promise<SignUpClient | null>;
  /** Prepares the first workspace and answers the first project's id. */
  bootstrap: (options: { projectName?: string; chapterTitle: string }) => Promise<string>;
  store: (key: string, value: string) => void;
  navigate: (path: string) => void;
  log: (message: string, error: unknown) => void;
}

export interface SignUpInput {
  answers: OnboardingAnswers;
  language: string;
  chapterTitle: string;
}

export const ACTIVE_PROJECT_STORAGE_KEY = "tovik.activeProjectId";
export const PENDING_PROJECT_KEY = "tovik.pendingProjectName";

/**
 * One flow per wizard. Once the backend has created the account and signed
 * it in, a retry repeats only the workspace preparation: signing up the same
 * address again would fail with "already registered" and strand the user.
 * Answers the error text to show, or null when the flow navigated away.
 */
export function createSignUpFlow(deps: SignUpDeps) {
  let signedIn = false;

  async function prepare(input: SignUpInput): Promise<void> {
    const projectId = await deps.bootstrap({ projectName: input.answers.projectName || undefined, chapterTitle: input.chapterTitle });
    deps.store(ACTIVE_PROJECT_STORAGE_KEY, projectId);
    deps.navigate("/dashboard");
  }

  return {
    get signedIn() {
      return signedIn;
    },
    async run(input: SignUpInput): Promise<string | null> {
      try {
        if (signedIn) {
          await prepare(input);
          return null;
        }
        const client = await deps.getClient();
        if (!client) throw new Error("Supabase is not configured.");
        if (input.answers.password.length < MIN_PASSWORD_LENGTH) throw new Error("Password should be at least 6 characters.");
        const { data, error } = await client.auth.signUp({
          email: input.answers.email,
          password: input.answers.password,
          options: { data: signUpMetadata(input.answers, input.language) },
        });
        if (error) throw error;
        if (data.session) {
          signedIn = true;
          await prepare(input);
        } else {
          deps.store(PENDING_PROJECT_KEY, input.answers.projectName);
          deps.navigate("/login");
        }
        return null;
      } catch (failure) {
        deps.log("[Onboarding] Sign-up failed:", failure);
        return errorMessage(failure, "An error occurred during workspace generation.");
      }
    },
  };
}
