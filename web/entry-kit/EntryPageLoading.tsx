"use client";

import { LoadingState, PageShell } from "@/web/workspace";

/** The whole page of an entry list while the workspace loads its first rows. */
export function EntryPageLoading() {
  return (
    <PageShell padded={false}>
      <LoadingState title="Loading workspace" description="Syncing your project, chapters, and world data from Supabase." />
    </PageShell>
  );
}
