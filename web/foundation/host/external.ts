import { isDesktopHost, loadHostCommands } from "./bridge";
import { isOpenableUrl } from "./links";

function openInNewContext(url: string): void {
  try {
    window.open(url, "_blank", "noopener,noreferrer");
  } catch {
    // A blocked pop-up is not an error the page can do anything about.
  }
}

/**
 * Opens an address with the system's default handler inside the host, or in
 * a new browsing context elsewhere and when the host refuses. Addresses whose
 * scheme is not openable are refused before either path. Never throws.
 */
export async function openExternalUrl(url: string): Promise<boolean> {
  if (!isOpenableUrl(url)) {
    console.warn("Refused to open an address with an unsupported scheme:", url);
    return false;
  }
  const address = url.trim();
  if (!isDesktopHost()) {
    openInNewContext(address);
    return true;
  }
  try {
    const { invoke } = await loadHostCommands();
    await invoke("open_external_url", { url: address });
  } catch (error) {
    console.error("Failed to open the address with the system handler:", error);
    openInNewContext(address);
  }
  return true;
}

/** A desktop notification inside the host; elsewhere, and on failure, nothing happens. */
export async function showDesktopNotification(title: string, body: string): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    const { invoke } = await loadHostCommands();
    await invoke("show_notification", { title, body });
  } catch {
    // Notifications are a courtesy; a refusal changes nothing for the user.
  }
}
