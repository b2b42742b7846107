"use client";

import { AlertTriangle, CheckCircle2 } from "lucide-react";

/** The page's success and error messages, each shown only while set. */
export function MessageBanner({ success, error }: { success: string | null; error: string | null }) {
  if (!success && !error) return null;
  return (
    <div className="flex flex-col gap-2" data-message-banner>
      {success ? (
        <div role="status" className="flex items-center gap-2 rounded-2xl border border-green-500/30 bg-green-500/10 px-4 py-3 text-sm font-semibold text-green-700 dark:text-green-400">
          <CheckCircle2 className="h-4 w-4 shrink-0" aria-hidden="true" />
          <span>{success}</span>
        </div>
      ) : null}
      {error ? (
        <div role="alert" className="flex items-center gap-2 rounded-2xl border border-red-500/30 bg-red-500/10 px-4 py-3 text-sm font-semibold text-red-700 dark:text-red-400">
          <AlertTriangle className="h-4 w-4 shrink-0" aria-hidden="true" />
          <span>{error}</span>
        </div>
      ) : null}
    </div>
  );
}
