// The panel of each module: one line per module. A feature that brings a
// richer showcase of its records replaces its module's line here; every
// panel reads the records straight from the workspace state, so a module
// has its panel whether or not its editing page exists yet.
import { Gem } from "lucide-react";
import type { ViewModule } from "../modules";
import type { Panel } from "../panel-types";
import { CalendarPanel } from "./CalendarPanel";
import { CharactersPanel } from "./CharactersPanel";
import { elementCardsPanel } from "./ElementCardsPanel";
import { ExportPanel } from "./ExportPanel";
import { FilesPanel } from "./FilesPanel";
import { LorePanel } from "./LorePanel";
import { ManuscriptPanel } from "./ManuscriptPanel";
import { MapsPanel } from "./MapsPanel";
import { OverviewPanel } from "./OverviewPanel";
import { ProjectsPanel } from "./ProjectsPanel";
import { RelationshipsPanel } from "./RelationshipsPanel";
import { SettingsPanel } from "./SettingsPanel";
import { TimelinesPanel } from "./TimelinesPanel";

const TWO_FROM_900 = "min-[900px]:grid-cols-2 min-[1536px]:grid-cols-3";

export const PANELS: Readonly<Record<ViewModule, Panel>> = {
  dashboard: OverviewPanel,
  manuscript: ManuscriptPanel,
  characters: CharactersPanel,
  locations: elementCardsPanel({ module: "locations", kind: "location", columns: TWO_FROM_900, emptyKey: "view.empty.locations" }),
  lore: LorePanel,
  items: elementCardsPanel({ module: "items", kind: "item", columns: "min-[600px]:grid-cols-2 min-[1536px]:grid-cols-3", emptyKey: "view.empty.items", icon: Gem }),
  ideas: elementCardsPanel({ module: "ideas", kind: "idea", columns: TWO_FROM_900, emptyKey: "view.empty.ideas" }),
  maps: MapsPanel,
  timelines: TimelinesPanel,
  calendar: CalendarPanel,
  research: elementCardsPanel({ module: "research", kind: "research", columns: TWO_FROM_900 }),
  encyclopedia: elementCardsPanel({ module: "encyclopedia", kind: "encyclopedia", columns: TWO_FROM_900 }),
  arcs: elementCardsPanel({ module: "arcs", kind: "arc", columns: TWO_FROM_900 }),
  relationships: RelationshipsPanel,
  projects: ProjectsPanel,
  files: FilesPanel,
  settings: SettingsPanel,
  export: ExportPanel,
};
