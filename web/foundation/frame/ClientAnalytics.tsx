"use client";

import { useEffect, useState } from "react";
import { isDesktopHost } from "../host/bridge";

/**
 * The hosting service's page-view analytics, on the public web only: the
 * desktop application sends no analytics. No analytics service is configured
 * for this product yet, so this mounts nothing; the decision point (mounted,
 * outside the host) is where a service's scripts from the site's own origin
 * would be added.
 */
export function ClientAnalytics() {
  const [enabled, setEnabled] = useState(false);
  useEffect(() => setEnabled(!isDesktopHost()), []);
  if (!enabled) return null;
  return null;
}
