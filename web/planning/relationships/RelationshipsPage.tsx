"use client";

import type { Connection, EdgeChangeset, NodeChangeset } from "@xyflow/react";
import { LayoutGrid, LoaderCircle, Lock, LockOpen, Plus, SlidersHorizontal, Trash2, UserPlus, Users } from "lucide-react";
import { useRouter } from "next/navigation";
import { type ReactNode, Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { createCharacterImageSignedUrl, getCharacterImagePath, type WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { mayWrite, useEntryDraft, useEntrySelection, useOpStatus } from "@/web/entry-kit";
import { PageShell, RingSpinner, SaveStatusPill, useCompact } from "@/web/workspace";
import { GraphCanvas } from "@/web/graph";
import {
  ACCENTS,
  autoLayout,
  carryTransient,
  characterNode,
  characterSubtitle,
  connect,
  CONNECTION_KINDS,
  deleteSelection,
  type Graph,
  isRelationshipTree,
  newTreeAttributes,
  nodeCharacter,
  readTree,
  sameTree,
  setEdgeLabel,
  setNodeAccent,
  type TreeDraft,
  type TreeEdge,
  type TreeNode,
  treeUpdates,
  unplacedCharacters,
} from "./tree-model";

const QUIET_MS = 900;

export function RelationshipsPage() {
  return (
    <Suspense fallback={null}>
      <RelationshipsView />
    </Suspense>
  );
}

const INPUT = "w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]";
const LABEL = "flex flex-col gap-1 text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

function RelationshipsView() {
  const { t } = useLanguage();
  const router = useRouter();
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const narrow = useCompact();
  // With no tree in the address, wide windows open the first one.
  const wideWindow = typeof window !== "undefined" && window.innerWidth > 1024;

  const trees = useMemo(() => workspace.worldElements.filter(isRelationshipTree), [workspace.worldElements]);
  const characters = useMemo(() => workspace.worldElements.filter((e) => e.type === "character"), [workspace.worldElements]);
  const { selectedId, select } = useEntrySelection(useMemo(() => trees.map((e) => e.id), [trees]), wideWindow);
  const selected = trees.find((e) => e.id === selectedId) ?? null;
  const elements = useRef(workspace.worldElements);
  elements.current = workspace.worldElements;

  const shown = useRef<Graph | null>(null);
  const stored = useMemo(() => {
    if (!selected) return null;
    const read = readTree(selected);
    return { ...read, graph: carryTransient(read.graph, shown.current) };
  }, [selected]);

  const status = useOpStatus(workspace.error, 2200);
  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const entry = useEntryDraft<TreeDraft>({
    entryId: selected?.id ?? null,
    stored,
    same: sameTree,
    quietMs: QUIET_MS,
    canWrite,
    save: async (id, draft) => {
      const fresh = elements.current.find((e) => e.id === id);
      await workspace.saveWorldElementRecord(id, treeUpdates(fresh, draft));
    },
    onSaved: status.succeeded,
    onError: (error) => status.failed(error, t("world.error.save")),
  });
  const draft = entry.draft;
  shown.current = draft?.graph ?? null;

  const [menuOpen, setMenuOpen] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [locked, setLocked] = useState(false);
  useEffect(() => {
    const unlock = () => setLocked(false);
    window.addEventListener("resize", unlock);
    return () => window.removeEventListener("resize", unlock);
  }, []);

  const setGraph = useCallback((change: (graph: Graph) => Graph) => entry.update((d) => ({ ...d, graph: change(d.graph) })), [entry]);
  const onNodesChange = useCallback((changes: NodeChangeset<TreeNode>) => setGraph((g) => ({ ...g, nodes: changes.applyTo(g.nodes) })), [setGraph]);
  const onEdgesChange = useCallback((changes: EdgeChangeset<TreeEdge>) => setGraph((g) => ({ ...g, edges: changes.applyTo(g.edges) })), [setGraph]);
  const onConnect = useCallback(
    (connection: Connection) => {
      if (canWrite) setGraph((g) => ({ ...g, edges: connect(g.edges, connection, Date.now()) }));
    },
    [setGraph, canWrite],
  );

  const nodes = draft?.graph.nodes ?? [];
  const edges = draft?.graph.edges ?? [];
  const selectedNode = nodes.find((n) => n.selected) ?? null;
  const selectedEdge = edges.find((e) => e.selected) ?? null;
  const unplaced = unplacedCharacters(nodes, characters);
  const placedCount = characters.length - unplaced.length;

  const deleteSelected = () => {
    if (!canWrite) return;
    setGraph((g) => deleteSelection(g, g.nodes.find((n) => n.selected)?.id ?? null, g.edges.find((e) => e.selected)?.id ?? null));
  };
  const updateNode = (id: string, change: (node: TreeNode) => TreeNode) => setGraph((g) => ({ ...g, nodes: g.nodes.map((n) => (n.id === id ? change(n) : n)) }));
  const updateEdge = (id: string, change: (edge: TreeEdge) => TreeEdge) => setGraph((g) => ({ ...g, edges: g.edges.map((e) => (e.id === id ? change(e) : e)) }));

  const createTree = async () => {
    setCreating(true);
    try {
      const created = await workspace.createWorldElementRecord("lore_diagram");
      try {
        await workspace.saveWorldElementRecord(created.id, { attributes: newTreeAttributes(created.attributes) });
        status.succeeded();
      } catch (error) {
        status.failed(error, t("world.error.create"));
      }
      select(created.id, "replace");
    } catch (error) {
      status.failed(error, t("world.error.create"));
    } finally {
      setCreating(false);
    }
  };

  const deleteTree = async () => {
    if (!selected) return;
    const id = selected.id;
    setDeleting(true);
    try {
      await workspace.deleteWorldElementRecord(id);
      entry.discard(id);
      select(null, "replace");
      status.succeeded();
    } catch (error) {
      status.failed(error, t("world.error.delete"));
    } finally {
      setDeleting(false);
    }
  };

  const banner = status.error ?? workspace.error;
  const pill = <SaveStatusPill state={status.state(entry.saving || creating || deleting)} />;
  const newTree = canWrite ? (
    <button
      type="button"
      disabled={creating}
      onClick={() => void createTree()}
      className="flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-3 text-[0.76rem] font-bold text-white disabled:opacity-50"
    >
      {creating ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Plus className="h-3.5 w-3.5" aria-hidden="true" />}
      {t("rel.new_tree")}
    </button>
  ) : null;

  if (workspace.loading && trees.length === 0) {
    return (
      <div role="status" className="flex h-full items-center justify-center">
        <RingSpinner size={40} />
      </div>
    );
  }

  const inspector = draft ? (
    <Inspector
      draft={draft}
      canWrite={canWrite}
      characters={characters}
      selectedNode={selectedNode}
      selectedEdge={selectedEdge}
      unplacedCount={unplaced.length}
      deleting={deleting}
      onDraft={(patch) => entry.update((d) => ({ ...d, ...patch }))}
      onNode={updateNode}
      onEdge={updateEdge}
      onDeleteSelected={deleteSelected}
      onDeleteTree={() => void deleteTree()}
      onOpenCharacter={(id) => {
        setSheetOpen(false);
        router.push(`/dashboard/characters?id=${encodeURIComponent(id)}`);
      }}
    />
  ) : null;

  return (
    <PageShell maxWidth={false} padded={false}>
      <div className="flex h-full flex-col">
        <header data-page-header="" className="flex h-14 shrink-0 items-center justify-between gap-3 border-b border-[var(--border-ui)] bg-[var(--background-surface)]/80 px-4">
          <div className="flex min-w-0 items-center gap-2">
            <Users className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
            <h1 className="font-black text-[var(--text-primary)]">{t("rel.title")}</h1>
            {selected ? <span className="truncate rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.66rem] font-extrabold text-[var(--text-secondary)]">{draft?.name || selected.name}</span> : null}
          </div>
          <div className="flex items-center gap-2">
            {pill}
            {newTree}
          </div>
        </header>
        {banner ? (
          <div role="alert" className="mx-4 mt-3 rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            {banner}
          </div>
        ) : null}
        {!selected || !draft ? (
          <div className="flex flex-1 items-center justify-center p-6">
            <div className="flex max-w-md flex-col items-center gap-3 rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-8 text-center">
              <Users className="h-8 w-8 text-[var(--text-tertiary)]" aria-hidden="true" />
              <p className="font-bold text-[var(--text-primary)]">{t("rel.empty.pick")}</p>
              <p className="text-[0.82rem] text-[var(--text-tertiary)]">{t("rel.empty.pick_desc")}</p>
              {newTree}
            </div>
          </div>
        ) : (
          <div className="flex min-h-0 flex-1">
            <div className="flex min-w-0 flex-1 flex-col">
              <div className="flex items-center justify-between gap-3 border-b border-[var(--border-ui)] px-4 py-2">
                <div className="min-w-0">
                  <p data-tree-name="" className="truncate font-bold text-[var(--text-primary)]">{draft.name || t("rel.untitled")}</p>
                  <p data-tree-focus="" className="truncate text-[0.74rem] text-[var(--text-tertiary)]">
                    {draft.focus || `${nodes.length} nodes, ${edges.length} links`}
                  </p>
                </div>
                {canWrite ? (
                  <div className="flex items-center gap-2">
                    <div className="relative">
                      <ToolButton icon={<UserPlus />} label={t("rel.add_character")} hideText={narrow} disabled={unplaced.length === 0} onClick={() => setMenuOpen((o) => !o)} />
                      {menuOpen ? (
                        <CharacterMenu
                          characters={unplaced}
                          onChoose={(character) => {
                            setGraph((g) => ({ ...g, nodes: [...g.nodes, characterNode(character, g.nodes.length)] }));
                            setMenuOpen(false);
                          }}
                          onClose={() => setMenuOpen(false)}
                        />
                      ) : null}
                    </div>
                    <ToolButton icon={<LayoutGrid />} label={t("rel.action.autoLayout")} hideText={narrow} disabled={nodes.length === 0} onClick={() => setGraph((g) => ({ ...g, nodes: autoLayout(g.nodes) }))} />
                    <ToolButton icon={<Trash2 />} label={t("rel.delete_selected")} hideText={narrow} disabled={!selectedNode && !selectedEdge} onClick={deleteSelected} />
                  </div>
                ) : null}
              </div>
              <div className="relative min-h-0 flex-1" data-placed={placedCount}>
                <GraphCanvas<TreeNode, TreeEdge>
                  key={selected.id}
                  nodes={nodes}
                  edges={edges}
                  onNodesChange={onNodesChange}
                  onEdgesChange={onEdgesChange}
                  onConnect={onConnect}
                  onDeleteKey={deleteSelected}
                  locked={locked}
                />
                {narrow ? (
                  <div className="absolute bottom-4 right-4 z-10 flex flex-col gap-2">
                    <button type="button" aria-label={locked ? "Unlock canvas" : "Lock canvas"} onClick={() => setLocked((l) => !l)} className="flex h-11 w-11 items-center justify-center rounded-full bg-[var(--background-surface)] shadow-lg">
                      {locked ? <Lock className="h-4 w-4" aria-hidden="true" /> : <LockOpen className="h-4 w-4" aria-hidden="true" />}
                    </button>
                    <button type="button" aria-label="Inspector" onClick={() => setSheetOpen(true)} className="flex h-11 w-11 items-center justify-center rounded-full bg-[var(--primary)] text-white shadow-lg">
                      <SlidersHorizontal className="h-4 w-4" aria-hidden="true" />
                    </button>
                  </div>
                ) : null}
              </div>
            </div>
            {!narrow ? <aside className="w-[340px] shrink-0 overflow-y-auto border-l border-[var(--border-ui)] bg-[var(--background-surface)]">{inspector}</aside> : null}
          </div>
        )}
        {narrow && sheetOpen && draft ? (
          <div className="fixed inset-0 z-50">
            <div className="absolute inset-0 bg-black/50" onClick={() => setSheetOpen(false)} />
            <div className="absolute inset-x-0 bottom-0 flex h-[80vh] flex-col rounded-t-[28px] bg-[var(--background-surface)]">
              <button type="button" aria-label="Close inspector" onClick={() => setSheetOpen(false)} className="mx-auto my-3 h-1.5 w-12 rounded-full bg-[var(--border-ui)]" />
              <div className="min-h-0 flex-1 overflow-y-auto">{inspector}</div>
            </div>
          </div>
        ) : null}
      </div>
    </PageShell>
  );
}

function ToolButton({ icon, label, hideText, disabled, onClick }: { icon: ReactNode; label: string; hideText: boolean; disabled: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
      className="flex h-8 items-center gap-1.5 rounded-full border border-[var(--border-ui)] px-3 text-[0.74rem] font-bold text-[var(--text-primary)] disabled:opacity-40 [&_svg]:h-3.5 [&_svg]:w-3.5"
    >
      {icon}
      {hideText ? null : label}
    </button>
  );
}

function Portrait({ character, size = 32 }: { character: WorldElement; size?: number }) {
  const [url, setUrl] = useState<string | null>(null);
  const path = getCharacterImagePath(character.attributes);
  useEffect(() => {
    let live = true;
    setUrl(null);
    if (path) {
      createCharacterImageSignedUrl(path)
        .then((signed) => live && setUrl(signed))
        .catch(() => {});
    }
    return () => {
      live = false;
    };
  }, [path]);
  return (
    <span className="flex shrink-0 items-center justify-center overflow-hidden rounded-full bg-[var(--surface-container)] text-[0.74rem] font-black text-[var(--text-secondary)]" style={{ width: size, height: size }}>
      {url ? <img src={url} alt="" className="h-full w-full object-cover" /> : (character.name || "?").charAt(0).toUpperCase()}
    </span>
  );
}

function CharacterMenu({ characters, onChoose, onClose }: { characters: readonly WorldElement[]; onChoose: (c: WorldElement) => void; onClose: () => void }) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const outside = (event: PointerEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) onClose();
    };
    document.addEventListener("pointerdown", outside);
    return () => document.removeEventListener("pointerdown", outside);
  }, [onClose]);
  return (
    <div ref={panel} role="menu" data-character-menu="" className="absolute right-0 top-full z-30 mt-2 max-h-80 w-64 overflow-y-auto rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-2 shadow-2xl">
      {characters.map((character) => (
        <button key={character.id} type="button" role="menuitem" onClick={() => onChoose(character)} className="flex w-full items-center gap-2 rounded-xl px-2 py-2 text-left hover:bg-[var(--surface-state-hover)]">
          <Portrait character={character} />
          <span className="min-w-0">
            <span className="block truncate text-[0.8rem] font-bold text-[var(--text-primary)]">{character.name || "Untitled"}</span>
            <span className="block truncate text-[0.7rem] text-[var(--text-tertiary)]">{characterSubtitle(character)}</span>
          </span>
        </button>
      ))}
    </div>
  );
}

interface InspectorProps {
  draft: TreeDraft;
  canWrite: boolean;
  characters: readonly WorldElement[];
  selectedNode: TreeNode | null;
  selectedEdge: TreeEdge | null;
  unplacedCount: number;
  deleting: boolean;
  onDraft: (patch: Partial<TreeDraft>) => void;
  onNode: (id: string, change: (node: TreeNode) => TreeNode) => void;
  onEdge: (id: string, change: (edge: TreeEdge) => TreeEdge) => void;
  onDeleteSelected: () => void;
  onDeleteTree: () => void;
  onOpenCharacter: (id: string) => void;
}

function Inspector({ draft, canWrite, characters, selectedNode, selectedEdge, unplacedCount, deleting, onDraft, onNode, onEdge, onDeleteSelected, onDeleteTree, onOpenCharacter }: InspectorProps) {
  const { t } = useLanguage();
  const head = selectedEdge
    ? [t("rel.inspector.relationship"), t("rel.inspector.relationship_desc")]
    : selectedNode
      ? [t("rel.inspector.character"), t("rel.inspector.character_desc")]
      : [t("rel.inspector.overview"), t("rel.inspector.overview_desc")];
  const character = selectedNode ? nodeCharacter(selectedNode, characters) : null;
  const section = "flex flex-col gap-3 border-b border-[var(--border-ui)] p-4";
  return (
    <div data-inspector="" className="flex flex-col">
      <div className={section}>
        <p data-inspector-title="" className="font-black text-[var(--text-primary)]">{head[0]}</p>
        <p className="text-[0.76rem] text-[var(--text-tertiary)]">{head[1]}</p>
      </div>
      <div className={section}>
        <p className="text-[0.7rem] font-black uppercase tracking-[0.12em] text-[var(--text-secondary)]">{t("rel.inspector.tree")}</p>
        <label className={LABEL}>
          {t("rel.tree_name")}
          <input className={INPUT} value={draft.name} readOnly={!canWrite} onChange={(e) => onDraft({ name: e.target.value })} />
        </label>
        <label className={LABEL}>
          {t("rel.field.focus")}
          <input className={INPUT} value={draft.focus} readOnly={!canWrite} onChange={(e) => onDraft({ focus: e.target.value })} />
        </label>
        <label className={LABEL}>
          {t("rel.field.summary")}
          <textarea className={INPUT} rows={3} value={draft.description} readOnly={!canWrite} onChange={(e) => onDraft({ description: e.target.value })} />
        </label>
        <label className={LABEL}>
          {t("rel.field.notes")}
          <textarea className={INPUT} rows={4} value={draft.notes} readOnly={!canWrite} onChange={(e) => onDraft({ notes: e.target.value })} />
        </label>
      </div>
      <div className="grid grid-cols-3 gap-2 border-b border-[var(--border-ui)] p-4 text-center">
        {[
          [t("rel.stats.characters"), draft.graph.nodes.length, "nodes"],
          [t("rel.stats.links"), draft.graph.edges.length, "links"],
          [t("rel.stats.available"), unplacedCount, "unplaced"],
        ].map(([label, value, name]) => (
          <div key={name} className="rounded-xl bg-[var(--surface-container)] p-2">
            <p data-stat={name} className="text-[1rem] font-black text-[var(--text-primary)]">{value}</p>
            <p className="text-[0.62rem] font-bold uppercase text-[var(--text-tertiary)]">{label}</p>
          </div>
        ))}
      </div>
      {selectedNode ? (
        <div className={section} data-node-section="">
          <div className="flex items-center justify-between gap-2">
            <p className="text-[0.7rem] font-black uppercase tracking-[0.12em] text-[var(--text-secondary)]">{t("rel.inspector.character")}</p>
            {canWrite ? (
              <button type="button" aria-label={t("common.delete")} title={t("common.delete")} onClick={onDeleteSelected} className="rounded-full p-1 text-red-600">
                <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
              </button>
            ) : null}
          </div>
          <div className="flex items-center gap-2">
            {character ? <Portrait character={character} /> : null}
            <span data-node-character="" className="text-[0.84rem] font-bold text-[var(--text-primary)]">{character ? character.name || "Untitled" : t("rel.inspector.free_node")}</span>
          </div>
          <label className={LABEL}>
            {t("rel.field.label")}
            <input className={INPUT} value={selectedNode.data.label} readOnly={!canWrite} onChange={(e) => onNode(selectedNode.id, (n) => ({ ...n, data: { ...n.data, label: e.target.value } }))} />
          </label>
          <label className={LABEL}>
            {t("rel.field.subtitle")}
            <input className={INPUT} value={selectedNode.data.subtitle} readOnly={!canWrite} onChange={(e) => onNode(selectedNode.id, (n) => ({ ...n, data: { ...n.data, subtitle: e.target.value } }))} />
          </label>
          <div className={LABEL}>
            {t("rel.field.accent")}
            <div className="flex gap-2">
              {ACCENTS.map((accent) => (
                <button
                  key={accent}
                  type="button"
                  aria-label={accent}
                  aria-pressed={selectedNode.data.accent === accent}
                  disabled={!canWrite}
                  onClick={() => onNode(selectedNode.id, (n) => setNodeAccent(n, accent))}
                  className={cn("h-6 w-6 rounded-full", selectedNode.data.accent === accent && "ring-2 ring-[var(--text-primary)] ring-offset-2 ring-offset-[var(--background-surface)]")}
                  style={{ background: accent }}
                />
              ))}
            </div>
          </div>
          {character ? (
            <button type="button" onClick={() => onOpenCharacter(character.id)} className="rounded-full border border-[var(--border-ui)] px-3 py-1.5 text-[0.76rem] font-bold text-[var(--text-primary)]">
              {t("rel.action.open_character")}
            </button>
          ) : null}
        </div>
      ) : null}
      {selectedEdge ? (
        <div className={section} data-edge-section="">
          <div className="flex items-center justify-between gap-2">
            <div>
              <p className="text-[0.7rem] font-black uppercase tracking-[0.12em] text-[var(--text-secondary)]">{t("rel.inspector.relationship")}</p>
              <p className="text-[0.72rem] text-[var(--text-tertiary)]">{t("rel.inspector.relationship_desc")}</p>
            </div>
            {canWrite ? (
              <button type="button" aria-label={t("common.delete")} title={t("common.delete")} onClick={onDeleteSelected} className="rounded-full p-1 text-red-600">
                <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
              </button>
            ) : null}
          </div>
          <label className={LABEL}>
            {t("rel.field.kind")}
            <select className={INPUT} value={selectedEdge.data.kind} disabled={!canWrite} onChange={(e) => onEdge(selectedEdge.id, (edge) => ({ ...edge, data: { ...edge.data, kind: e.target.value } }))}>
              {CONNECTION_KINDS.map((option) => (
                <option key={option.kind} value={option.kind}>
                  {t(option.key)}
                </option>
              ))}
            </select>
          </label>
          <label className={LABEL}>
            {t("rel.field.label")}
            <input
              className={INPUT}
              value={selectedEdge.label}
              placeholder={t("rel.field.label_placeholder")}
              readOnly={!canWrite}
              onChange={(e) => onEdge(selectedEdge.id, (edge) => setEdgeLabel(edge, e.target.value))}
            />
          </label>
        </div>
      ) : null}
      {canWrite ? (
        <div className="p-4">
          <button type="button" disabled={deleting} onClick={onDeleteTree} className="flex w-full items-center justify-center gap-2 rounded-full bg-red-500/10 px-3 py-2 text-[0.8rem] font-bold text-red-700 disabled:opacity-50 dark:text-red-400">
            {deleting ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />}
            {t("common.delete")}
          </button>
        </div>
      ) : null}
    </div>
  );
}
