"use client";

import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useState } from "react";
import { cn } from "../ui/cn";

export interface AnnouncementConfig {
  enabled: boolean;
  text: string;
  color: "red" | "blue" | "yellow" | string;
}

const COLORS: Record<string, string> = {
  red: "bg-red-600",
  blue: "bg-blue-600",
  yellow: "bg-yellow-500",
};

/** A site-wide notice bar; closing it hides it until the next full load. */
export function AnnouncementBanner({ config }: { config: AnnouncementConfig }) {
  const [open, setOpen] = useState(true);
  const visible = open && config.enabled && config.text !== "";
  return (
    <AnimatePresence initial={false}>
      {visible && (
        <motion.div
          initial={{ height: 0, opacity: 0 }}
          animate={{ height: "auto", opacity: 1 }}
          exit={{ height: 0, opacity: 0 }}
          className={cn("w-full overflow-hidden text-white", COLORS[config.color] ?? COLORS.blue)}
          role="status"
        >
          <div className="relative flex items-center justify-center px-10 py-2 text-center text-sm font-medium">
            {config.text}
            <button
              type="button"
              onClick={() => setOpen(false)}
              className="absolute right-3 rounded-full p-1 hover:bg-white/20"
            >
              <X aria-hidden="true" className="h-4 w-4" />
              <span className="sr-only">Close announcement</span>
            </button>
          </div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
