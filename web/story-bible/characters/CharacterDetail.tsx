"use client";

import { ArrowLeft, Backpack, Briefcase, Calendar, Globe, ImageIcon, ImagePlus, Loader2, Plus, Shield, Sparkles, Trash2, User, X } from "lucide-react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { memo, type ReactNode, useCallback, useState } from "react";
import type { MentionItem } from "@/web/editor";
import { moduleAddress, plainText, readIdList, useImageAddress, useWindowWidth } from "@/web/entry-kit";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { MediaPickerDialog } from "@/web/manuscript";
import { PageButton, PageIconButton, PageSection, SaveStatusPill, type SaveState } from "@/web/workspace";
import { LoreAttachPicker } from "../lore-picker/LoreAttachPicker";
import { BibleRichText, StoredTextPreview, useBibleEditorLoaded, useBibleMentionItems } from "../shared/BibleRichText";
import { type CharacterDraft, type CharacterTextKey, type CharacterVariant, backpackOf, nextVariantLabel } from "./character-model";
import { useStagedCount } from "./useStagedCount";

const BREADCRUMB_WIDTH = 768;

export interface CharacterDetailProps {
  character: WorldElement;
  draft: CharacterDraft;
  dirty: boolean;
  saving: boolean;
  canWrite: boolean;
  deleting: boolean;
  pillState: SaveState;
  banner: string | null;
  onBack: () => void;
  onDelete: () => void;
  onChange: (change: (draft: CharacterDraft) => CharacterDraft) => void;
  /** Saves the draft at once (after the changes already made). */
  onSaveNow: () => Promise<void>;
}

type Tab = "overview" | "variants" | "backpack";

type RichTextKey = CharacterTextKey | "description";
/** The rich-text fields in the order their editors mount: those in the first view first. */
const RICH_TEXT_ORDER: RichTextKey[] = ["summary", "description", "notes", "appearance", "personality", "conflict", "arc"];

const SHORT_FIELDS: { key: CharacterTextKey; label: string; placeholder: string; icon: ReactNode }[] = [
  { key: "role", label: "Role", placeholder: "Role", icon: <Shield aria-hidden="true" /> },
  { key: "status", label: "Status", placeholder: "Status", icon: <Sparkles aria-hidden="true" /> },
  { key: "age", label: "Age", placeholder: "Age", icon: <Calendar aria-hidden="true" /> },
  { key: "nationality", label: "Nationality", placeholder: "Origin", icon: <Globe aria-hidden="true" /> },
  { key: "occupation", label: "Occupation", placeholder: "Job", icon: <Briefcase aria-hidden="true" /> },
];

export function CharacterDetail(props: CharacterDetailProps) {
  const { character, draft, dirty, saving, canWrite, deleting, pillState, banner, onBack, onDelete, onChange, onSaveNow } = props;
  const workspace = useDashboardWorkspace();
  const router = useRouter();
  const pathname = usePathname();
  const search = useSearchParams().toString();
  const width = useWindowWidth();
  const mentionItems = useBibleMentionItems(workspace.worldElements, character.project_id);
  const backpack = backpackOf(workspace.worldElements, character.id);
  const [tab, setTab] = useState<Tab>("overview");
  const [picker, setPicker] = useState<"portrait" | "variant" | null>(null);
  const [portraitSaving, setPortraitSaving] = useState(false);
  const portrait = useImageAddress(draft.attributes.image_path, false);

  const setText = (key: CharacterTextKey, value: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));
  const setRichText = useCallback(
    (key: RichTextKey, html: string) =>
      onChange((d) => (key === "description" ? { ...d, description: html } : { ...d, attributes: { ...d.attributes, [key]: html } })),
    [onChange],
  );
  const setVariants = (change: (variants: CharacterVariant[]) => CharacterVariant[]) => onChange((d) => ({ ...d, variants: change(d.variants) }));
  const openItem = (id: string) => router.push(moduleAddress(pathname, search, "items", id));

  const choosePortrait = async (path: string) => {
    setPicker(null);
    onChange((d) => ({ ...d, attributes: { ...d.attributes, image_path: path, image_updated_at: new Date().toISOString() } }));
    setPortraitSaving(true);
    try {
      await onSaveNow();
    } finally {
      setPortraitSaving(false);
    }
  };
  const addVariant = async (path: string) => {
    setVariants((variants) => [...variants, { id: crypto.randomUUID(), label: nextVariantLabel(variants), imagePath: path }]);
    await onSaveNow();
    setPicker(null);
  };
  const removeVariant = (id: string) => {
    setVariants((variants) => variants.filter((v) => v.id !== id));
    void onSaveNow();
  };

  const detailPill: SaveState = pillState === "saved" && dirty ? "idle" : pillState;
  // The seven editors mount one per task, in the order the eye meets them,
  // once the editor's modules have loaded, the first in the task after the
  // detail's own first render, so that the character shows before any
  // editor is built; until its editor is there a field shows its text,
  // which cannot be typed into, so nothing typed is lost.
  const staged = useStagedCount(RICH_TEXT_ORDER.length, 0, useBibleEditorLoaded());
  const richText = (key: RichTextKey, placeholder: string, minHeight: string) => (
    <RichTextField
      field={key}
      value={key === "description" ? draft.description : draft.attributes[key]}
      editing={RICH_TEXT_ORDER.indexOf(key) < staged}
      readOnly={!canWrite}
      placeholder={placeholder}
      minHeight={minHeight}
      mentionItems={mentionItems}
      onField={setRichText}
    />
  );

  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-character-detail={character.id}>
      <div className="sticky top-0 z-10 flex h-12 shrink-0 items-center justify-between border-b border-[var(--border-ui)] bg-[var(--background-app)]/90 px-4 backdrop-blur">
        <div className="flex min-w-0 items-center gap-2">
          <button type="button" onClick={onBack} className="inline-flex items-center gap-1.5 text-[0.8rem] font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
            <ArrowLeft className="h-4 w-4" aria-hidden="true" />
            Back
          </button>
          {width >= BREADCRUMB_WIDTH ? (
            <span className="flex min-w-0 items-center gap-2 text-[0.8rem] text-[var(--text-tertiary)]">
              <span>/</span>
              <span className="truncate font-bold text-[var(--text-primary)]">{draft.name || "Unnamed Character"}</span>
            </span>
          ) : null}
        </div>
        <div className="flex items-center gap-2">
          {canWrite ? (
            <>
              <SaveStatusPill state={detailPill} />
              {dirty && !saving ? (
                <PageButton size="sm" variant="primary" onClick={() => void onSaveNow()}>
                  Save
                </PageButton>
              ) : null}
              <PageIconButton icon={<Trash2 />} tooltip="Delete" variant="danger" disabled={deleting} onClick={onDelete} />
            </>
          ) : (
            <span className="rounded-full bg-[var(--surface-container)] px-3 py-1 text-[0.66rem] font-extrabold uppercase tracking-[0.12em] text-[var(--text-secondary)]">
              View Only
            </span>
          )}
        </div>
      </div>

      <div className="flex flex-col gap-5 p-5 md:p-8">
        {banner ? (
          <div role="alert" className="rounded-2xl bg-amber-500/10 px-4 py-3 text-[0.82rem] font-bold text-amber-700 dark:text-amber-400">
            {banner}
          </div>
        ) : null}

        <PageSection>
          <div className="flex flex-col gap-5 md:flex-row">
            <button
              type="button"
              aria-label="Select Subject Portrait"
              data-portrait-tile=""
              disabled={!canWrite}
              onClick={() => setPicker("portrait")}
              className="group relative flex h-36 w-36 shrink-0 items-center justify-center overflow-hidden rounded-3xl bg-[var(--surface-container)] disabled:cursor-default"
            >
              {portrait.loading || portraitSaving ? (
                <Loader2 className="h-6 w-6 animate-spin text-[var(--text-tertiary)]" aria-hidden="true" />
              ) : portrait.url ? (
                <img src={portrait.url} alt="" data-portrait="" className="h-full w-full object-cover" />
              ) : (
                <User className="h-10 w-10 text-[var(--text-tertiary)]" aria-hidden="true" />
              )}
              {canWrite ? (
                <span className="absolute inset-0 flex items-center justify-center bg-black/40 opacity-0 transition group-hover:opacity-100">
                  <ImagePlus className="h-6 w-6 text-white" aria-hidden="true" />
                </span>
              ) : null}
            </button>
            <div className="flex min-w-0 flex-1 flex-col gap-4">
              <input
                value={draft.name}
                placeholder="Unnamed Character"
                aria-label="Name"
                disabled={!canWrite}
                onChange={(e) => onChange((d) => ({ ...d, name: e.target.value }))}
                className="w-full bg-transparent text-2xl font-black text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)] disabled:opacity-80"
              />
              <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-5">
                {SHORT_FIELDS.map((field) => (
                  <label key={field.key} className="flex flex-col gap-1">
                    <span className="flex items-center gap-1.5 text-[0.62rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)] [&_svg]:h-3 [&_svg]:w-3">
                      {field.icon}
                      {field.label}
                    </span>
                    <input
                      value={draft.attributes[field.key]}
                      placeholder={field.placeholder}
                      aria-label={field.label}
                      disabled={!canWrite}
                      onChange={(e) => setText(field.key, e.target.value)}
                      className="h-9 rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 disabled:opacity-70"
                    />
                  </label>
                ))}
              </div>
            </div>
          </div>
        </PageSection>

        <div role="tablist" className="inline-flex self-start rounded-full bg-[var(--surface-container)] p-1">
          {(
            [
              ["overview", "Overview"],
              ["variants", "Variants"],
              ["backpack", "Backpack"],
            ] as const
          ).map(([value, label]) => (
            <button
              key={value}
              type="button"
              role="tab"
              aria-selected={tab === value}
              onClick={() => setTab(value)}
              className={cn(
                "rounded-full px-4 py-1.5 text-[0.76rem] font-extrabold text-[var(--text-secondary)]",
                tab === value && "bg-[var(--background-surface)] text-[var(--text-primary)] shadow-sm",
              )}
            >
              {label}
            </button>
          ))}
        </div>

        {tab === "overview" ? (
          <div className="grid gap-5 lg:grid-cols-3">
            <div className="flex flex-col gap-5 lg:col-span-2">
              <PageSection title="Summary">{richText("summary", "A quick blurb about this character…", "60px")}</PageSection>
              <PageSection title="Full Background">
                {richText("description", "Backstory, formative events…", "240px")}
              </PageSection>
              <div className="grid gap-5 md:grid-cols-2">
                <PageSection title="Appearance">{richText("appearance", "Looks, voice, signature gestures…", "140px")}</PageSection>
                <PageSection title="Personality">{richText("personality", "Inner life, quirks, fears…", "140px")}</PageSection>
              </div>
              <PageSection title="Character Arc">
                <div className="flex flex-col gap-4">
                  {richText("conflict", "What's the central conflict?", "80px")}
                  {richText("arc", "How do they change?", "80px")}
                </div>
              </PageSection>
            </div>
            <div className="flex flex-col gap-5">
              <PageSection title="Links">
                <div className="flex flex-col gap-3">
                  <LoreAttachPicker
                    attachedLoreIds={readIdList(draft.attached_lore)}
                    disabled={!canWrite}
                    onChange={(ids) => onChange((d) => ({ ...d, attached_lore: keepOthers(d.attached_lore, ids) }))}
                  />
                  {backpack.map((item) => (
                    <a
                      key={item.id}
                      href={moduleAddress(pathname, search, "items", item.id)}
                      data-item-link={item.id}
                      onClick={(event) => {
                        event.preventDefault();
                        openItem(item.id);
                      }}
                      className="inline-flex items-center gap-2 text-[0.8rem] font-bold text-[var(--primary)] hover:underline"
                    >
                      <Backpack className="h-3.5 w-3.5" aria-hidden="true" />
                      {item.name || "Untitled"}
                    </a>
                  ))}
                </div>
              </PageSection>
              <PageSection title="Notes">{richText("notes", "Side notes, working ideas…", "220px")}</PageSection>
            </div>
          </div>
        ) : null}

        {tab === "variants" ? (
          <div className="flex flex-col gap-4">
            {canWrite ? (
              <PageButton variant="primary" size="sm" icon={<Plus />} className="self-start" onClick={() => setPicker("variant")}>
                Add New Variant
              </PageButton>
            ) : null}
            <div className="grid grid-cols-2 gap-4 md:grid-cols-3 xl:grid-cols-4">
              {draft.variants.map((variant) => (
                <VariantCard
                  key={variant.id}
                  variant={variant}
                  canWrite={canWrite}
                  onRemove={() => removeVariant(variant.id)}
                  onLabel={(label) => setVariants((variants) => variants.map((v) => (v.id === variant.id ? { ...v, label } : v)))}
                  onLabelDone={() => void onSaveNow()}
                />
              ))}
            </div>
          </div>
        ) : null}

        {tab === "backpack" ? (
          backpack.length === 0 ? (
            <p className="rounded-2xl border border-dashed border-[var(--border-ui)] p-8 text-center text-[0.85rem] text-[var(--text-tertiary)]">
              No items belong to this character yet.
            </p>
          ) : (
            <div className="grid gap-3 md:grid-cols-2">
              {backpack.map((item) => (
                <button
                  key={item.id}
                  type="button"
                  data-backpack-item={item.id}
                  onClick={() => openItem(item.id)}
                  className="flex flex-col gap-1 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 text-left hover:bg-[var(--surface-state-hover)]"
                >
                  <span className="text-[0.88rem] font-bold text-[var(--text-primary)]">{item.name || "Untitled"}</span>
                  <span className="line-clamp-2 text-[0.76rem] text-[var(--text-tertiary)]">{plainText(item.description ?? "")}</span>
                </button>
              ))}
            </div>
          )
        ) : null}
      </div>

      {picker !== null && canWrite ? (
        <MediaPickerDialog
          isOpen
          title={picker === "portrait" ? "Select Subject Portrait" : "Variants"}
          initialImagePath={picker === "portrait" ? draft.attributes.image_path || null : null}
          onClose={() => setPicker(null)}
          onSelect={(path) => void (picker === "portrait" ? choosePortrait(path) : addVariant(path))}
        />
      ) : null}
    </div>
  );
}

interface RichTextFieldProps {
  field: RichTextKey;
  value: string;
  /** Whether its editor is mounted yet; until then the stored text shows. */
  editing: boolean;
  readOnly: boolean;
  placeholder: string;
  minHeight: string;
  mentionItems: MentionItem[];
  onField: (field: RichTextKey, html: string) => void;
}

// One rich-text field, drawn again only when its own props change: the
// editors mount one per task and the detail renders at each step, and a
// letter typed into one field changes only that field, so the editors
// already there are not rendered again every time.
const RichTextField = memo(function RichTextField({ field, value, editing, readOnly, placeholder, minHeight, mentionItems, onField }: RichTextFieldProps) {
  if (!editing) return <StoredTextPreview html={value} placeholder={placeholder} minHeight={minHeight} />;
  return (
    <BibleRichText
      value={value}
      onChange={(html) => onField(field, html)}
      readOnly={readOnly}
      placeholder={placeholder}
      minHeight={minHeight}
      mentionItems={mentionItems}
    />
  );
});

/** The picker's new ids, with the entries of the stored list it does not show (non-text entries) kept in front. */
function keepOthers(previous: readonly unknown[], ids: string[]): unknown[] {
  return [...previous.filter((entry) => typeof entry !== "string"), ...ids];
}

function VariantCard({
  variant,
  canWrite,
  onRemove,
  onLabel,
  onLabelDone,
}: {
  variant: CharacterVariant;
  canWrite: boolean;
  onRemove: () => void;
  onLabel: (label: string) => void;
  onLabelDone: () => void;
}) {
  const image = useImageAddress(variant.imagePath, false);
  return (
    <div data-variant={variant.id} className="group relative flex flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-2">
      <div className="flex aspect-[5/6] items-center justify-center overflow-hidden rounded-xl bg-[var(--surface-container)]">
        {image.url ? <img src={image.url} alt="" className="h-full w-full object-cover" /> : <ImageIcon className="h-8 w-8 text-[var(--text-tertiary)]" aria-hidden="true" />}
      </div>
      {canWrite ? (
        <button
          type="button"
          aria-label="Remove variant"
          onClick={onRemove}
          className="absolute right-3 top-3 rounded-full bg-black/60 p-1 text-white opacity-0 transition group-hover:opacity-100"
        >
          <X className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      ) : null}
      <input
        value={variant.label}
        readOnly={!canWrite}
        aria-label="Variant label"
        onChange={(e) => onLabel(e.target.value)}
        onBlur={() => {
          if (canWrite) onLabelDone();
        }}
        className="w-full bg-transparent text-center text-[0.8rem] font-bold text-[var(--text-primary)] outline-none"
      />
    </div>
  );
}
