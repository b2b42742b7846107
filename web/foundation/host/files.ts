import { hostInternals, isDesktopHost } from "./bridge";

/**
 * Asks the user where to save a file with the host's native save dialog
 * and writes the bytes there. Resolves with the chosen path, or null when
 * the user cancelled (nothing is written then). A refused command or a
 * failed write rejects with the host's error text. The picked path joins the
 * file-system plugin's allowed paths for the rest of the run, which is what
 * lets the write through.
 *
 * The bytes travel as the raw body of the write command, with the path in a
 * percent-encoded header: a book as a JSON list of byte values would be
 * several times its size.
 */
export async function saveBytesWithDialog(defaultName: string, bytes: Uint8Array): Promise<string | null> {
  const chosen = await chooseSavePath(defaultName);
  if (chosen === null) return null;
  await writeBytesToPath(chosen, bytes);
  return chosen;
}

/**
 * The host's native save dialog alone: the chosen path (which joins the
 * file-system plugin's allowed paths), or null when the user cancelled.
 * For callers that fetch the bytes only once a place was chosen.
 */
export async function chooseSavePath(defaultName: string): Promise<string | null> {
  if (!isDesktopHost()) throw new Error("The desktop host bridge is not available.");
  const chosen = await hostInternals().invoke<string | null>("plugin:dialog|save", { defaultPath: defaultName });
  return typeof chosen === "string" && chosen !== "" ? chosen : null;
}

/** Writes the bytes to a path the user chose in a save dialog; rejects with the host's error text. */
export async function writeBytesToPath(path: string, bytes: Uint8Array): Promise<void> {
  await hostInternals().invoke("plugin:fs|write_file", bytes as unknown as Record<string, unknown>, {
    headers: { path: encodeURIComponent(path), options: encodeURIComponent("{}") },
  });
}
