// A page for the end-to-end tests: the workspace provider as the dashboard
// mounts it, with the latest context value and a few actions published on
// `window.__workspace` for the test to drive. Bundled by the test itself, so
// no test-only route ships with the site.
import { useEffect } from "react";
import { createRoot } from "react-dom/client";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { resolveStorageImages } from "@/web/foundation/data";
import { LanguageProvider } from "@/web/foundation/language/LanguageProvider";
import { DashboardWorkspaceProvider, useDashboardWorkspace, type DashboardWorkspaceValue } from "@/web/foundation/workspace";

interface TestApi {
  value: DashboardWorkspaceValue | null;
  renders: number;
  signIn(email: string, password: string): Promise<string | null>;
  signOut(): Promise<void>;
  resolveStorageImages(html: string): Promise<string>;
}

const api: TestApi = {
  value: null,
  renders: 0,
  async signIn(email, password) {
    const client = await getSupabase();
    const { error } = await client!.auth.signInWithPassword({ email, password });
    return error ? error.message : null;
  },
  async signOut() {
    const client = await getSupabase();
    await client!.auth.signOut();
  },
  resolveStorageImages,
};
(window as unknown as { __workspace: TestApi }).__workspace = api;

function Probe() {
  const value = useDashboardWorkspace();
  useEffect(() => {
    api.value = value;
    api.renders += 1;
  });
  return <pre id="state">{JSON.stringify({ loading: value.loading, error: value.error, chapters: value.chapters.length })}</pre>;
}

// `?email=…&password=…` signs in before the provider mounts, as when the
// dashboard opens with a session kept from an earlier visit.
const params = new URLSearchParams(window.location.search);
const email = params.get("email");
const ready = email ? api.signIn(email, params.get("password") ?? "") : Promise.resolve(null);
void ready.then(() =>
  createRoot(document.getElementById("root")!).render(
    <LanguageProvider>
      <DashboardWorkspaceProvider publicProjectId={params.get("pid")}>
        <Probe />
      </DashboardWorkspaceProvider>
    </LanguageProvider>,
  ),
);
