"use client";

import { usePathname, useRouter } from "next/navigation";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { getNavItem, MOBILE_NAV_IDS, type NavItem } from "./navigation";

/** The first bottom-bar item whose route is a prefix of the path. */
export function selectedMobileItem(pathname: string | null): NavItem | undefined {
  const path = pathname ?? "";
  return MOBILE_NAV_IDS.map((id) => getNavItem(id)!).find((item) => path.startsWith(item.href));
}

/** The bottom bar of narrow browser windows. */
export function MobileBottomNav() {
  const { t } = useLanguage();
  const router = useRouter();
  const pathname = usePathname();
  const { isPublicGuest, activeProjectId } = useDashboardWorkspace();
  const selected = selectedMobileItem(pathname);

  const choose = (item: NavItem) => {
    if (isPublicGuest && activeProjectId) {
      const query = new URLSearchParams({ pid: activeProjectId, module: item.id });
      router.push(`/public-project?${query.toString()}`, { scroll: false });
      return;
    }
    router.push(item.href, { scroll: false });
  };

  return (
    <nav
      data-mobile-bottom-nav=""
      aria-label="Workspace"
      className="fixed left-4 right-4 z-30 mx-auto flex h-16 max-w-[400px] items-center justify-around rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-xl md:hidden"
      style={{ bottom: "calc(16px + env(safe-area-inset-bottom))" }}
    >
      {MOBILE_NAV_IDS.map((id) => {
        const item = getNavItem(id)!;
        const Icon = item.icon;
        const active = selected?.id === id;
        const label = t(item.labelKey);
        return (
          <button
            key={id}
            type="button"
            aria-label={label}
            aria-current={active ? "page" : undefined}
            onClick={() => choose(item)}
            className={cn(
              "flex h-12 items-center gap-2 rounded-2xl px-3 text-xs font-bold",
              active ? "text-[var(--primary)]" : "text-[var(--text-secondary)]",
            )}
          >
            <Icon className={cn("h-5 w-5 transition-transform", active && "scale-110")} aria-hidden="true" />
            {active ? <span>{label}</span> : null}
          </button>
        );
      })}
    </nav>
  );
}
