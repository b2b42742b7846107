"use client";

import { ArrowLeft, Box, ImagePlus, Loader2, Search, Trash2 } from "lucide-react";
import { useSearchParams } from "next/navigation";
import { useEffect, useMemo, useState } from "react";
import { EntryPageLoading, readIdList, useImageAddress, useWindowWidth, useWorldEntryEditing } from "@/web/entry-kit";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { MediaPickerDialog } from "@/web/manuscript";
import { PageHeader, PageIconButton, PageSection, PageShell, SaveStatusPill } from "@/web/workspace";
import { LoreAttachPicker } from "../lore-picker/LoreAttachPicker";
import { useOpenId } from "../shared/useOpenId";
import { AddEntryButton } from "../shared/AddEntryButton";
import { BiblePage, BibleRichText, useBibleMentionItems } from "../shared/BibleRichText";
import { ITEM_RARITIES, type ItemAttributeKey, type ItemDraft, filterItems, itemUpdates, rarityLabel, readItemDraft, sameItemDraft } from "./item-model";

const QUIET_MS = 900;
/** Wider than this, a page without an open item opens the first listed one. */
const AUTO_OPEN_WIDTH = 768;

export function ItemsPage() {
  return (
    <BiblePage>
      <ItemsView />
    </BiblePage>
  );
}

function ItemsView() {
  const workspace = useDashboardWorkspace();
  const queryId = useSearchParams().get("id");
  const width = useWindowWidth();

  const items = useMemo(() => workspace.worldElements.filter((e) => e.type === "item"), [workspace.worldElements]);
  const characters = useMemo(() => workspace.worldElements.filter((e) => e.type === "character"), [workspace.worldElements]);
  const [searchText, setSearchText] = useState("");
  const listed = useMemo(() => filterItems(items, searchText), [items, searchText]);

  const { openId, setOpen } = useOpenId("replace");
  // Only items are edited here: an address naming a record of another kind opens nothing.
  const open = items.find((e) => e.id === queryId) ?? items.find((e) => e.id === openId) ?? null;

  // Opening the first item by itself leaves the address as it is.
  useEffect(() => {
    if (open === null && listed.length > 0 && width > AUTO_OPEN_WIDTH) setOpen(listed[0].id, "stay");
  }, [open, listed, width, setOpen]);

  const editing = useWorldEntryEditing<ItemDraft>({
    kind: "item",
    open,
    read: readItemDraft,
    same: sameItemDraft,
    updates: (fresh, draft) => itemUpdates(fresh.attributes, draft),
    quietMs: QUIET_MS,
    errors: { save: "Unable to save entry.", create: "Unable to create entry.", remove: "Unable to delete entry." },
  });
  const { canWrite, status, entry, settledDraft: draft, creating, deleting } = editing;

  const openItem = (id: string) => setOpen(id);
  const close = () => setOpen(null);
  const create = () => editing.create(openItem);
  const remove = () => editing.remove(close);

  const setField = (change: Partial<Omit<ItemDraft, "attributes">>) => entry.update((d) => ({ ...d, ...change }));
  const setAttribute = (key: ItemAttributeKey, value: string) => entry.update((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));

  const pill = <SaveStatusPill state={editing.shownState} />;
  const addButton = (small: boolean) =>
    canWrite ? (
      <AddEntryButton small={small} creating={creating} onClick={() => void create()}>
        Add Item
      </AddEntryButton>
    ) : null;

  if (workspace.loading && items.length === 0) {
    return <EntryPageLoading />;
  }

  const header = (
    <PageHeader
      icon={<Box aria-hidden="true" />}
      title="Items"
      description="Track artifacts, tools, equipment, and story-significant objects."
      meta={open ? draft?.name || open.name || "Untitled Entry" : `${listed.length}`}
      actions={
        <>
          {pill}
          {!open ? addButton(false) : null}
        </>
      }
    />
  );
  const banner = status.error ?? workspace.error;

  return (
    <PageShell header={header} padded={false}>
      <div className="flex h-full min-h-0 w-full">
        <aside
          data-items-list=""
          className={cn(
            "min-h-0 w-full flex-col border-r border-[var(--border-ui)] lg:w-[20rem] lg:shrink-0",
            open ? "hidden lg:flex" : "flex",
          )}
        >
          <div className="relative p-3">
            <Search className="pointer-events-none absolute left-6 top-1/2 h-4 w-4 -translate-y-1/2 text-[var(--text-tertiary)]" aria-hidden="true" />
            <input
              type="text"
              value={searchText}
              onChange={(event) => setSearchText(event.target.value)}
              placeholder="Search items..."
              aria-label="Search items..."
              className="h-10 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] pl-10 pr-4 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60"
            />
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto px-2">
            {listed.length === 0 ? (
              <p className="p-6 text-center text-[0.8rem] text-[var(--text-tertiary)]">No elements found</p>
            ) : (
              listed.map((item) => <ItemRow key={item.id} item={item} active={item.id === open?.id} onOpen={() => openItem(item.id)} />)
            )}
          </div>
          <div className="flex items-center justify-between border-t border-[var(--border-ui)] px-4 py-2 text-[0.72rem] font-bold text-[var(--text-tertiary)]">
            <span data-items-count="">{`${listed.length} Items`}</span>
            {addButton(true)}
          </div>
        </aside>
        {open && draft ? (
          <ItemDetail
            item={open}
            draft={draft}
            characters={characters}
            canWrite={canWrite}
            deleting={deleting}
            pill={pill}
            banner={banner}
            onBack={close}
            onDelete={() => void remove()}
            onField={setField}
            onAttribute={setAttribute}
          />
        ) : (
          <div className="hidden flex-1 flex-col items-center justify-center gap-2 p-8 text-center lg:flex">
            <Box className="h-10 w-10 text-[var(--text-tertiary)]" aria-hidden="true" />
            <p className="text-lg font-bold text-[var(--text-primary)]">Items</p>
            <p className="max-w-sm text-[0.85rem] text-[var(--text-tertiary)]">
              Select an item from the sidebar to edit its properties, upload an illustration, or draft its lore.
            </p>
          </div>
        )}
      </div>
    </PageShell>
  );
}

function ItemRow({ item, active, onOpen }: { item: WorldElement; active: boolean; onOpen: () => void }) {
  const attributes = readItemDraft(item).attributes;
  const cover = useImageAddress(attributes.item_image_url);
  return (
    <button
      type="button"
      data-item-row={item.id}
      aria-current={active ? "true" : undefined}
      onClick={onOpen}
      className={cn(
        "mb-1 flex w-full items-center gap-3 rounded-2xl px-3 py-2 text-left transition hover:bg-[var(--surface-state-hover)]",
        active && "bg-[var(--state-layer-primary)]",
      )}
    >
      <span className="flex h-10 w-10 shrink-0 items-center justify-center overflow-hidden rounded-xl bg-[var(--surface-container)]">
        {cover.url ? (
          <img src={cover.url} alt="" className="h-full w-full object-cover" />
        ) : (
          <Box className="h-4 w-4 text-[var(--text-tertiary)]" aria-hidden="true" />
        )}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-[0.85rem] font-bold text-[var(--text-primary)]">{item.name || "Untitled"}</span>
        <span className="mt-0.5 flex items-center gap-1.5">
          <span data-item-rarity="" className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.62rem] font-extrabold uppercase text-[var(--text-secondary)]">
            {rarityLabel(attributes.rarity)}
          </span>
          {attributes.category ? <span className="truncate text-[0.7rem] text-[var(--text-tertiary)]">{attributes.category}</span> : null}
        </span>
      </span>
    </button>
  );
}

interface ItemDetailProps {
  item: WorldElement;
  draft: ItemDraft;
  characters: WorldElement[];
  canWrite: boolean;
  deleting: boolean;
  pill: React.ReactNode;
  banner: string | null;
  onBack: () => void;
  onDelete: () => void;
  onField: (change: Partial<Omit<ItemDraft, "attributes">>) => void;
  onAttribute: (key: ItemAttributeKey, value: string) => void;
}

const FIELD =
  "h-10 w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] px-3 text-[0.85rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]/60 disabled:opacity-60";
const LABEL = "mb-1.5 block text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

function ItemDetail({ item, draft, characters, canWrite, deleting, pill, banner, onBack, onDelete, onField, onAttribute }: ItemDetailProps) {
  const workspace = useDashboardWorkspace();
  const mentionItems = useBibleMentionItems(workspace.worldElements, item.project_id);
  const [picking, setPicking] = useState(false);
  const a = draft.attributes;
  const cover = useImageAddress(a.item_image_url);
  const rarity = rarityLabel(a.rarity);
  const rarities: string[] = ITEM_RARITIES.includes(rarity as (typeof ITEM_RARITIES)[number]) ? [...ITEM_RARITIES] : [...ITEM_RARITIES, rarity];
  const ownerKnown = a.owner_id === "" || characters.some((c) => c.id === a.owner_id);

  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-item-detail={item.id}>
      <div className="sticky top-0 z-10 flex h-12 items-center justify-between border-b border-[var(--border-ui)] bg-[var(--background-app)]/90 px-4 backdrop-blur">
        <button type="button" onClick={onBack} className="inline-flex items-center gap-1.5 text-[0.8rem] font-bold text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
          Back
        </button>
        <div className="flex items-center gap-2">
          {pill}
          {canWrite ? (
            <PageIconButton
              icon={deleting ? <Loader2 className="animate-spin" /> : <Trash2 />}
              tooltip="Delete"
              variant="danger"
              disabled={deleting}
              onClick={onDelete}
            />
          ) : null}
        </div>
      </div>
      <div className="flex flex-col gap-5 p-5 md:p-8">
        {banner ? (
          <div role="alert" className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            {banner}
          </div>
        ) : null}
        <PageSection>
          <div className="grid gap-4 md:grid-cols-2">
            <label className="md:col-span-2">
              <span className={LABEL}>Entry Name</span>
              <input className={FIELD} value={draft.name} placeholder="Ex: The Master Sword" disabled={!canWrite} onChange={(e) => onField({ name: e.target.value })} />
            </label>
            <label>
              <span className={LABEL}>Rarity</span>
              <select className={FIELD} value={rarity} disabled={!canWrite} onChange={(e) => onAttribute("rarity", e.target.value)} aria-label="Rarity">
                {rarities.map((value) => (
                  <option key={value} value={value}>
                    {value}
                  </option>
                ))}
              </select>
            </label>
            <label>
              <span className={LABEL}>Category</span>
              <input className={FIELD} value={a.category} placeholder="Ex: Weapon, Relic" disabled={!canWrite} onChange={(e) => onAttribute("category", e.target.value)} />
            </label>
            <label>
              <span className={LABEL}>Current Value</span>
              <input className={FIELD} value={a.value} placeholder="Ex: 500 Gold" disabled={!canWrite} onChange={(e) => onAttribute("value", e.target.value)} />
            </label>
            <label>
              <span className={LABEL}>Owner</span>
              <select className={FIELD} value={a.owner_id} disabled={!canWrite} onChange={(e) => onAttribute("owner_id", e.target.value)} aria-label="Owner">
                <option value="">Unassigned</option>
                {characters.map((character) => (
                  <option key={character.id} value={character.id}>
                    {character.name || "Untitled Character"}
                  </option>
                ))}
                {!ownerKnown ? <option value={a.owner_id}>Untitled Character</option> : null}
              </select>
            </label>
          </div>
        </PageSection>
        <PageSection title="Cover Image" noPadding>
          <div className="group relative aspect-video w-full overflow-hidden bg-[var(--surface-container)] md:aspect-[21/9]">
            {a.item_image_url ? (
              <>
                {cover.url ? (
                  <img src={cover.url} alt="" data-item-cover="" className="h-full w-full object-cover" />
                ) : (
                  <div className="h-full w-full bg-gradient-to-br from-[var(--surface-container)] to-[var(--background-surface)]" />
                )}
                {canWrite ? (
                  <div className="absolute inset-0 flex items-center justify-center gap-2 bg-black/30 md:opacity-0 md:transition md:group-hover:opacity-100">
                    <button type="button" onClick={() => setPicking(true)} className="rounded-full bg-white/90 px-4 py-2 text-[0.78rem] font-bold text-black">
                      Change Image
                    </button>
                    <button type="button" onClick={() => onAttribute("item_image_url", "")} className="rounded-full bg-red-600/90 px-4 py-2 text-[0.78rem] font-bold text-white">
                      Remove
                    </button>
                  </div>
                ) : null}
              </>
            ) : (
              <button
                type="button"
                disabled={!canWrite}
                onClick={() => setPicking(true)}
                className="flex h-full w-full flex-col items-center justify-center gap-2 text-[0.82rem] font-bold text-[var(--text-tertiary)] enabled:hover:text-[var(--text-primary)] disabled:cursor-default"
              >
                <ImagePlus className="h-6 w-6" aria-hidden="true" />
                Upload Cover Image
              </button>
            )}
          </div>
        </PageSection>
        <PageSection title="Item Lore & Description">
          <BibleRichText
            key={item.id}
            value={draft.description}
            onChange={(html) => onField({ description: html })}
            readOnly={!canWrite}
            placeholder="Tell the story of this item..."
            minHeight="350px"
            mentionItems={mentionItems}
          />
        </PageSection>
        <PageSection title="Connected Elements">
          <LoreAttachPicker
            attachedLoreIds={readIdList(a.attached_lore)}
            disabled={!canWrite}
            onChange={(ids) => onAttribute("attached_lore", JSON.stringify(ids))}
          />
        </PageSection>
      </div>
      {picking && canWrite ? (
        <MediaPickerDialog
          isOpen
          title="Select item image"
          initialImagePath={a.item_image_url || null}
          onClose={() => setPicking(false)}
          onSelect={(path) => {
            onAttribute("item_image_url", path);
            setPicking(false);
          }}
        />
      ) : null}
    </div>
  );
}
