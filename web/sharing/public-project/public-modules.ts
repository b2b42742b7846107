// Which page a public project shows for each module in editor mode. Every
// workspace page that reads the project from the workspace state can be
// mounted here without props; a page that joins the workspace later joins
// this table with one line. Modules that belong to an account rather than to
// the project (projects, settings, collaborators, export, data history) are
// left out on purpose and open the home page instead, like any module not
// listed.
import type { ComponentType } from "react";
import { ManuscriptPage } from "@/web/manuscript";
import { FilesPage } from "@/web/files";
import { ArcsPage, AtlasPage, CalendarPage, IdeasPage, RelationshipsPage, TimelinesPage } from "@/web/planning";
import { CharactersPage, EncyclopediaPage, ItemsPage, LocationsPage, LorePage, ResearchPage } from "@/web/story-bible";
import { DashboardHomePage } from "@/web/workspace";
import { pageFor } from "./public-view";
import type { DashboardModule } from "@/web/workspace";

export const PUBLIC_MODULE_PAGES: Partial<Record<DashboardModule, ComponentType>> = {
  manuscript: ManuscriptPage,
  characters: CharactersPage,
  locations: LocationsPage,
  lore: LorePage,
  items: ItemsPage,
  ideas: IdeasPage,
  maps: AtlasPage,
  files: FilesPage,
  timelines: TimelinesPage,
  calendar: CalendarPage,
  relationships: RelationshipsPage,
  arcs: ArcsPage,
  research: ResearchPage,
  encyclopedia: EncyclopediaPage,
};

/** The page of `module`, or the home page for an absent or unlisted one. */
export function publicModulePage(module: string | null | undefined): ComponentType {
  return pageFor(PUBLIC_MODULE_PAGES, module, DashboardHomePage);
}
