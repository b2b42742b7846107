import { createChannel, invoke } from "./commands";

/** An update offered by the host's updater. */
export interface UpdateOffer {
  /** Handle of the update inside the host; the install command refers to it. */
  rid: number;
  version: string;
  currentVersion: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
}

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

function isOffer(value: unknown): value is UpdateOffer {
  return typeof value === "object" && value !== null && typeof (value as UpdateOffer).version === "string";
}

/** Asks the host's updater whether an update exists: an offer, or null when none. */
export async function checkForUpdate(): Promise<UpdateOffer | null> {
  const answer = await invoke<unknown>("plugin:updater|check", {});
  return isOffer(answer) ? answer : null;
}

/**
 * Downloads, verifies and installs an offered update. On some platforms the
 * host ends the program while installing; where it returns, the caller
 * restarts the application.
 */
export async function downloadAndInstall(offer: UpdateOffer, onEvent?: (event: DownloadEvent) => void): Promise<void> {
  const channel = createChannel((message) => onEvent?.(message as DownloadEvent));
  try {
    await invoke("plugin:updater|download_and_install", { rid: offer.rid, onEvent: channel });
  } finally {
    channel.close();
  }
}

export async function restartApplication(): Promise<void> {
  await invoke("plugin:process|restart", {});
}
