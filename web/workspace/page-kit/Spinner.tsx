import { cn } from "@/web/foundation/ui/cn";

/** Two concentric rings: a grey one turning slowly and a primary arc turning fast. */
export function RingSpinner({ size = 40, className }: { size?: number; className?: string }) {
  return (
    <span className={cn("relative inline-block shrink-0", className)} style={{ width: size, height: size }} aria-hidden="true">
      <span
        className="absolute inset-0 animate-spin rounded-full border-[3px] border-[var(--border-ui)] border-t-[var(--text-tertiary)]"
        style={{ animationDuration: "1.6s" }}
      />
      <span
        className="absolute inset-0 animate-spin rounded-full border-[3px] border-transparent border-t-[var(--primary)]"
        style={{ animationDuration: "0.8s" }}
      />
    </span>
  );
}
