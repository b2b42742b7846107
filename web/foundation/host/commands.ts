import { hostInternals, type HostArgs } from "./bridge";

/** Sends one command to the host; resolves with its JSON answer, rejects with its error text. */
export function invoke<T = unknown>(command: string, args: HostArgs = {}): Promise<T> {
  try {
    return hostInternals().invoke<T>(command, args);
  } catch (error) {
    return Promise.reject(error);
  }
}

/**
 * A one-way channel on which the host streams messages back (download
 * progress). The host reads the callback id from the marker string, the same
 * form the bridge's serialise-for-the-host hook produces.
 */
export function createChannel(onMessage: (message: unknown) => void): { id: number; toJSON: () => string; close: () => void } {
  const internals = hostInternals();
  if (typeof internals.transformCallback !== "function") {
    throw new Error("The desktop host bridge cannot register callbacks.");
  }
  const id = internals.transformCallback(onMessage, false);
  return {
    id,
    toJSON: () => `__CHANNEL__:${id}`,
    close: () => internals.unregisterCallback?.(id),
  };
}
