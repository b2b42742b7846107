"use client";

import { ArrowLeft, Star, Trash2, X } from "lucide-react";
import { useMemo } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { LazyRichTextEditor } from "@/web/editor";
import { PageButton, PageIconButton, PageSection, RingSpinner } from "@/web/workspace";
import { ErrorBanner, storyBibleMentionItems } from "../shared";
import { ENCYCLOPEDIA_CATEGORIES, UNTITLED, categoryOf, linkSeeAlso, linkedEntries, readEntryAttributes, unlinkSeeAlso, type EntryAttributes, type EntryDraft } from "./encyclopedia-model";
import { SeeAlsoPicker } from "./SeeAlsoPicker";
import { TagField } from "./TagField";

export interface EncyclopediaEntryEditorProps {
  entryId: string;
  projectId: string | null;
  draft: EntryDraft;
  /** Changes the draft; the page saves it after its quiet period. */
  onChange: (change: (draft: EntryDraft) => EntryDraft) => void;
  allEntries: readonly WorldElement[];
  allWorldElements: readonly WorldElement[];
  readOnly: boolean;
  onBack: () => void;
  onSelect: (id: string) => void;
  onDelete: () => void;
  deleting: boolean;
  error: string | null;
}

const FIELD = "w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-[0.85rem] text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)] focus:border-[var(--primary)]/60 disabled:opacity-70";
const LABEL = "mb-1.5 block text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

export function EncyclopediaEntryEditor(props: EncyclopediaEntryEditorProps) {
  const { entryId, draft, onChange, allEntries, readOnly } = props;
  const attributes = draft.attributes;
  const category = categoryOf(attributes.category);
  const pinned = attributes.pinned === "1";
  const setAttribute = (key: keyof EntryAttributes, value: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));
  const mentionItems = useMemo(() => storyBibleMentionItems(props.allWorldElements, props.projectId), [props.allWorldElements, props.projectId]);
  const linked = linkedEntries(attributes.see_also, allEntries);

  return (
    <div data-entry-editor={entryId} className="mx-auto flex w-full max-w-4xl flex-col gap-4 p-5 md:p-8">
      <div className="flex items-center justify-between gap-2">
        <PageButton size="sm" variant="ghost" icon={<ArrowLeft />} onClick={props.onBack}>
          Back to wiki
        </PageButton>
        {readOnly ? null : (
          <div className="flex items-center gap-1">
            <PageIconButton
              icon={<Star fill={pinned ? "currentColor" : "none"} />}
              tooltip={pinned ? "Unpin" : "Pin to top"}
              className={pinned ? "text-amber-500" : undefined}
              onClick={() => setAttribute("pinned", pinned ? "" : "1")}
            />
            <PageIconButton icon={props.deleting ? <RingSpinner size={16} /> : <Trash2 />} tooltip="Delete entry" variant="danger" disabled={props.deleting} onClick={props.onDelete} />
          </div>
        )}
      </div>
      <ErrorBanner message={props.error} />
      <section className="overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-sm">
        <div className="h-1.5" style={{ background: category.color }} />
        <div className="flex flex-col gap-4 p-5 md:p-7">
          <CategoryBadge value={attributes.category} tint="18" />
          <input
            type="text"
            aria-label="Entry title"
            placeholder="Entry title"
            value={draft.name}
            readOnly={readOnly}
            onChange={(event) => onChange((d) => ({ ...d, name: event.target.value }))}
            className="w-full bg-transparent text-[1.6rem] font-black text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]"
          />
          <div className="grid gap-4 md:grid-cols-2">
            <label>
              <span className={LABEL}>Also known as</span>
              <input type="text" className={FIELD} placeholder="Comma-separated alternate names…" value={attributes.aliases} readOnly={readOnly} onChange={(event) => setAttribute("aliases", event.target.value)} />
            </label>
            <label>
              <span className={LABEL}>Category</span>
              <select className={FIELD} value={category.value} disabled={readOnly} onChange={(event) => setAttribute("category", event.target.value)}>
                {ENCYCLOPEDIA_CATEGORIES.map((option) => (
                  <option key={option.value} value={option.value}>
                    {option.label}
                  </option>
                ))}
              </select>
            </label>
          </div>
          <div>
            <span className={LABEL}>Tags</span>
            <TagField tags={attributes.tags} readOnly={readOnly} onChange={(tags) => setAttribute("tags", tags)} />
          </div>
          <label>
            <span className={LABEL}>Summary</span>
            <textarea rows={3} className={FIELD} placeholder="A one-paragraph blurb that appears in search results…" value={attributes.summary} readOnly={readOnly} onChange={(event) => setAttribute("summary", event.target.value)} />
          </label>
        </div>
      </section>
      <PageSection title="Article body">
        <LazyRichTextEditor
          key={entryId}
          value={draft.description}
          onChange={(html) => onChange((d) => ({ ...d, description: html }))}
          placeholder="Write the full entry…"
          minHeight="320px"
          readOnly={readOnly}
          mentionItems={mentionItems}
        />
      </PageSection>
      <PageSection
        title="See also"
        action={readOnly ? undefined : <SeeAlsoPicker allEntries={allEntries} currentId={entryId} alreadyLinked={linked.map((e) => e.id)} onPick={(id) => setAttribute("see_also", linkSeeAlso(attributes.see_also, allEntries, id))} />}
      >
        {linked.length === 0 ? (
          <p className="text-[0.82rem] text-[var(--text-tertiary)]">Cross-link related entries — useful for navigation.</p>
        ) : (
          <div className="flex flex-wrap gap-2">
            {linked.map((target) => (
              <span
                key={target.id}
                data-see-also-chip={target.id}
                className="inline-flex items-center gap-1 rounded-full border px-1 py-0.5"
                style={{ borderColor: `${categoryOf(readEntryAttributes(target.attributes).category).color}50` }}
              >
                <button type="button" onClick={() => props.onSelect(target.id)} className="rounded-full px-2 py-0.5 text-[0.78rem] font-bold text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]">
                  {target.name || UNTITLED}
                </button>
                {readOnly ? null : (
                  <button
                    type="button"
                    aria-label={`Unlink ${target.name || UNTITLED}`}
                    title="Remove link"
                    onClick={() => setAttribute("see_also", unlinkSeeAlso(attributes.see_also, allEntries, target.id))}
                    className="rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)]"
                  >
                    <X className="h-3 w-3" aria-hidden="true" />
                  </button>
                )}
              </span>
            ))}
          </div>
        )}
      </PageSection>
    </div>
  );
}

/** A category's label on its tinted colour; `tint` is the background's alpha digits. */
export function CategoryBadge({ value, tint, className }: { value: string; tint: "15" | "18"; className?: string }) {
  const category = categoryOf(value);
  return (
    <span
      data-category-badge={category.value}
      className={cn("inline-flex w-fit items-center rounded-full border px-2 py-0.5 text-[0.62rem] font-black uppercase tracking-[0.1em]", className)}
      style={{ color: category.color, borderColor: `${category.color}40`, background: `${category.color}${tint}` }}
    >
      {category.label}
    </span>
  );
}
