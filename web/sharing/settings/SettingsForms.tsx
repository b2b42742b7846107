"use client";

import Link from "next/link";
import type { FormEvent, ReactNode } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { LanguageSelect } from "@/web/foundation/language/LanguageSelect";
import { ThemeToggle } from "@/web/foundation/theme/ThemeToggle";
import { PageButton, PageSection } from "@/web/workspace";
import { EXPERIENCE_LEVELS, type ProfileForm, type ProjectForm } from "./settings-model";

const INPUT =
  "w-full rounded-2xl border border-[var(--border-ui)] bg-[var(--background-app)] px-4 py-2.5 text-sm text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60";

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1.5 text-[0.72rem] font-bold uppercase tracking-[0.1em] text-[var(--text-secondary)]">
      {label}
      {children}
    </label>
  );
}

const submitted = (save: () => void) => (event: FormEvent) => {
  event.preventDefault();
  save();
};

export interface ProfileTabProps {
  form: ProfileForm;
  onChange: (form: ProfileForm) => void;
  changed: boolean;
  saving: boolean;
  onSave: () => void;
}

export function ProfileTab({ form, onChange, changed, saving, onSave }: ProfileTabProps) {
  const { t } = useLanguage();
  return (
    <PageSection title={t("settings.tabs.profile")}>
      <form onSubmit={submitted(onSave)} className="flex flex-col gap-4" data-settings-form="profile">
        <p className="text-sm text-[var(--text-secondary)]">{t("settings.description")}</p>
        <Field label={t("settings.fields.display_name")}>
          <input name="name" className={INPUT} value={form.name} onChange={(event) => onChange({ ...form, name: event.target.value })} />
        </Field>
        <Field label={t("settings.fields.favorite_genre")}>
          <input name="genre" className={INPUT} value={form.genre} onChange={(event) => onChange({ ...form, genre: event.target.value })} />
        </Field>
        <Field label={t("settings.fields.experience_level")}>
          <select name="experience_level" className={INPUT} value={form.experience_level} onChange={(event) => onChange({ ...form, experience_level: event.target.value })}>
            <option value="">{t("settings.fields.level_placeholder")}</option>
            {EXPERIENCE_LEVELS.map((level) => (
              <option key={level.value} value={level.value}>
                {t(level.labelKey)}
              </option>
            ))}
          </select>
        </Field>
        <div>
          <PageButton type="submit" variant="primary" disabled={!changed || saving}>
            {saving ? "Saving…" : t("settings.actions.save_profile")}
          </PageButton>
        </div>
      </form>
    </PageSection>
  );
}

export interface ProjectTabProps {
  form: ProjectForm;
  onChange: (form: ProjectForm) => void;
  changed: boolean;
  saving: boolean;
  onSave: () => void;
}

export function ProjectTab({ form, onChange, changed, saving, onSave }: ProjectTabProps) {
  const { t } = useLanguage();
  return (
    <PageSection title={t("settings.tabs.project")}>
      <form onSubmit={submitted(onSave)} className="flex flex-col gap-4" data-settings-form="project">
        <p className="text-sm text-[var(--text-secondary)]">{t("settings.project.overview")}</p>
        <Field label={t("settings.fields.project_title")}>
          <input name="title" className={INPUT} value={form.title} onChange={(event) => onChange({ ...form, title: event.target.value })} />
        </Field>
        <Field label={t("settings.fields.genre")}>
          <input name="genre" className={INPUT} value={form.genre} onChange={(event) => onChange({ ...form, genre: event.target.value })} />
        </Field>
        <Field label={t("settings.fields.project_description")}>
          <textarea
            name="description"
            rows={5}
            className={`${INPUT} resize-y`}
            value={form.description}
            onChange={(event) => onChange({ ...form, description: event.target.value })}
          />
        </Field>
        <div>
          <PageButton type="submit" variant="primary" disabled={!changed || saving}>
            {saving ? "Saving…" : t("settings.actions.save_project")}
          </PageButton>
        </div>
      </form>
    </PageSection>
  );
}

function Tile({ title, subtitle, children }: { title: string; subtitle: string; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-4 rounded-2xl border border-[var(--border-ui)] p-4">
      <div>
        <p className="text-sm font-extrabold text-[var(--text-primary)]">{title}</p>
        <p className="text-xs text-[var(--text-tertiary)]">{subtitle}</p>
      </div>
      {children}
    </div>
  );
}

export function SystemTab() {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-6">
      <PageSection title={t("dashboard.settings")}>
        <p className="mb-4 text-sm text-[var(--text-secondary)]">Keep the workspace comfortable without digging through separate menus.</p>
        <div className="grid gap-3 md:grid-cols-2">
          <Tile title="Theme" subtitle="Color scheme">
            <ThemeToggle />
          </Tile>
          <Tile title="Language" subtitle="App language">
            <LanguageSelect />
          </Tile>
        </div>
      </PageSection>
      <PageSection title="Danger Zone" className="border-red-500/50">
        <p className="mb-4 text-sm text-[var(--text-secondary)]">These actions are permanent and cannot be undone.</p>
        <div className="flex items-center justify-between gap-4 rounded-2xl border border-red-500/30 bg-red-500/5 p-4" data-danger-zone="">
          <div>
            <p className="text-sm font-extrabold text-red-600">Delete Account</p>
            <p className="text-xs text-[var(--text-secondary)]">Permanently remove your account and all associated data.</p>
          </div>
          <Link href="/account/delete" className="rounded-full bg-red-600 px-4 py-2 text-sm font-extrabold text-white hover:bg-red-700">
            Delete
          </Link>
        </div>
      </PageSection>
    </div>
  );
}
