// The one table of the workspace's modules: which exist, their order, their
// sidebar sections, routes, counts, the record kind their "+" creates and
// whether their entries are listed beneath them. Data and two lookups only.
import {
  BookMarked,
  BookOpen,
  CalendarDays,
  Database,
  Download,
  FolderKanban,
  FolderOpen,
  LayoutDashboard,
  Lightbulb,
  MapPin,
  MapPinned,
  Network,
  Package,
  Route,
  ScrollText,
  Search,
  Settings,
  Users,
  type LucideIcon,
} from "lucide-react";
import type { WorldElementKind } from "@/web/foundation/data";

export type DashboardModule =
  | "dashboard"
  | "manuscript"
  | "characters"
  | "locations"
  | "lore"
  | "items"
  | "ideas"
  | "maps"
  | "timelines"
  | "calendar"
  | "research"
  | "encyclopedia"
  | "arcs"
  | "relationships"
  | "projects"
  | "files"
  | "collaborators"
  | "settings"
  | "export"
  | "data";

export type SidebarCountKey =
  | "totalEntries"
  | "chapters"
  | "characters"
  | "locations"
  | "lore"
  | "items"
  | "ideas"
  | "maps"
  | "timelines"
  | "calendar"
  | "research"
  | "encyclopedia"
  | "arcs"
  | "relationships"
  | "projects"
  | "files";

export type NavCreateType = "chapter" | WorldElementKind;

export interface NavItem {
  id: DashboardModule;
  labelKey: string;
  href: string;
  icon: LucideIcon;
  countKey?: SidebarCountKey;
  createType?: NavCreateType;
  nested?: boolean;
  segment: string;
}

export interface NavSection {
  labelKey: string;
  ids: readonly DashboardModule[];
}

function item(
  id: DashboardModule,
  labelKey: string,
  icon: LucideIcon,
  countKey?: SidebarCountKey,
  createType?: NavCreateType,
): NavItem {
  const isHome = id === "dashboard";
  return {
    id,
    labelKey,
    href: isHome ? "/dashboard" : `/dashboard/${id}`,
    icon,
    ...(countKey ? { countKey } : {}),
    ...(createType ? { createType, nested: true } : {}),
    segment: isHome ? "" : id,
  };
}

export const NAV_ITEMS: readonly NavItem[] = [
  item("dashboard", "dashboard.nav.dashboard", LayoutDashboard, "totalEntries"),
  item("manuscript", "dashboard.nav.manuscript", BookOpen, "chapters", "chapter"),
  item("characters", "dashboard.nav.characters", Users, "characters", "character"),
  item("locations", "dashboard.nav.locations", MapPin, "locations", "location"),
  item("lore", "dashboard.nav.lore", ScrollText, "lore", "lore"),
  item("items", "dashboard.nav.items", Package, "items", "item"),
  item("ideas", "dashboard.nav.ideas", Lightbulb, "ideas", "idea"),
  item("maps", "dashboard.nav.maps", MapPinned, "maps", "map"),
  item("timelines", "dashboard.nav.timelines", Route, "timelines", "timeline"),
  item("calendar", "dashboard.nav.calendar", CalendarDays, "calendar", "calendar"),
  item("research", "dashboard.nav.research", Search, "research", "research"),
  item("encyclopedia", "dashboard.nav.encyclopedia", BookMarked, "encyclopedia", "encyclopedia"),
  item("arcs", "dashboard.nav.arcs", Route, "arcs", "arc"),
  item("relationships", "dashboard.nav.relationships", Network, "relationships", "lore_diagram"),
  item("projects", "dashboard.nav.projects", FolderKanban, "projects"),
  item("files", "dashboard.nav.files", FolderOpen, "files"),
  item("collaborators", "collaborators.title", Users),
  item("settings", "dashboard.settings", Settings),
  item("export", "dashboard.nav.export", Download),
  item("data", "dashboard.nav.data", Database),
];

/** The sidebar's sections; their order, not that of `NAV_ITEMS`, is the sidebar's order. */
export const NAV_SECTIONS: readonly NavSection[] = [
  { labelKey: "sidebar.section.write", ids: ["dashboard", "manuscript", "ideas"] },
  { labelKey: "sidebar.section.cast", ids: ["characters", "locations", "items", "lore"] },
  { labelKey: "sidebar.section.plot", ids: ["arcs", "timelines", "calendar", "relationships", "maps"] },
  { labelKey: "sidebar.section.knowledge", ids: ["encyclopedia", "research"] },
  { labelKey: "sidebar.section.system", ids: ["projects", "files", "collaborators", "export", "data", "settings"] },
];

/** The bottom bar of narrow browser windows, in this order. */
export const MOBILE_NAV_IDS: readonly DashboardModule[] = ["manuscript", "characters", "ideas", "files"];

const BY_ID = new Map<string, NavItem>(NAV_ITEMS.map((entry) => [entry.id, entry]));

export function getNavItem(id: string | null | undefined): NavItem | undefined {
  return id == null ? undefined : BY_ID.get(id);
}

/** A missing segment is the dashboard itself; segments match exactly (case counts). */
export function getNavItemBySegment(segment?: string | null): NavItem | undefined {
  const wanted = segment ?? "";
  return NAV_ITEMS.find((entry) => entry.segment === wanted);
}
