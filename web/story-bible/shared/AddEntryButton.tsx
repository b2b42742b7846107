"use client";

import { Loader2, Plus } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "@/web/foundation/ui/cn";

/** The round "add" button of a list page: in the header, or smaller in the list's footer. */
export function AddEntryButton({ small, creating, onClick, children }: { small: boolean; creating: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={creating}
      className={cn(
        "inline-flex items-center gap-1.5 rounded-full bg-[var(--primary)] font-extrabold text-white transition hover:opacity-90 disabled:opacity-40",
        small ? "h-7 px-3 text-[0.7rem]" : "h-8 px-4 text-[0.74rem]",
      )}
    >
      {creating ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Plus className="h-3.5 w-3.5" aria-hidden="true" />}
      {children}
    </button>
  );
}
