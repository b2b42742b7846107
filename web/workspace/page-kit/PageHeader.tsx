"use client";

import { ChevronRight, Menu, PanelLeftClose, PanelLeftOpen } from "lucide-react";
import Link from "next/link";
import type { ReactNode } from "react";
import { useUiStore } from "@/web/foundation/store/ui-store";
import { cn } from "@/web/foundation/ui/cn";
import { useCompact } from "./useCompact";

export interface Breadcrumb {
  label: string;
  href?: string;
}

export interface PageHeaderProps {
  icon?: ReactNode;
  title?: ReactNode;
  description?: ReactNode;
  meta?: ReactNode;
  actions?: ReactNode;
  breadcrumbs?: Breadcrumb[];
}

/**
 * The title bar of a workspace page. Its sidebar toggle changes only the
 * in-memory flag: a collapse made here is deliberately not remembered.
 */
export function PageHeader({ icon, title, description, meta, actions, breadcrumbs }: PageHeaderProps) {
  const compact = useCompact();
  const isSidebarHidden = useUiStore((state) => state.isSidebarHidden);
  const setSidebarHidden = useUiStore((state) => state.setSidebarHidden);
  const setMobileOpen = useUiStore((state) => state.setMobileOpen);

  return (
    <header
      data-page-header=""
      data-compact={compact ? "true" : "false"}
      className={cn(
        "flex w-full items-center justify-between gap-3 border-b border-[var(--border-ui)] bg-[var(--background-surface)]/80 px-4 backdrop-blur-xl",
        compact ? "h-14" : "h-16",
      )}
    >
      <div className="flex min-w-0 items-center gap-3">
        {compact ? (
          <button
            type="button"
            aria-label="Open menu"
            title="Open menu"
            onClick={() => setMobileOpen(true)}
            className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
          >
            <Menu className="h-4 w-4" aria-hidden="true" />
          </button>
        ) : (
          <button
            type="button"
            title={isSidebarHidden ? "Show sidebar" : "Collapse sidebar"}
            aria-label={isSidebarHidden ? "Show sidebar" : "Collapse sidebar"}
            onClick={() => setSidebarHidden(!isSidebarHidden)}
            className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]"
          >
            {isSidebarHidden ? <PanelLeftOpen className="h-4 w-4" aria-hidden="true" /> : <PanelLeftClose className="h-4 w-4" aria-hidden="true" />}
          </button>
        )}
        {icon ? (
          <span
            className={cn(
              "flex shrink-0 items-center justify-center rounded-full bg-[var(--state-layer-primary)] text-[var(--primary)]",
              compact ? "h-8 w-8 [&_svg]:h-3.5 [&_svg]:w-3.5" : "h-9 w-9 [&_svg]:h-4 [&_svg]:w-4",
            )}
          >
            {icon}
          </span>
        ) : null}
        {breadcrumbs && breadcrumbs.length > 0 ? (
          <nav aria-label="Breadcrumb" className={cn("flex min-w-0 items-center gap-1", compact ? "text-[0.76rem]" : "text-[0.8rem]")}>
            {breadcrumbs.map((crumb, index) => (
              <span key={`${crumb.label}-${index}`} className="flex min-w-0 items-center gap-1">
                {index > 0 ? <ChevronRight className="h-[11px] w-[11px] shrink-0 text-[var(--text-tertiary)]" aria-hidden="true" /> : null}
                {crumb.href ? (
                  <Link href={crumb.href} className="max-w-[90px] truncate text-[var(--text-tertiary)] hover:text-[var(--text-primary)]">
                    {crumb.label}
                  </Link>
                ) : (
                  <span className="max-w-[130px] truncate font-extrabold text-[var(--text-primary)]" aria-current="page">
                    {crumb.label}
                  </span>
                )}
              </span>
            ))}
          </nav>
        ) : (
          <div className="min-w-0">
            <div className="flex min-w-0 items-center gap-2">
              <h1 className={cn("truncate font-black text-[var(--text-primary)]", compact ? "text-[0.92rem]" : "text-[1.05rem]")}>{title}</h1>
              {meta && !compact ? (
                <span data-page-meta="" className="shrink-0 rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.66rem] font-extrabold text-[var(--text-secondary)]">
                  {meta}
                </span>
              ) : null}
            </div>
            {description && !compact ? (
              <p data-page-description="" className="truncate text-[0.74rem] text-[var(--text-tertiary)]">
                {description}
              </p>
            ) : null}
          </div>
        )}
      </div>
      {actions ? <div className={cn("flex shrink-0 items-center gap-2", compact && "origin-right scale-90")}>{actions}</div> : null}
    </header>
  );
}
