import { LoaderCircle } from "lucide-react";

/** The whole window as one spinner, with an optional line beneath it. */
export function FullScreenSpinner({ text }: { text?: string }) {
  return (
    <div data-full-screen-spinner="" className="flex min-h-[100dvh] flex-col items-center justify-center gap-3 bg-[var(--background-app)]">
      <LoaderCircle className="h-9 w-9 animate-spin text-[var(--primary)]" aria-hidden="true" />
      {text ? <p className="text-sm font-semibold text-[var(--text-secondary)]">{text}</p> : null}
    </div>
  );
}
