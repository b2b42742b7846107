import { isDesktopHost, loadHostCommands } from "../host/bridge";

/**
 * What the offline copy and the change queue need from the outside world:
 * whether the page runs in the desktop host, the host's command channel,
 * the network state, a clock and random ids. Tests replace them through
 * `configureOfflineStore` to drive the queue without a host or real time.
 */
export interface OfflineDeps {
  isDesktopHost: () => boolean;
  invoke: <T>(command: string, args: Record<string, unknown>) => Promise<T>;
  isBrowserOnline: () => boolean;
  now: () => number;
  randomId: () => string;
  log: Pick<Console, "error" | "warn">;
}

/**
 * A random (version 4) UUID. `crypto.randomUUID` exists only in secure
 * contexts; a page served from a custom scheme the engine does not count as
 * secure still has `getRandomValues`, so the id is built from that instead.
 */
export function randomId(): string {
  if (typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = [...bytes].map((b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

const defaults: OfflineDeps = {
  isDesktopHost,
  invoke: async (command, args) => (await loadHostCommands()).invoke(command, args),
  isBrowserOnline: () => typeof navigator === "undefined" || navigator.onLine !== false,
  now: () => Date.now(),
  randomId,
  log: console,
};

let current: OfflineDeps = defaults;

export function configureOfflineStore(overrides: Partial<OfflineDeps>): () => void {
  const previous = current;
  current = { ...current, ...overrides };
  return () => {
    current = previous;
  };
}

export function offlineDeps(): OfflineDeps {
  return current;
}
