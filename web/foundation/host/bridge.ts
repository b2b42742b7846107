import config from "@/context/tovik.config.json";

/**
 * The page's view of the desktop host's injected bridge. The global names are
 * defined once, in the shared product configuration, and the host injects
 * exactly those names; nothing here may hard-code them.
 */
export const BRIDGE_NAMES = config.bridge;

export type HostArgs = Record<string, unknown>;

export interface HostInternals {
  invoke: <T = unknown>(command: string, args?: HostArgs, options?: { headers?: Record<string, string> }) => Promise<T>;
  transformCallback?: (callback: (payload: unknown) => void, once?: boolean) => number;
  unregisterCallback?: (id: number) => void;
}

function hostWindow(): Record<string, unknown> | undefined {
  return typeof window === "undefined" ? undefined : (window as unknown as Record<string, unknown>);
}

/** True when the host's injected internals object or its global API object is on the page. */
export function isDesktopHost(): boolean {
  const w = hostWindow();
  if (!w) return false;
  return w[BRIDGE_NAMES.internals] != null || w[BRIDGE_NAMES.globalApi] != null;
}

/** True once the object that actually sends commands is present. */
export function hasHostInternals(): boolean {
  return hostWindow()?.[BRIDGE_NAMES.internals] != null;
}

export function hostInternals(): HostInternals {
  const internals = hostWindow()?.[BRIDGE_NAMES.internals] as HostInternals | undefined;
  if (!internals || typeof internals.invoke !== "function") {
    throw new Error("The desktop host bridge is not available.");
  }
  return internals;
}

/**
 * The command interface is loaded on first use so that browser visitors never
 * download it; every caller goes through this one door.
 */
export async function loadHostCommands(): Promise<typeof import("./commands")> {
  return import("./commands");
}
