"use client";

import { Eye, Lightbulb, LoaderCircle, LogOut, Moon, Pencil, Settings, Sun } from "lucide-react";
import { useRouter } from "next/navigation";
import { useState, type ReactNode } from "react";
import { signOutWorkspaceUser } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useThemeStore } from "@/web/foundation/theme/ThemeProvider";
import { cn } from "@/web/foundation/ui/cn";
import type { DashboardMode } from "../layout-state";
import { messageOf } from "./model";
import { QuickIdeaDialog } from "./QuickIdeaDialog";

export interface SidebarFooterProps {
  isPublicGuest: boolean;
  dashboardMode: DashboardMode;
  onDashboardModeChange?: (mode: DashboardMode) => void;
}

/** A guest's "Log in to Join", or the signed-in user's bar: mode, quick idea, theme, language, settings, sign-out. */
export function SidebarFooter({ isPublicGuest, dashboardMode, onDashboardModeChange }: SidebarFooterProps) {
  const { t } = useLanguage();
  return (
    <div className="border-t border-[var(--border-ui)] p-3">
      {isPublicGuest ? (
        <button type="button" onClick={() => window.location.assign("/login")} className="h-10 w-full rounded-full bg-[var(--primary)] text-sm font-bold text-white">
          {t("collaborators.loginToJoin")}
        </button>
      ) : (
        <FooterBar dashboardMode={dashboardMode} onDashboardModeChange={onDashboardModeChange} />
      )}
    </div>
  );
}

function FooterBar({ dashboardMode, onDashboardModeChange }: Omit<SidebarFooterProps, "isPublicGuest">) {
  const { t, language, setLanguage } = useLanguage();
  const theme = useThemeStore();
  const router = useRouter();
  const [signingOut, setSigningOut] = useState(false);
  const [signOutError, setSignOutError] = useState<string | null>(null);
  const [quickIdeaOpen, setQuickIdeaOpen] = useState(false);

  const signOut = async () => {
    setSigningOut(true);
    setSignOutError(null);
    try {
      await signOutWorkspaceUser();
      router.push("/login");
    } catch (error) {
      setSignOutError(messageOf(error, t("sidebar.auth.error_sign_out")));
      setSigningOut(false);
    }
  };

  // The look on screen decides: with "system" chosen one click still changes it.
  const shownDark = theme.resolvedTheme === "dark";
  const viewing = dashboardMode === "view";

  return (
    <>
      <div className="flex items-center justify-between">
        <FooterButton title={viewing ? t("view.mode.editor") : t("view.mode.view")} onClick={() => onDashboardModeChange?.(viewing ? "editor" : "view")}>
          {viewing ? <Pencil className="h-4 w-4" /> : <Eye className="h-4 w-4" />}
        </FooterButton>
        <FooterButton title="Quick idea" onClick={() => setQuickIdeaOpen(true)}>
          <Lightbulb className="h-4 w-4" />
        </FooterButton>
        <FooterButton title={shownDark ? "Light mode" : "Dark mode"} onClick={() => theme.setTheme(shownDark ? "light" : "dark")}>
          {shownDark ? <Sun className="h-4 w-4" /> : <Moon className="h-4 w-4" />}
        </FooterButton>
        <FooterButton title="Toggle language" onClick={() => setLanguage(language === "en" ? "es" : "en")}>
          <span className="text-[0.65rem] font-black">{language.toUpperCase()}</span>
        </FooterButton>
        <FooterButton title="Settings" onClick={() => router.push("/dashboard/settings")}>
          <Settings className="h-4 w-4" />
        </FooterButton>
        <FooterButton title="Sign out" onClick={() => void signOut()} disabled={signingOut} danger>
          {signingOut ? <LoaderCircle className="h-4 w-4 animate-spin" /> : <LogOut className="h-4 w-4" />}
        </FooterButton>
      </div>
      {signOutError ? (
        <p role="alert" className="mt-2 text-center text-xs text-red-600">
          {signOutError}
        </p>
      ) : null}
      {quickIdeaOpen ? <QuickIdeaDialog onClose={() => setQuickIdeaOpen(false)} /> : null}
    </>
  );
}

interface FooterButtonProps {
  title: string;
  onClick: () => void;
  disabled?: boolean;
  danger?: boolean;
  children: ReactNode;
}

function FooterButton({ title, onClick, disabled, danger, children }: FooterButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      disabled={disabled}
      className={cn(
        "flex h-8 w-8 items-center justify-center rounded-full text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] disabled:opacity-50",
        danger && "hover:text-red-600",
      )}
    >
      {children}
    </button>
  );
}
