"use client";

import { storageShare } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { Frosted, MetricCard, PanelTitle } from "../parts";

const ACCENT = MODULE_STYLES.settings.accent;

function setting(value: unknown, fallback: string): string {
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return typeof value === "string" && value !== "" ? value : fallback;
}

/** A read-only summary of the profile, the active project's settings and the storage in use. */
export function SettingsPanel({ state, t }: PanelProps) {
  const { profile, activeProject } = state;
  const unset = t("view.common.unset");
  const settings = activeProject?.settings ?? null;
  const share = storageShare(profile);
  const rows = [
    { key: "view.settings.profile", value: setting(profile?.name, t("view.empty.unnamedWriter")) },
    { key: "view.settings.activeProject", value: setting(activeProject?.title, t("view.empty.noActiveProject")) },
    { key: "view.settings.dailyGoal", value: setting(settings?.dailyGoal, unset) },
    { key: "view.settings.timer", value: setting(settings?.timerMinutes, unset) },
  ];
  return (
    <div className="flex flex-col gap-5" data-view-panel="settings">
      <div className="grid grid-cols-2 gap-5 min-[1200px]:grid-cols-4">
        <MetricCard label={t("view.settings.language")} value={setting(profile?.language, t("view.common.default"))} accent={ACCENT} />
        <MetricCard label={t("view.settings.experience")} value={setting(profile?.experience_level, unset)} accent={ACCENT} />
        <MetricCard label={t("view.settings.genre")} value={setting(activeProject?.genre, setting(profile?.genre, unset))} accent={ACCENT} />
        <MetricCard label={t("view.settings.entries")} value={state.chapters.length + state.worldElements.length} accent={ACCENT} />
      </div>
      <Frosted className="p-5">
        <PanelTitle>{t("view.settings.workspaceSettings")}</PanelTitle>
        <dl className="grid gap-3 min-[900px]:grid-cols-2">
          {rows.map((row) => (
            <div key={row.key} className="rounded-[16px] bg-[rgba(120,120,128,0.08)] p-4">
              <dt className="text-xs font-semibold uppercase tracking-wide opacity-60">{t(row.key)}</dt>
              <dd className="mt-1 font-semibold">{row.value}</dd>
            </div>
          ))}
          <div className="rounded-[16px] bg-[rgba(120,120,128,0.08)] p-4 min-[900px]:col-span-2">
            <dt className="text-xs font-semibold uppercase tracking-wide opacity-60">{t("view.settings.storage")}</dt>
            <dd className="mt-2">
              <span className="block h-2 overflow-hidden rounded-full bg-[rgba(120,120,128,0.16)]">
                <span className="block h-full rounded-full" style={{ width: `${share}%`, background: MODULE_STYLES.files.accent }} />
              </span>
              <span className="mt-1 block text-sm" data-storage-used="">
                {t("view.settings.storageUsed", { count: share })}
              </span>
            </dd>
          </div>
        </dl>
      </Frosted>
    </div>
  );
}
