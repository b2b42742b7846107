"use client";

import { Search } from "lucide-react";
import { moduleTextKey, MODULE_STYLES, type ViewModule } from "./modules";
import type { Translate } from "./derivations";
import { Frosted } from "./parts";

export interface ViewHeaderProps {
  module: ViewModule;
  projectTitle: string;
  projectDescription: string;
  query: string;
  onQueryChange: (query: string) => void;
  t: Translate;
}

export function ViewHeader({ module, projectTitle, projectDescription, query, onQueryChange, t }: ViewHeaderProps) {
  const { accent, icon: Icon } = MODULE_STYLES[module];
  return (
    <Frosted className="relative overflow-hidden p-6 min-[900px]:p-10" data-view-header="">
      <span
        aria-hidden="true"
        className="pointer-events-none absolute -right-24 -top-24 size-80 rounded-full opacity-40 blur-3xl"
        style={{ background: accent }}
      />
      <div className="relative flex min-h-[222px] flex-col justify-between gap-6 min-[900px]:min-h-[250px] min-[1200px]:flex-row min-[1200px]:items-start">
        <div className="min-w-0 flex-1">
          <span className="inline-flex items-center gap-2 rounded-full px-3 py-1 text-xs font-semibold" style={{ background: `${accent}1f`, color: accent }}>
            <Icon size={14} aria-hidden="true" />
            {t(moduleTextKey(module, "kicker"))} / {t("view.mode.label")}
          </span>
          <h1 className="mt-4 text-[2.45rem] font-bold leading-[1.05] tracking-tight min-[900px]:text-[4.8rem]">{t(moduleTextKey(module, "title"))}</h1>
          <p className="mt-4 max-w-3xl opacity-75">
            {projectTitle}: {projectDescription || t(moduleTextKey(module, "description"))}
          </p>
        </div>
        <div className="w-full min-[1200px]:w-[360px] min-[1200px]:shrink-0">
          <label className="flex h-12 items-center gap-2 rounded-full border border-[rgba(120,120,128,0.22)] bg-[rgba(255,255,255,0.6)] px-4 focus-within:shadow-[0_0_0_3px_rgba(0,122,255,0.25)] dark:bg-[rgba(255,255,255,0.06)]">
            <Search size={18} aria-hidden="true" className="opacity-60" />
            <input
              type="search"
              value={query}
              onChange={(event) => onQueryChange(event.target.value)}
              placeholder={t("view.search.placeholder")}
              aria-label={t("view.search.placeholder")}
              className="min-w-0 flex-1 bg-transparent outline-none"
            />
          </label>
        </div>
      </div>
    </Frosted>
  );
}
