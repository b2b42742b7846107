// The modules the presentation shows, the kinds of world elements it knows,
// and which module an address asks for. Data only; the panels and the view
// read it.
import {
  BookMarked,
  BookOpen,
  CalendarDays,
  Download,
  File,
  FolderKanban,
  FolderOpen,
  Image,
  Layers,
  Lightbulb,
  MapPin,
  Network,
  Package,
  Route,
  Search,
  Settings,
  Sparkles,
  Users,
  type LucideIcon,
} from "lucide-react";

export const VIEW_MODULES = [
  "dashboard",
  "manuscript",
  "characters",
  "locations",
  "lore",
  "items",
  "ideas",
  "maps",
  "timelines",
  "calendar",
  "research",
  "encyclopedia",
  "arcs",
  "relationships",
  "projects",
  "files",
  "settings",
  "export",
] as const;

export type ViewModule = (typeof VIEW_MODULES)[number];

export interface ViewModuleStyle {
  accent: string;
  icon: LucideIcon;
}

/** Accent and icon of each module; titles, kickers and descriptions are keyed texts (see `moduleTextKey`). */
export const MODULE_STYLES: Readonly<Record<ViewModule, ViewModuleStyle>> = {
  dashboard: { accent: "#007aff", icon: Sparkles },
  manuscript: { accent: "#007aff", icon: BookOpen },
  characters: { accent: "#ff375f", icon: Users },
  locations: { accent: "#30d158", icon: MapPin },
  lore: { accent: "#af52de", icon: Layers },
  items: { accent: "#ff9f0a", icon: Package },
  ideas: { accent: "#ffd60a", icon: Lightbulb },
  maps: { accent: "#64d2ff", icon: Image },
  timelines: { accent: "#5856d6", icon: Route },
  calendar: { accent: "#32ade6", icon: CalendarDays },
  research: { accent: "#34a853", icon: Search },
  encyclopedia: { accent: "#ff9f0a", icon: BookMarked },
  arcs: { accent: "#5856d6", icon: Route },
  relationships: { accent: "#ff453a", icon: Network },
  projects: { accent: "#34a853", icon: FolderKanban },
  files: { accent: "#5ac8fa", icon: FolderOpen },
  settings: { accent: "#8e8e93", icon: Settings },
  export: { accent: "#34c759", icon: Download },
};

export function moduleTextKey(module: ViewModule, part: "title" | "kicker" | "description"): string {
  return `view.module.${module}.${part}`;
}

/** The module whose accent and icon each world-element kind borrows. */
export const KIND_MODULES: Readonly<Record<string, ViewModule>> = {
  character: "characters",
  location: "locations",
  lore: "lore",
  item: "items",
  idea: "ideas",
  map: "maps",
  timeline: "timelines",
  calendar: "calendar",
  research: "research",
  encyclopedia: "encyclopedia",
  arc: "arcs",
  lore_diagram: "relationships",
};

/** The look of a kind outside the table. */
export const OTHER_KIND_STYLE: ViewModuleStyle = { accent: "#8e8e93", icon: File };

export function isKnownKind(kind: string): boolean {
  return Object.hasOwn(KIND_MODULES, kind);
}

export function kindStyle(kind: string): ViewModuleStyle {
  return isKnownKind(kind) ? MODULE_STYLES[KIND_MODULES[kind]] : OTHER_KIND_STYLE;
}

export function kindLabelKey(kind: string): string {
  return `view.type.${kind}`;
}

export function isViewModule(value: string | null | undefined): value is ViewModule {
  return typeof value === "string" && (VIEW_MODULES as readonly string[]).includes(value);
}

/**
 * The module an address shows: the `module` query parameter when it names
 * one; else the path's second segment when that names one; else the
 * overview. Routes without a panel of their own (collaborators, the data
 * page) therefore show the overview.
 */
export function resolveViewModule(pathname: string | null | undefined, moduleParam: string | null | undefined): ViewModule {
  if (isViewModule(moduleParam)) return moduleParam;
  const segments = (pathname ?? "").split("?")[0].split("/").filter((piece) => piece !== "");
  const second = segments[1];
  return isViewModule(second) ? second : "dashboard";
}
