"use client";

import { ArrowLeft, ImageIcon, Loader2, Trash2 } from "lucide-react";
import { useCallback, useState } from "react";
import { useImageAddress } from "@/web/entry-kit";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { MediaPickerDialog } from "@/web/manuscript";
import { PageIconButton, PageSection } from "@/web/workspace";
import { BibleRichText, useBibleMentionItems } from "../shared/BibleRichText";
import { ErrorBanner } from "../shared/ErrorBanner";
import { LoreDiagramEditor } from "./LoreDiagramEditor";
import type { LoreAttributeKey, LoreDraft } from "./lore-model";

export interface LoreDetailProps {
  entry: WorldElement;
  draft: LoreDraft;
  dirty: boolean;
  canWrite: boolean;
  deleting: boolean;
  banner: string | null;
  onBack: () => void;
  onDelete: () => void;
  onChange: (change: (draft: LoreDraft) => LoreDraft) => void;
}

const FIELD =
  "h-10 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.85rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 disabled:opacity-60";
const LABEL = "mb-1.5 block text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

const SHORT_FIELDS: { key: LoreAttributeKey; label: string; placeholder?: string; wide?: boolean }[] = [
  { key: "category", label: "lore.field.category", placeholder: "Ex: Concept, Term" },
  { key: "system", label: "lore.field.system" },
  { key: "limitations", label: "lore.field.limitations" },
  { key: "history", label: "lore.field.history" },
  { key: "key_figures", label: "lore.field.figures", wide: true },
];

/** The file name of a stored picture: the last part of its path or address. */
function pictureName(value: string): string {
  if (value.startsWith("data:")) return "Inline picture";
  return value.split(/[/?#]/).filter(Boolean).pop() ?? value;
}

/** The editor of one open lore entry: its fields, reference image, two rich-text sections and the diagram. */
export function LoreDetail({ entry, draft, dirty, canWrite, deleting, banner, onBack, onDelete, onChange }: LoreDetailProps) {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const mentionItems = useBibleMentionItems(workspace.worldElements, entry.project_id);
  const [picking, setPicking] = useState(false);
  const a = draft.attributes;
  const reference = useImageAddress(a.diagram_image_url);
  const setField = (change: Partial<Omit<LoreDraft, "attributes">>) => onChange((d) => ({ ...d, ...change }));
  const setAttribute = (key: LoreAttributeKey, value: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));
  // Kept the same across renders so that typing in the fields above leaves the diagram's canvas alone.
  const setDiagram = useCallback((text: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, diagram_data: text } })), [onChange]);

  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-lore-detail={entry.id}>
      <div className="sticky top-0 z-10 flex h-12 shrink-0 items-center justify-between border-b border-[var(--border-ui)] bg-[var(--background-app)]/90 px-4 backdrop-blur">
        <button type="button" onClick={onBack} className="inline-flex items-center gap-1.5 text-[0.8rem] font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
          Back
        </button>
        <div className="flex items-center gap-2">
          {dirty ? (
            <span data-lore-unsaved="" className="rounded-full bg-amber-500/10 px-2.5 py-1 text-[0.68rem] font-extrabold text-amber-700 dark:text-amber-400">
              {t("common.unsaved")}
            </span>
          ) : null}
          {canWrite ? (
            <PageIconButton icon={deleting ? <Loader2 className="animate-spin" /> : <Trash2 />} tooltip="Delete" variant="danger" disabled={deleting} onClick={onDelete} />
          ) : null}
        </div>
      </div>
      <div className="flex flex-col gap-5 p-5 md:p-8">
        <ErrorBanner message={banner} />
        <PageSection>
          <div className="grid gap-4 md:grid-cols-2">
            <label className="md:col-span-2">
              <span className={LABEL}>{t("lore.field.title")}</span>
              <input className={FIELD} value={draft.name} placeholder="Ex: Magic System, Timeline Event" disabled={!canWrite} onChange={(e) => setField({ name: e.target.value })} />
            </label>
            {SHORT_FIELDS.map((field) => (
              <label key={field.key} className={field.wide ? "md:col-span-2" : undefined}>
                <span className={LABEL}>{t(field.label)}</span>
                <input className={FIELD} value={a[field.key]} placeholder={field.placeholder} disabled={!canWrite} onChange={(e) => setAttribute(field.key, e.target.value)} />
              </label>
            ))}
          </div>
        </PageSection>
        <PageSection title={t("lore.reference.title")} noPadding>
          <div className="flex items-center justify-between gap-3 border-b border-[var(--border-ui)] px-4 py-2.5">
            <span data-reference-bar="" className="min-w-0 truncate text-[0.78rem] text-[var(--text-tertiary)]">
              {a.diagram_image_url ? pictureName(a.diagram_image_url) : t("lore.reference.empty")}
            </span>
            {canWrite ? (
              <button type="button" onClick={() => setPicking(true)} className="shrink-0 rounded-full border border-[var(--border-ui)] px-3 py-1 text-[0.74rem] font-bold text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]">
                {t("lore.reference.change")}
              </button>
            ) : null}
          </div>
          <div className="relative aspect-video w-full overflow-hidden bg-[var(--surface-container)] md:aspect-[21/9]">
            {reference.url ? (
              <>
                <img src={reference.url} alt="" data-lore-reference="" className="h-full w-full object-contain" />
                {canWrite ? (
                  <button
                    type="button"
                    onClick={() => setAttribute("diagram_image_url", "")}
                    className="absolute right-3 top-3 rounded-full bg-red-600/90 px-3 py-1.5 text-[0.74rem] font-bold text-white"
                  >
                    {t("lore.reference.remove")}
                  </button>
                ) : null}
              </>
            ) : (
              <div className="flex h-full flex-col items-center justify-center gap-2 text-[0.8rem] text-[var(--text-tertiary)]">
                <ImageIcon className="h-6 w-6" aria-hidden="true" />
                {t("lore.reference.empty")}
              </div>
            )}
          </div>
        </PageSection>
        <div className="grid gap-5 xl:grid-cols-2">
          <PageSection title={t("lore.field.rules")}>
            <BibleRichText
              value={a.rules}
              onChange={(html) => setAttribute("rules", html)}
              readOnly={!canWrite}
              placeholder={t("lore.placeholder.rules")}
              minHeight="250px"
              mentionItems={mentionItems}
            />
          </PageSection>
          <PageSection title={t("lore.field.description")}>
            <BibleRichText
              value={draft.description}
              onChange={(html) => setField({ description: html })}
              readOnly={!canWrite}
              placeholder={t("lore.placeholder.description")}
              minHeight="250px"
              mentionItems={mentionItems}
            />
          </PageSection>
        </div>
        <PageSection title={t("lore.diagram.title")}>
          <LoreDiagramEditor initialData={a.diagram_data} onChange={setDiagram} readOnly={!canWrite} />
        </PageSection>
      </div>
      {picking && canWrite ? (
        <MediaPickerDialog
          isOpen
          title={t("lore.reference.title")}
          initialImagePath={a.diagram_image_url || null}
          onClose={() => setPicking(false)}
          onSelect={(path) => {
            setAttribute("diagram_image_url", path);
            setPicking(false);
          }}
        />
      ) : null}
    </div>
  );
}
