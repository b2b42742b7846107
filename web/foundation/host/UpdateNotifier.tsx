"use client";

import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useState } from "react";
import { Button } from "../ui/Button";
import { isDesktopHost } from "./bridge";
import type { UpdateOffer } from "./updater";

export const UPDATE_CHECK_DELAY_MS = 3000;

// The check runs once per full load, even if the notifier is mounted again.
let checked = false;

/** Offers an update the host's updater has found, a few seconds after load. */
export function UpdateNotifier() {
  const [offer, setOffer] = useState<UpdateOffer | null>(null);
  const [installing, setInstalling] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!isDesktopHost() || checked) return;
    let mounted = true;
    // Waiting keeps the check off the start-up path, where the page and the
    // backend connection compete for the same few hundred milliseconds.
    const timer = window.setTimeout(async () => {
      checked = true;
      try {
        const { checkForUpdate } = await import("./updater");
        const found = await checkForUpdate();
        if (found && mounted) setOffer(found);
      } catch (failure) {
        console.error("Failed to check for updates:", failure);
      }
    }, UPDATE_CHECK_DELAY_MS);
    return () => {
      mounted = false;
      window.clearTimeout(timer);
    };
  }, []);

  const install = async () => {
    if (!offer) return;
    setError(null);
    setInstalling(true);
    try {
      const { downloadAndInstall, restartApplication } = await import("./updater");
      await downloadAndInstall(offer);
      await restartApplication();
    } catch (failure) {
      console.error("Failed to install update:", failure);
      setError("Failed to install the update. Please try downloading it from the website.");
      setInstalling(false);
    }
  };

  const dismiss = () => setOffer(null);

  return (
    <AnimatePresence>
      {offer && (
        <motion.div
          role="dialog"
          aria-labelledby="update-notice-title"
          initial={{ opacity: 0, y: -20 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: -20 }}
          className="fixed left-1/2 top-4 z-[9999] w-[calc(100%-2rem)] max-w-sm -translate-x-1/2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 text-[var(--text-primary)] shadow-xl"
        >
          <div className="flex items-start justify-between gap-3">
            <div>
              <h2 id="update-notice-title" className="text-sm font-semibold">
                Update Available
              </h2>
              <p className="mt-1 text-sm text-[var(--text-secondary)]">{`Version ${offer.version} is ready to install.`}</p>
              {error && <p className="mt-2 text-sm text-[var(--destructive)]">{error}</p>}
            </div>
            <Button variant="ghost" size="icon" className="h-8 w-8" onClick={dismiss} disabled={installing} aria-label="Close">
              <X aria-hidden="true" className="h-4 w-4" />
            </Button>
          </div>
          <div className="mt-4 flex justify-end gap-2">
            <Button variant="ghost" size="sm" onClick={dismiss} disabled={installing}>
              Not now
            </Button>
            <Button size="sm" onClick={install} disabled={installing} isLoading={installing}>
              {installing ? "Installing..." : "Restart & Install"}
            </Button>
          </div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
