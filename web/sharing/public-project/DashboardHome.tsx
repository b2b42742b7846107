"use client";

import { ModuleFrame } from "@/web/workspace";

/** What the dashboard's own start route shows, for the modules without a page here. */
export function DashboardHome() {
  return <ModuleFrame module="dashboard" />;
}
