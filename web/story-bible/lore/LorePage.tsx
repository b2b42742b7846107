"use client";

import { ScrollText } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useWorldEntryEditing } from "@/web/entry-kit";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PageHeader, PageShell, RingSpinner, SaveStatusPill } from "@/web/workspace";
import { AddEntryButton } from "../shared/AddEntryButton";
import { BiblePage } from "../shared/BibleRichText";
import { EntryListPanel } from "../shared/EntryListPanel";
import { useOpenId } from "../shared/useOpenId";
import { useWiderThan } from "../shared/useWiderThan";
import { LoreDetail } from "./LoreDetail";
import { type LoreDraft, filterLore, loreUpdates, readLoreDraft, sameLoreDraft } from "./lore-model";

const QUIET_MS = 1000;
const SAVED_MS = 2500;
/** Wider than this, a page with nothing open opens the first listed entry. */
const AUTO_OPEN_WIDTH = 1024;

export function LorePage() {
  return (
    <BiblePage>
      <LoreView />
    </BiblePage>
  );
}

function LoreView() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const wide = useWiderThan(AUTO_OPEN_WIDTH);
  const entries = useMemo(() => workspace.worldElements.filter((e) => e.type === "lore"), [workspace.worldElements]);
  const [searchText, setSearchText] = useState("");
  const listed = useMemo(() => filterLore(entries, searchText), [entries, searchText]);
  const { openId, setOpen } = useOpenId("push");
  // A search that hides the open entry closes it.
  const open = listed.find((e) => e.id === openId) ?? null;

  // Opening the first entry by itself replaces the address, so Back leaves the page instead of landing here again.
  const firstListed = listed[0]?.id ?? null;
  useEffect(() => {
    if (open === null && firstListed !== null && wide) setOpen(firstListed, "replace");
  }, [open, firstListed, wide, setOpen]);

  const editing = useWorldEntryEditing<LoreDraft>({
    kind: "lore",
    open,
    read: readLoreDraft,
    same: sameLoreDraft,
    updates: loreUpdates,
    quietMs: QUIET_MS,
    savedMs: SAVED_MS,
    errors: { save: "Unable to save entry.", create: "Unable to create entry.", remove: "Unable to delete entry." },
  });
  const { canWrite, status, entry, creating, deleting } = editing;
  const create = () =>
    editing.create((id) => {
      setSearchText("");
      setOpen(id);
    });
  const remove = () => editing.remove(() => setOpen(null));

  const pill = <SaveStatusPill state={editing.shownState} />;
  const addButton = (small: boolean) =>
    canWrite ? (
      <AddEntryButton small={small} creating={creating} onClick={() => void create()}>
        {t("lore.add")}
      </AddEntryButton>
    ) : null;

  if (workspace.loading && entries.length === 0) {
    return (
      <PageShell padded={false}>
        <div className="flex h-full items-center justify-center">
          <RingSpinner />
        </div>
      </PageShell>
    );
  }

  const title = t("lore.title");
  const header = (
    <PageHeader
      icon={<ScrollText aria-hidden="true" />}
      title={title}
      description={t("lore.description")}
      meta={open ? entry.draft?.name || open.name || "Untitled Entry" : `${listed.length}`}
      actions={
        <>
          {pill}
          {!open ? addButton(false) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <div className="flex h-full min-h-0 w-full">
        <EntryListPanel
          rows={listed.map((e) => ({ id: e.id, title: e.name || "Untitled", subtitle: readLoreDraft(e).attributes.category }))}
          icon={<ScrollText />}
          openId={open?.id ?? null}
          besideOpen
          searchText={searchText}
          searchPlaceholder={t("lore.searchPlaceholder")}
          onSearch={setSearchText}
          onOpen={(id) => setOpen(id)}
          subtitleClassName="uppercase tracking-[0.08em] font-extrabold"
          footer={
            <div className="flex items-center justify-between border-t border-[var(--border-ui)] px-4 py-2 text-[0.72rem] font-bold text-[var(--text-tertiary)]">
              <span data-lore-count="">{`${listed.length} ${title}`}</span>
              {addButton(true)}
            </div>
          }
        />
        {open && entry.draft ? (
          <LoreDetail
            key={open.id}
            entry={open}
            draft={entry.draft}
            dirty={entry.dirty}
            canWrite={canWrite}
            deleting={deleting}
            banner={status.error ?? workspace.error}
            onBack={() => setOpen(null)}
            onDelete={() => void remove()}
            onChange={entry.update}
          />
        ) : (
          <div className="hidden flex-1 flex-col items-center justify-center gap-2 p-8 text-center lg:flex">
            <ScrollText className="h-10 w-10 text-[var(--text-tertiary)]" aria-hidden="true" />
            <p className="text-lg font-bold text-[var(--text-primary)]">{title}</p>
            <p className="max-w-sm text-[0.85rem] text-[var(--text-tertiary)]">{t("lore.noSelection.title")}</p>
          </div>
        )}
      </div>
    </PageShell>
  );
}
