"use client";

import { CircleAlert } from "lucide-react";
import { useSearchParams } from "next/navigation";
import { Suspense } from "react";
import { DashboardWorkspaceProvider } from "@/web/foundation/workspace";
import { FullScreenSpinner } from "./FullScreenSpinner";
import { PublicWorkspace } from "./PublicWorkspace";
import { PUBLIC_TEXTS, publicProjectId } from "./public-view";

/**
 * A project whose owner switched public access on, for anyone with the
 * link, signed in or not. It has its own workspace provider, mounted for
 * the public project, so the visitor's own workspace (and their stored
 * active project) stays as it was.
 */
export function PublicProjectPage() {
  return (
    <Suspense fallback={<FullScreenSpinner />}>
      <PublicProjectRoute />
    </Suspense>
  );
}

function PublicProjectRoute() {
  const params = useSearchParams();
  const projectId = publicProjectId(params);
  if (!projectId) return <InvalidProjectCard />;
  return (
    // A new id is a new provider: one public load per project and page.
    <DashboardWorkspaceProvider key={projectId} publicProjectId={projectId}>
      <PublicWorkspace module={params.get("module")} />
    </DashboardWorkspaceProvider>
  );
}

function InvalidProjectCard() {
  return (
    <div className="flex min-h-[100dvh] items-center justify-center bg-[var(--background-app)] p-6">
      <div data-invalid-project="" className="flex max-w-md flex-col items-center gap-3 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-10 text-center shadow-xl">
        <CircleAlert className="h-10 w-10 text-red-500" aria-hidden="true" />
        <h1 className="text-xl font-black text-[var(--text-primary)]">{PUBLIC_TEXTS.invalidTitle}</h1>
        <p className="text-sm text-[var(--text-secondary)]">{PUBLIC_TEXTS.invalidText}</p>
      </div>
    </div>
  );
}
