// A page for the media picker's end-to-end tests: the dialog inside the real
// language and workspace providers, opened and closed by the test, with
// every path it hands out recorded on `window.__media`. Bundled by the test
// itself, so no test-only route ships with the site.
import { useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import { MediaPickerDialog } from "@/web/manuscript/media/MediaPickerDialog";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { LanguageProvider } from "@/web/foundation/language/LanguageProvider";
import { DashboardWorkspaceProvider, useDashboardWorkspace, type DashboardWorkspaceValue } from "@/web/foundation/workspace";

interface MediaApi {
  value: DashboardWorkspaceValue | null;
  selections: string[];
  closes: number;
  open(initialImagePath?: string | null): void;
  signIn(email: string, password: string): Promise<string | null>;
  setOpen?: (open: boolean, initialImagePath: string | null) => void;
}

const api: MediaApi = {
  value: null,
  selections: [],
  closes: 0,
  open(initialImagePath = null) {
    api.setOpen?.(true, initialImagePath);
  },
  async signIn(email, password) {
    const client = await getSupabase();
    const { error } = await client!.auth.signInWithPassword({ email, password });
    return error ? error.message : null;
  },
};
(window as unknown as { __media: MediaApi }).__media = api;

function Harness() {
  const value = useDashboardWorkspace();
  const [state, setState] = useState<{ open: boolean; initialImagePath: string | null }>({ open: false, initialImagePath: null });
  useEffect(() => {
    api.value = value;
  });
  useEffect(() => {
    api.setOpen = (open, initialImagePath) => setState({ open, initialImagePath });
  }, []);
  return (
    <div data-harness-open={state.open ? "yes" : "no"}>
      <MediaPickerDialog
        isOpen={state.open}
        initialImagePath={state.initialImagePath}
        onSelect={(path) => api.selections.push(path)}
        onClose={() => {
          api.closes += 1;
          setState((current) => ({ ...current, open: false }));
        }}
      />
    </div>
  );
}

const params = new URLSearchParams(window.location.search);
const ready = api.signIn(params.get("email") ?? "", params.get("password") ?? "");
void ready.then(() =>
  createRoot(document.getElementById("root")!).render(
    <LanguageProvider>
      <DashboardWorkspaceProvider>
        <Harness />
      </DashboardWorkspaceProvider>
    </LanguageProvider>,
  ),
);
