"use client";

import { useRouter } from "next/navigation";
import { useEffect } from "react";
import { isDesktopHost } from "../host/bridge";

// The window opens the start page, which is the public landing page; inside
// the desktop application that page has nothing to offer, so it hands over to
// the workspace. Only once per full load: a later client-side visit to "/"
// (a link to the landing page) must stay where the user asked to go.
let handled = false;

function isStartPage(pathname: string): boolean {
  return pathname === "/" || pathname === "/index.html";
}

export function DesktopRedirect() {
  const router = useRouter();
  useEffect(() => {
    if (handled) return;
    handled = true;
    if (isDesktopHost() && isStartPage(window.location.pathname)) {
      // A replacement, so Back never returns to the start page.
      router.replace("/dashboard");
    }
  }, [router]);
  return null;
}
