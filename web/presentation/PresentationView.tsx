"use client";

import { usePathname, useSearchParams } from "next/navigation";
import { useCallback, useMemo, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { buildIndex, filterIndex, viewCounts } from "./derivations";
import { DetailDialog } from "./DetailDialog";
import { resolveViewModule } from "./modules";
import type { PresentationState } from "./panel-types";
import { PANELS } from "./panels/registry";
import { usePresence } from "./usePresence";
import { ViewHeader } from "./ViewHeader";

/**
 * The read-only face of the workspace: one module at a time under a large
 * header, built from the workspace state, with a detail dialog for the
 * item the user opens. A signed-in viewer also shows up on the project's
 * presence channel with the item they have open.
 */
export function PresentationView() {
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const [query, setQuery] = useState("");
  const [selectedId, setSelectedId] = useState<string | null>(null);

  const module = resolveViewModule(pathname, searchParams.get("module"));
  const { chapters, worldElements, files, projects, activeProjectId, activeProjectTitle, profile } = workspace;
  const activeProject = workspace.workspace?.activeProject ?? null;
  const projectTitle = activeProjectTitle || activeProject?.title || t("view.common.workspace");

  const state: PresentationState = useMemo(
    () => ({ chapters, worldElements, files, projects, activeProject, activeProjectId, projectTitle, profile }),
    [chapters, worldElements, files, projects, activeProject, activeProjectId, projectTitle, profile],
  );
  const counts = useMemo(() => viewCounts(state), [state]);
  const index = useMemo(() => buildIndex(state, t), [state, t]);
  const filtered = useMemo(() => filterIndex(index, query), [index, query]);
  const selected = selectedId ? (index.find((item) => item.id === selectedId) ?? null) : null;
  const activeUsers = usePresence(activeProjectId, profile, selected?.id ?? null);

  const close = useCallback(() => setSelectedId(null), []);
  const Panel = PANELS[module];

  return (
    <div
      data-presentation-view=""
      data-view-module={module}
      className="h-full min-h-[100dvh] overflow-y-auto bg-[#f5f5f7] px-[10px] pb-[88px] pt-4 text-[#1d1d1f] min-[900px]:px-6 min-[900px]:pb-6 min-[900px]:pt-6 md:min-h-0 dark:bg-[#050506] dark:text-[#f5f5f7]"
    >
      <div className="mx-auto flex w-full max-w-[1500px] flex-col gap-5">
        <ViewHeader
          module={module}
          projectTitle={projectTitle}
          projectDescription={activeProject?.description ?? ""}
          query={query}
          onQueryChange={setQuery}
          t={t}
        />
        <Panel
          module={module}
          state={state}
          counts={counts}
          query={query}
          filtered={filtered}
          selectedId={selected?.id ?? null}
          onSelect={setSelectedId}
          activeUsers={activeUsers}
          t={t}
        />
      </div>
      <DetailDialog item={selected} onClose={close} t={t} />
    </div>
  );
}
