"use client";

import { useEffect } from "react";
import { LANGUAGE_STORAGE_KEY, useLanguage } from "../language/LanguageProvider";
import { isDesktopHost, loadHostCommands } from "./bridge";
import { systemLanguageCandidate, type SystemPreferences } from "./system-language";

function storedLanguage(): string | null {
  try {
    return window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    return null;
  }
}

/**
 * On the first start of the desktop application the interface adopts the
 * system language; once anything is stored the user's choice stands.
 */
export function SystemLanguageSync() {
  const { setLanguage } = useLanguage();
  useEffect(() => {
    if (!isDesktopHost() || storedLanguage()) return;
    void (async () => {
      try {
        const { invoke } = await loadHostCommands();
        const code = systemLanguageCandidate(await invoke<SystemPreferences>("get_system_preferences"));
        if (code) setLanguage(code);
      } catch (error) {
        console.warn("[SystemLanguageSync] Could not read system language:", error);
      }
    })();
    // Once per mount: the layout mounts this once per full load.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return null;
}
