import { isDesktopHost, loadHostCommands } from "./bridge";

export interface PlatformInfo {
  os: string;
  arch: string;
  supports_mica: boolean;
  app_version: string;
}

/**
 * The platform as the browser reveals it. Only `os` can be told from the
 * browser; the other fields are placeholders that no caller treats as facts.
 */
export function guessPlatform(userAgent: string, platform: string): PlatformInfo {
  const placeholder = { arch: "aarch64", supports_mica: false, app_version: "0.1.0" };
  if (/android/i.test(userAgent)) return { os: "android", ...placeholder };
  const probe = platform !== "" ? platform : userAgent;
  if (/mac|iphone|ipad|ipod/i.test(probe)) return { os: "macos", ...placeholder };
  if (/win/i.test(probe)) return { os: "windows", ...placeholder };
  return { os: "linux", ...placeholder };
}

function guessFromNavigator(): PlatformInfo {
  const nav = typeof navigator === "undefined" ? undefined : navigator;
  return guessPlatform(nav?.userAgent ?? "", nav?.platform ?? "");
}

let kept: PlatformInfo | null = null;

/** The host's platform facts, guessed when the host cannot answer; the first answer is kept for the page's life. */
export async function getPlatformInfo(): Promise<PlatformInfo> {
  if (kept) return kept;
  if (!isDesktopHost()) {
    kept = guessFromNavigator();
    return kept;
  }
  let answer: PlatformInfo;
  try {
    const { invoke } = await loadHostCommands();
    const reply = await invoke<PlatformInfo | null>("get_platform_info");
    // An answer without a platform name is as good as no answer.
    answer = reply && typeof reply.os === "string" && reply.os !== "" ? reply : guessFromNavigator();
  } catch {
    answer = guessFromNavigator();
  }
  // Concurrent callers may all have asked; the first answer kept wins.
  kept ??= answer;
  return kept;
}
