"use client";

import { useEffect } from "react";
import { isDesktopHost } from "./bridge";
import { SystemLanguageSync } from "./SystemLanguageSync";
import { UpdateNotifier } from "./UpdateNotifier";

declare global {
  interface Window {
    __tovik_openUrl?: (url: string) => void;
  }
}

/** Adapts the page to the desktop window: no browser context menu, the menu's link opener, language and updates. */
export function HostInit() {
  useEffect(() => {
    if (!isDesktopHost()) return;
    const blockContextMenu = (event: Event) => event.preventDefault();
    document.addEventListener("contextmenu", blockContextMenu);
    // The host's Help menu opens its pages through this global; it goes
    // through the same scheme check as every other link.
    window.__tovik_openUrl = (url: string) => {
      void import("./external").then(({ openExternalUrl }) => openExternalUrl(url));
    };
    return () => {
      document.removeEventListener("contextmenu", blockContextMenu);
      delete window.__tovik_openUrl;
    };
  }, []);

  return (
    <>
      <SystemLanguageSync />
      <UpdateNotifier />
    </>
  );
}
