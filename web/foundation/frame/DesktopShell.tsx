"use client";

import { useEffect, type ReactNode } from "react";
import { isDesktopHost } from "../host/bridge";
import { getPlatformInfo } from "../host/platform";

const HOST_CLASSES = ["host-app", "host-macos", "host-windows", "host-linux"];

function targets(): HTMLElement[] {
  return [document.documentElement, document.body];
}

/** Marks the document with the host classes that the desktop styling keys on. */
export function DesktopShell({ children }: { children: ReactNode }) {
  useEffect(() => {
    if (!isDesktopHost()) {
      for (const el of targets()) el.classList.remove(...HOST_CLASSES);
      return;
    }
    let mounted = true;
    const added = ["host-app"];
    for (const el of targets()) el.classList.add("host-app");
    void getPlatformInfo().then((info) => {
      if (!mounted) return;
      const osClass = `host-${info.os}`;
      added.push(osClass);
      for (const el of targets()) el.classList.add(osClass);
    });
    return () => {
      mounted = false;
      for (const el of targets()) el.classList.remove(...added);
    };
  }, []);
  return <>{children}</>;
}
