import type { ReactNode } from "react";
import { HostInit } from "../host/HostInit";
import { LanguageProvider } from "../language/LanguageProvider";
import { ComponentThemeBridge } from "../theme/ComponentThemeBridge";
import { interFont } from "../theme/fonts";
import { THEME_BODY_SCRIPT, THEME_HEAD_SCRIPT } from "../theme/theme-choice";
import { ThemeProvider } from "../theme/ThemeProvider";
import { cn } from "../ui/cn";
import { AnnouncementBanner, type AnnouncementConfig } from "./AnnouncementBanner";
import { ClientAnalytics } from "./ClientAnalytics";
import { DesktopRedirect } from "./DesktopRedirect";
import { DesktopShell } from "./DesktopShell";
import { JsonLd } from "./JsonLd";

/** No announcement is running; the slot stays in the tree so one can be switched on by configuration. */
const ANNOUNCEMENT: AnnouncementConfig = { enabled: false, text: "", color: "blue" };

export interface RootDocumentProps {
  /**
   * What sits above every route inside the desktop frame: the public site's
   * header. The app layout passes it in, so the foundation never reaches
   * into a feature.
   */
  header?: ReactNode;
  children: ReactNode;
}

/**
 * The document around every route. The provider order matters: the theme is
 * outermost so every provider below can read it; the host start-up sits
 * inside the language provider because it adopts the system language.
 */
export function RootDocument({ header, children }: RootDocumentProps) {
  return (
    // The theme script changes the root element's classes before React takes
    // over, so differences on this element are expected.
    <html lang="en" suppressHydrationWarning className={interFont.variable}>
      <head>
        <script dangerouslySetInnerHTML={{ __html: THEME_HEAD_SCRIPT }} />
        <JsonLd />
      </head>
      <body
        suppressHydrationWarning
        className={cn("min-h-[100dvh] bg-[var(--background-app)] flex flex-col overflow-x-hidden")}
      >
        <script dangerouslySetInnerHTML={{ __html: THEME_BODY_SCRIPT }} />
        <ThemeProvider>
          <ComponentThemeBridge>
            <DesktopRedirect />
            <LanguageProvider>
              <HostInit />
              <AnnouncementBanner config={ANNOUNCEMENT} />
              <DesktopShell>
                {header}
                <main className="flex-1 w-full flex flex-col">{children}</main>
              </DesktopShell>
            </LanguageProvider>
            <ClientAnalytics />
          </ComponentThemeBridge>
        </ThemeProvider>
      </body>
    </html>
  );
}
