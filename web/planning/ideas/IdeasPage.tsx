"use client";

import { DragDropContext, Draggable, Droppable, type DropResult } from "@hello-pangea/dnd";
import { Calendar, Hash, Kanban, LayoutGrid, Lightbulb, Plus, Sparkles, Trash2, X } from "lucide-react";
import { Fragment, Suspense, useEffect, useMemo, useRef, useState } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { errorMessage, mayWrite, useConfirm, useEntrySelection } from "@/web/entry-kit";
import { PageShell, RingSpinner, SaveStatusPill, useCompact } from "@/web/workspace";
import { useWide } from "../useWide";
import {
  boardTags,
  canSaveQuickIdea,
  columnIdeas,
  extractTags,
  IDEA_COLUMNS,
  type IdeaStatus,
  ideaStatus,
  listIdeas,
  movedAttributes,
  SHOWN_TAGS,
  splitTags,
} from "./idea-model";

type View = "masonry" | "board";

export function IdeasPage() {
  return (
    <Suspense fallback={null}>
      <IdeasView />
    </Suspense>
  );
}

function IdeasView() {
  const { t } = useLanguage();
  const workspace = useDashboardWorkspace();
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const narrow = useCompact();
  const wide = useWide(1024);
  const small = !useWide(640);
  const { select } = useEntrySelection([], false);
  const { confirm, dialog } = useConfirm({ confirm: t("common.delete") });

  const ideas = useMemo(() => workspace.worldElements.filter((e) => e.type === "idea"), [workspace.worldElements]);
  const [search, setSearch] = useState("");
  const [tag, setTag] = useState<string | null>(null);
  const [view, setView] = useState<View>("masonry");
  const [column, setColumn] = useState<IdeaStatus>("new");
  const [dialogOpen, setDialogOpen] = useState(false);
  const [text, setText] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const listed = useMemo(() => listIdeas(ideas, search, wide ? tag : null), [ideas, search, tag, wide]);
  const tags = useMemo(() => boardTags(ideas), [ideas]);
  const filtered = search !== "" || (wide && tag !== null);

  const capture = async () => {
    if (!canSaveQuickIdea(text, saving)) return;
    setSaving(true);
    try {
      await workspace.createQuickIdea(text.trim());
      setText("");
      setDialogOpen(false);
    } catch (thrown) {
      setError(errorMessage(thrown, t("ideas.createError")));
    } finally {
      setSaving(false);
    }
  };

  const move = async (result: DropResult) => {
    const idea = ideas.find((i) => i.id === result.draggableId);
    if (!idea || !canWrite) return;
    const attributes = movedAttributes(idea, ideaStatus(idea), result.destination?.droppableId ?? null);
    if (!attributes) return;
    try {
      await workspace.saveWorldElementRecord(idea.id, { attributes });
    } catch (thrown) {
      setError(errorMessage(thrown, "Failed to update status"));
    }
  };

  const remove = async (idea: WorldElement) => {
    if (!(await confirm("Are you sure you want to delete this idea?"))) return;
    try {
      await workspace.deleteWorldElementRecord(idea.id);
    } catch (thrown) {
      setError(errorMessage(thrown, t("ideas.deleteError")));
    }
  };

  const openIdea = (idea: WorldElement) => select(idea.id, "replace");

  const viewSwitch = (
    <div className="flex items-center rounded-full border border-[var(--border-ui)] p-0.5" role="group" aria-label="View">
      {(
        [
          ["masonry", LayoutGrid, "Masonry"],
          ["board", Kanban, "Board"],
        ] as const
      ).map(([value, Icon, label]) => (
        <button
          key={value}
          type="button"
          aria-label={label}
          title={label}
          aria-pressed={view === value}
          onClick={() => setView(value)}
          className={cn(
            "flex h-7 w-8 items-center justify-center rounded-full text-[var(--text-secondary)]",
            view === value && "bg-[var(--primary)] text-white",
          )}
        >
          <Icon className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      ))}
    </div>
  );

  const header = (
    <header data-page-header="" className="flex h-14 shrink-0 items-center justify-between gap-3 border-b border-[var(--border-ui)] bg-[var(--background-surface)]/80 px-4">
      <div className="flex min-w-0 items-center gap-2">
        <Lightbulb className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
        <h1 className="font-black text-[var(--text-primary)]">{t("ideas.title")}</h1>
        {!small ? (
          <span data-idea-count="" className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.66rem] font-extrabold text-[var(--text-secondary)]">
            {listed.length}
          </span>
        ) : null}
      </div>
      <div className="flex items-center gap-2">
        <SaveStatusPill state={saving ? "saving" : "idle"} label={{ saving: t("ideas.creating") }} />
        {!small && wide ? viewSwitch : null}
        {canWrite ? (
          <button
            type="button"
            aria-label={t("ideas.new")}
            onClick={() => setDialogOpen(true)}
            className="flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-3 text-[0.76rem] font-bold text-white hover:opacity-90"
          >
            <Plus className="h-3.5 w-3.5" aria-hidden="true" />
            {!small ? t("ideas.new") : null}
          </button>
        ) : null}
      </div>
    </header>
  );

  const card = (idea: WorldElement, dragging = false) => {
    const body = idea.description ?? "";
    const cardTags = extractTags(body).slice(0, 3);
    return (
      <article
        data-idea-card={idea.id}
        onClick={() => openIdea(idea)}
        className={cn(
          "group relative flex cursor-pointer flex-col gap-2 rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4 shadow-sm transition-transform hover:-translate-y-0.5 hover:shadow-md",
          dragging && "opacity-90",
        )}
      >
        <div className="flex items-start justify-between gap-2">
          <h3 className="text-[0.88rem] font-bold text-[var(--text-primary)]">{idea.name}</h3>
          {canWrite ? (
            <button
              type="button"
              aria-label="Delete idea"
              title="Delete idea"
              onClick={(event) => {
                event.stopPropagation();
                void remove(idea);
              }}
              className="rounded-full p-1 text-[var(--text-tertiary)] opacity-0 hover:text-red-600 focus:opacity-100 group-hover:opacity-100"
            >
              <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
            </button>
          ) : null}
        </div>
        <p data-idea-body="" className="whitespace-pre-wrap text-[0.8rem] text-[var(--text-secondary)]">
          {body
            ? splitTags(body).map((piece, index) =>
                piece.tag ? (
                  <span key={index} data-idea-tag="" className="font-bold text-[var(--primary)]">
                    {piece.text}
                  </span>
                ) : (
                  <Fragment key={index}>{piece.text}</Fragment>
                ),
              )
            : "No description."}
        </p>
        {cardTags.length > 0 ? (
          <div className="flex flex-wrap gap-1">
            {cardTags.map((name) => (
              <span key={name} className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.66rem] font-bold text-[var(--text-secondary)]">
                @{name}
              </span>
            ))}
          </div>
        ) : null}
        <footer className="flex items-center gap-1.5 text-[0.68rem] text-[var(--text-tertiary)]">
          <Calendar className="h-3 w-3" aria-hidden="true" />
          {idea.created_at ? new Date(idea.created_at).toLocaleDateString() : ""}
        </footer>
      </article>
    );
  };

  const empty = (
    <div data-ideas-empty="" className="flex flex-col items-center justify-center gap-3 py-20 text-center">
      <Lightbulb className="h-14 w-14 text-[var(--text-tertiary)]" aria-hidden="true" />
      <p className="text-[1rem] font-bold text-[var(--text-primary)]">{filtered ? t("ideas.noMatch") : t("ideas.noIdeas")}</p>
      <p className="text-[0.82rem] text-[var(--text-tertiary)]">
        {filtered ? "Try adjusting your search or filters." : "Use @feature, @plot, @character to tag your ideas."}
      </p>
      {!filtered && canWrite ? (
        <button type="button" onClick={() => setDialogOpen(true)} className="rounded-full bg-[var(--primary)] px-4 py-2 text-[0.8rem] font-bold text-white">
          {t("ideas.new")}
        </button>
      ) : null}
    </div>
  );

  const masonry = (
    <div data-ideas-masonry="" className="columns-1 gap-4 sm:columns-2 xl:columns-3">
      {listed.map((idea) => (
        <div key={idea.id} className="mb-4 break-inside-avoid">
          {card(idea)}
        </div>
      ))}
    </div>
  );

  const board = (
    <DragDropContext onDragEnd={(result) => void move(result)}>
      {narrow ? (
        <div role="tablist" className="mb-3 flex gap-1 rounded-full border border-[var(--border-ui)] p-1">
          {IDEA_COLUMNS.map((c) => (
            <button
              key={c.status}
              type="button"
              role="tab"
              aria-selected={column === c.status}
              onClick={() => setColumn(c.status)}
              className={cn("flex flex-1 items-center justify-center gap-1.5 rounded-full py-1.5 text-[0.74rem] font-bold", column === c.status && "bg-[var(--surface-container)]")}
            >
              <span className="h-2 w-2 rounded-full" style={{ background: c.color }} />
              {c.title.split(" ")[0]} ({columnIdeas(listed, c.status).length})
            </button>
          ))}
        </div>
      ) : null}
      <div data-ideas-board="" className="flex gap-4 overflow-x-auto pb-4">
        {IDEA_COLUMNS.filter((c) => !narrow || c.status === column).map((c) => {
          const inColumn = columnIdeas(listed, c.status);
          return (
            <section key={c.status} data-idea-column={c.status} className={cn("flex shrink-0 flex-col gap-3", narrow ? "w-full" : "w-[300px]")}>
              <h2 className="flex items-center gap-2 text-[0.8rem] font-bold text-[var(--text-primary)]">
                <span className="h-2.5 w-2.5 rounded-full" style={{ background: c.color }} />
                {c.title}
                <span className="text-[var(--text-tertiary)]">{inColumn.length}</span>
              </h2>
              <Droppable droppableId={c.status}>
                {(provided, snapshot) => (
                  <div
                    ref={provided.innerRef}
                    {...provided.droppableProps}
                    data-drop-zone={c.status}
                    className={cn("flex min-h-[100px] flex-col gap-3 rounded-2xl p-2 transition-colors", snapshot.isDraggingOver ? "bg-[var(--surface-state-hover)]" : "bg-[var(--surface-container)]/40")}
                  >
                    {inColumn.map((idea, index) => (
                      <Draggable key={idea.id} draggableId={idea.id} index={index} isDragDisabled={!canWrite}>
                        {(drag, state) => (
                          <div ref={drag.innerRef} {...drag.draggableProps} {...drag.dragHandleProps}>
                            {card(idea, state.isDragging)}
                          </div>
                        )}
                      </Draggable>
                    ))}
                    {provided.placeholder}
                  </div>
                )}
              </Droppable>
            </section>
          );
        })}
      </div>
    </DragDropContext>
  );

  return (
    <PageShell header={header} maxWidth={false} padded={false}>
      <div className="flex h-full flex-col overflow-y-auto">
        {error ? (
          <div role="alert" className="mx-4 mt-3 flex items-center justify-between gap-3 rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
            <span data-ideas-error="">{error}</span>
            <button type="button" aria-label="Close" onClick={() => setError(null)}>
              <X className="h-4 w-4" aria-hidden="true" />
            </button>
          </div>
        ) : null}
        <div className="flex flex-1 gap-6 p-4 lg:p-6">
          {wide ? (
            <aside className="sticky top-0 flex w-[260px] shrink-0 flex-col gap-5 self-start">
              <div>
                <p className="text-[0.66rem] font-black uppercase tracking-[0.14em] text-[var(--text-tertiary)]">Filters</p>
                <p className="text-[0.95rem] font-bold text-[var(--text-primary)]">Idea stream</p>
              </div>
              <div className="relative">
                <input
                  type="text"
                  value={search}
                  placeholder={t("ideas.searchPlaceholder")}
                  aria-label={t("ideas.searchPlaceholder")}
                  onChange={(event) => setSearch(event.target.value)}
                  className="h-10 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 pr-9 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
                />
                {search ? (
                  <button type="button" aria-label="Clear search" onClick={() => setSearch("")} className="absolute right-3 top-1/2 -translate-y-1/2 text-[var(--text-tertiary)]">
                    <X className="h-3.5 w-3.5" aria-hidden="true" />
                  </button>
                ) : null}
              </div>
              <div className="flex flex-col gap-1.5">
                <p className="text-[0.66rem] font-black uppercase tracking-[0.14em] text-[var(--text-tertiary)]">Tags</p>
                <button
                  type="button"
                  aria-pressed={tag === null}
                  onClick={() => setTag(null)}
                  className={cn("rounded-full px-3 py-1.5 text-left text-[0.78rem] font-bold", tag === null ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]")}
                >
                  All ideas
                </button>
                {tags.slice(0, SHOWN_TAGS).map((name) => (
                  <button
                    key={name}
                    type="button"
                    data-tag-filter={name}
                    aria-pressed={tag === name}
                    onClick={() => setTag((current) => (current === name ? null : name))}
                    className={cn(
                      "flex items-center gap-1.5 rounded-full px-3 py-1.5 text-left text-[0.78rem] font-bold",
                      tag === name ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
                    )}
                  >
                    <Hash className="h-3 w-3" aria-hidden="true" />
                    {name}
                  </button>
                ))}
              </div>
              <div className="rounded-2xl border border-[var(--border-ui)] p-3 text-[0.76rem] text-[var(--text-secondary)]">
                <p className="font-bold text-[var(--text-primary)]">Use tags consistently</p>
                <p>
                  Try <b className="font-mono">@plot</b>, <b className="font-mono">@scene</b>, <b className="font-mono">@character</b> so related ideas cluster.
                </p>
              </div>
            </aside>
          ) : null}
          <div className="flex min-w-0 flex-1 flex-col gap-4">
            {!wide ? (
              <div className="flex items-center gap-2">
                <input
                  type="text"
                  value={search}
                  placeholder={t("ideas.searchPlaceholder")}
                  aria-label={t("ideas.searchPlaceholder")}
                  onChange={(event) => setSearch(event.target.value)}
                  className="h-10 min-w-0 flex-1 rounded-full border border-[var(--border-ui)] bg-[var(--background-surface)] px-4 text-[0.82rem] text-[var(--text-primary)] outline-none"
                />
                {viewSwitch}
              </div>
            ) : null}
            {listed.length === 0 ? empty : view === "masonry" ? masonry : board}
          </div>
        </div>
      </div>
      {dialogOpen ? (
        <QuickIdeaDialog
          text={text}
          saving={saving}
          onText={setText}
          onSave={() => void capture()}
          onClose={() => {
            if (!saving) setDialogOpen(false);
          }}
        />
      ) : null}
      {dialog}
    </PageShell>
  );
}

function QuickIdeaDialog({ text, saving, onText, onSave, onClose }: { text: string; saving: boolean; onText: (text: string) => void; onSave: () => void; onClose: () => void }) {
  const { t } = useLanguage();
  const box = useRef<HTMLTextAreaElement>(null);
  useEffect(() => box.current?.focus(), []);
  const tags = extractTags(text);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4" onClick={onClose}>
      <div
        role="dialog"
        aria-modal="true"
        aria-label={t("ideas.quickRecord")}
        data-quick-idea=""
        onClick={(event) => event.stopPropagation()}
        className="flex w-full max-w-lg flex-col gap-3 rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-5 shadow-2xl"
      >
        <div className="flex items-center justify-between">
          <h2 className="flex items-center gap-2 text-[1rem] font-black text-[var(--text-primary)]">
            <Sparkles className="h-4 w-4 text-[var(--primary)]" aria-hidden="true" />
            {t("ideas.quickRecord")}
          </h2>
          <button type="button" aria-label="Close" disabled={saving} onClick={onClose} className="rounded-full p-1 text-[var(--text-tertiary)] disabled:opacity-40">
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <p className="text-[0.78rem] text-[var(--text-secondary)]">
          Use <b>@feature</b>, <b>@plot</b>, <b>@character</b> to tag your idea.
        </p>
        <textarea
          ref={box}
          rows={4}
          value={text}
          disabled={saving}
          placeholder={t("ideas.typePlaceholder")}
          aria-label={t("ideas.typePlaceholder")}
          onChange={(event) => onText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
              event.preventDefault();
              onSave();
            }
          }}
          className="w-full resize-none rounded-2xl border border-[var(--border-ui)] bg-[var(--background-app)] p-3 text-[0.85rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]"
        />
        {tags.length > 0 ? (
          <div data-quick-tags="" className="flex flex-wrap gap-1">
            {tags.map((name) => (
              <span key={name} className="rounded-full bg-[var(--state-layer-primary)] px-2 py-0.5 text-[0.7rem] font-bold text-[var(--primary)]">
                @{name}
              </span>
            ))}
          </div>
        ) : null}
        <div className="flex items-center justify-between">
          <span className="text-[0.7rem] text-[var(--text-tertiary)]">⌘+Enter to save</span>
          <button
            type="button"
            disabled={!canSaveQuickIdea(text, saving)}
            onClick={onSave}
            className="flex items-center gap-2 rounded-full bg-[var(--primary)] px-4 py-2 text-[0.8rem] font-bold text-white disabled:opacity-40"
          >
            {saving ? <RingSpinner size={14} /> : null}
            {t("ideas.save")}
          </button>
        </div>
      </div>
    </div>
  );
}
