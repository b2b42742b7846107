"use client";

import { LoaderCircle, Plus, Route } from "lucide-react";
import { useSearchParams } from "next/navigation";
import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { mayWrite, useConfirm, useEntryDraft, useOpStatus } from "@/web/entry-kit";
import { EmptyState, LoadingState, PageButton, PageHeader, PageShell, SaveStatusPill, SearchField } from "@/web/workspace";
import { ArcDetail } from "./ArcDetail";
import { ArchetypeIcon, SegmentBar } from "./arc-visuals";
import {
  ARC_ARCHETYPES,
  type ArcArchetype,
  type ArcBeat,
  type ArcDraft,
  arcColor,
  arcProgress,
  arcUpdates,
  archetypeOf,
  beatsText,
  matchesArc,
  newArcUpdates,
  parseBeats,
  plainSummary,
  readArc,
  sameArc,
} from "./arc-model";

const QUIET_MS = 700;

export function ArcsPage() {
  return (
    <Suspense fallback={null}>
      <ArcsView />
    </Suspense>
  );
}

function ArcsView() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const arcs = useMemo(() => workspace.worldElements.filter((e) => e.type === "arc"), [workspace.worldElements]);
  const characters = useMemo(() => workspace.worldElements.filter((e) => e.type === "character"), [workspace.worldElements]);
  const elements = useRef(workspace.worldElements);
  elements.current = workspace.worldElements;

  // The page's own selection; the address opens an arc when it arrives or changes.
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const addressId = useSearchParams().get("id");
  const appliedAddress = useRef<string | null>(null);
  useEffect(() => {
    if (addressId === null) {
      appliedAddress.current = null;
      return;
    }
    if (appliedAddress.current === addressId) return;
    if (arcs.some((arc) => arc.id === addressId)) {
      appliedAddress.current = addressId;
      setSelectedId(addressId);
    }
  }, [addressId, arcs]);
  const selected = arcs.find((arc) => arc.id === selectedId) ?? null;

  // The outline of the open arc is read once per opening: its text is parsed
  // again only when the stored text itself changes, so beats stored without
  // an id keep the id they were given for as long as the arc stays open.
  const beatCache = useRef<{ id: string; source: string; beats: ArcBeat[] } | null>(null);
  const readOpenBeats = useCallback((arc: WorldElement): ArcBeat[] => {
    const source = beatsText(arc.attributes);
    const cached = beatCache.current;
    if (cached && cached.id === arc.id && cached.source === source) return cached.beats;
    const beats = parseBeats(source);
    beatCache.current = { id: arc.id, source, beats };
    return beats;
  }, []);
  const stored = useMemo(() => (selected ? readArc(selected, readOpenBeats(selected)) : null), [selected, readOpenBeats]);

  const status = useOpStatus(workspace.error, 1500);
  const entry = useEntryDraft<ArcDraft>({
    entryId: selected?.id ?? null,
    stored,
    same: sameArc,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      await workspace.saveWorldElementRecord(id, arcUpdates(fresh, draft));
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, "Save failed"),
  });

  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const [filter, setFilter] = useState<string>("all");
  const [search, setSearch] = useState("");
  const { confirm, dialog } = useConfirm({ confirm: t("common.delete") });

  const create = async (archetype: ArcArchetype) => {
    if (!workspace.activeProjectId) return;
    setMenuOpen(false);
    setCreating(true);
    try {
      let created: WorldElement;
      try {
        created = await workspace.createWorldElementRecord("arc");
      } catch (error) {
        status.failed(error, "Could not create arc");
        return;
      }
      // The arc exists from here on: it opens even when its first save fails.
      try {
        await workspace.saveWorldElementRecord(created.id, newArcUpdates(archetype));
        status.succeeded();
      } catch (error) {
        status.failed(error, "Could not create arc");
      }
      setSelectedId(created.id);
    } finally {
      setCreating(false);
    }
  };

  const remove = async () => {
    if (!selected) return;
    const id = selected.id;
    const name = entry.draft?.name || selected.name;
    if (!(await confirm(`Delete "${name || "this arc"}"?`))) return;
    setDeleting(true);
    try {
      await workspace.deleteWorldElementRecord(id);
      entry.discard(id);
      setSelectedId(null);
    } catch (error) {
      status.failed(error, "Delete failed");
    } finally {
      setDeleting(false);
    }
  };

  const listed = useMemo(() => arcs.filter((arc) => matchesArc(arc, filter, search)), [arcs, filter, search]);
  const pill = <SaveStatusPill state={status.state(entry.saving || creating || deleting)} />;

  if (workspace.loading && arcs.length === 0) {
    return (
      <PageShell padded={false}>
        <LoadingState title={t("dashboard.loading")} description={t("dashboard.loading.desc")} />
      </PageShell>
    );
  }

  if (selected && entry.draft) {
    return (
      <PageShell header={<PageHeader icon={<Route />} title="Arcs" meta={entry.draft.name || "Untitled"} actions={pill} />} padded={false}>
        <ArcDetail
          key={selected.id}
          draft={entry.draft}
          update={entry.update}
          canWrite={canWrite}
          characters={characters}
          chapters={workspace.chapters}
          error={status.error ?? workspace.error}
          deleting={deleting}
          onBack={() => setSelectedId(null)}
          onDelete={() => void remove()}
        />
        {dialog}
      </PageShell>
    );
  }

  const newButton = canWrite ? (
    <div className="relative">
      <PageButton
        size="sm"
        variant="primary"
        icon={creating ? <LoaderCircle className="animate-spin" /> : <Plus />}
        disabled={creating}
        onClick={() => setMenuOpen((open) => !open)}
      >
        New arc
      </PageButton>
      {menuOpen ? <ArchetypeMenu onChoose={(a) => void create(a)} onClose={() => setMenuOpen(false)} /> : null}
    </div>
  ) : null;

  return (
    <PageShell
      header={
        <PageHeader
          icon={<Route />}
          title="Arcs"
          meta={String(listed.length)}
          actions={
            <>
              {pill}
              {newButton}
            </>
          }
        />
      }
      padded={false}
    >
      <div className="flex h-full flex-col gap-5 overflow-y-auto p-5 md:p-8">
        {status.error ?? workspace.error ? (
          <div role="alert" className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            {status.error ?? workspace.error}
          </div>
        ) : null}
        <SearchField value={search} onChange={setSearch} placeholder="Search arcs…" />
        <div className="flex flex-wrap gap-2" role="group" aria-label="Filter arcs">
          {[{ value: "all", label: "All" }, ...ARC_ARCHETYPES].map((option) => (
            <button
              key={option.value}
              type="button"
              aria-pressed={filter === option.value}
              onClick={() => setFilter(option.value)}
              className={cn(
                "rounded-full border px-3 py-1 text-[0.74rem] font-bold",
                filter === option.value ? "border-[var(--primary)] bg-[var(--primary)] text-white" : "border-[var(--border-ui)] text-[var(--text-secondary)]",
              )}
            >
              {option.label}
            </button>
          ))}
        </div>
        {listed.length === 0 ? (
          search.trim() ? (
            <EmptyState icon={<Route />} title="No arcs match" description="Try a different search or filter." />
          ) : (
            <EmptyState
              icon={<Route />}
              title="No arcs yet"
              description="Map out the trajectory of your characters and plots."
              action={canWrite ? <PageButton variant="primary" onClick={() => setMenuOpen(true)}>Create your first arc</PageButton> : undefined}
            />
          )
        ) : (
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
            {listed.map((arc) => (
              <ArcCard key={arc.id} arc={arc} characters={characters} onOpen={() => setSelectedId(arc.id)} />
            ))}
          </div>
        )}
      </div>
      {dialog}
    </PageShell>
  );
}

function ArchetypeMenu({ onChoose, onClose }: { onChoose: (archetype: ArcArchetype) => void; onClose: () => void }) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const outside = (event: PointerEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) onClose();
    };
    document.addEventListener("pointerdown", outside);
    return () => document.removeEventListener("pointerdown", outside);
  }, [onClose]);
  return (
    <div ref={panel} role="menu" data-archetype-menu="" className="absolute right-0 top-full z-30 mt-2 w-[288px] rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-2 shadow-2xl">
      <p className="px-2 py-1.5 text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]">Choose an archetype</p>
      {ARC_ARCHETYPES.map((archetype) => (
        <button
          key={archetype.value}
          type="button"
          role="menuitem"
          onClick={() => onChoose(archetype)}
          className="flex w-full items-center gap-3 rounded-xl px-2 py-2 text-left hover:bg-[var(--surface-state-hover)]"
        >
          <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-lg" style={{ background: `${archetype.color}22`, color: archetype.color }}>
            <ArchetypeIcon archetype={archetype} className="h-4 w-4" />
          </span>
          <span className="min-w-0">
            <span className="block text-[0.8rem] font-bold text-[var(--text-primary)]">{archetype.label}</span>
            <span className="block text-[0.7rem] text-[var(--text-tertiary)]">{archetype.description}</span>
          </span>
        </button>
      ))}
    </div>
  );
}

function ArcCard({ arc, characters, onOpen }: { arc: WorldElement; characters: readonly WorldElement[]; onOpen: () => void }) {
  const read = useMemo(() => readArc(arc, parseBeats(beatsText(arc.attributes), () => "")), [arc]);
  const archetype = archetypeOf(read.arcType);
  const color = arcColor(read);
  const progress = arcProgress(read.beats);
  const summary = plainSummary(read.description).trim();
  const character = characters.find((c) => c.id === read.linkedCharacterId) ?? null;
  return (
    <button
      type="button"
      data-arc-card={arc.id}
      onClick={onOpen}
      className="flex flex-col overflow-hidden rounded-[20px] border border-[var(--border-ui)] bg-[var(--background-surface)] text-left shadow-sm transition-shadow hover:shadow-md"
    >
      <span className="h-1 w-full" style={{ background: color }} />
      <span className="flex flex-col gap-3 p-5">
        <span className="flex items-center gap-2">
          <span className="flex h-8 w-8 items-center justify-center rounded-lg" style={{ background: `${color}22`, color }}>
            <ArchetypeIcon archetype={archetype} className="h-4 w-4" />
          </span>
          <span className="rounded-full px-2 py-0.5 text-[0.66rem] font-bold" style={{ background: `${color}22`, color }}>
            {archetype.label}
          </span>
        </span>
        <span className="truncate text-[0.95rem] font-bold text-[var(--text-primary)]">{read.name || "Untitled arc"}</span>
        <span className="line-clamp-2 text-[0.78rem] text-[var(--text-secondary)]">{summary || "No summary yet."}</span>
        {read.beats.length > 0 ? (
          <span className="flex flex-col gap-1.5">
            <span className="flex justify-between text-[0.7rem] font-bold text-[var(--text-tertiary)]">
              <span>
                {read.beats.length} {read.beats.length === 1 ? "beat" : "beats"}
              </span>
              <span data-arc-progress="">{progress}%</span>
            </span>
            <SegmentBar beats={read.beats} />
          </span>
        ) : null}
        {character ? (
          <span className="flex items-center gap-2 text-[0.74rem] text-[var(--text-secondary)]">
            <span className="flex h-6 w-6 items-center justify-center rounded-full text-[0.66rem] font-black text-white" style={{ background: color }}>
              {(character.name || "?").charAt(0).toUpperCase()}
            </span>
            {character.name}
          </span>
        ) : null}
      </span>
    </button>
  );
}

