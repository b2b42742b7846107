"use client";

import { ArrowDown, ArrowLeft, ArrowUp, Check, Circle, CircleDashed, LoaderCircle, Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import type { ChapterRow, WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { LazyRichTextEditor } from "@/web/editor";
import { PageButton, PageIconButton, PageSection } from "@/web/workspace";
import { useWide } from "../useWide";
import { ArchetypeIcon, SegmentBar } from "./arc-visuals";
import { ARC_ARCHETYPES, type ArcBeat, type ArcDraft, arcColor, arcProgress, archetypeOf, beatStatus, countLine, moveBeat, nextBeatStatus } from "./arc-model";

export interface ArcDetailProps {
  draft: ArcDraft;
  update: (change: (draft: ArcDraft) => ArcDraft) => void;
  canWrite: boolean;
  characters: readonly WorldElement[];
  chapters: readonly ChapterRow[];
  error: string | null;
  deleting: boolean;
  onBack: () => void;
  onDelete: () => void;
}

const FIELD = "w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-[0.82rem] text-[var(--text-primary)] outline-none focus:border-[var(--primary)]";
const LABEL = "text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";

export function ArcDetail({ draft, update, canWrite, characters, chapters, error, deleting, onBack, onDelete }: ArcDetailProps) {
  const wide = useWide(1024);
  const [column, setColumn] = useState<"outline" | "context">("outline");
  const set = (patch: Partial<ArcDraft>) => update((d) => ({ ...d, ...patch }));
  const setBeats = (change: (beats: ArcBeat[]) => ArcBeat[]) => update((d) => ({ ...d, beats: change(d.beats) }));
  const archetype = archetypeOf(draft.arcType);
  const color = arcColor(draft);
  const progress = arcProgress(draft.beats);
  const linked = characters.find((c) => c.id === draft.linkedCharacterId) ?? null;

  const context = (
    <div className="flex flex-col gap-4 lg:sticky lg:top-0" data-arc-context="">
      <div className="overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)]">
        <div className="h-1.5" style={{ background: color }} />
        <div className="flex flex-col gap-4 p-5">
          <div className="flex items-center gap-3">
            <span className="flex h-14 w-14 items-center justify-center rounded-2xl" style={{ background: `${color}22`, color }}>
              <ArchetypeIcon archetype={archetype} className="h-6 w-6" />
            </span>
            <span className={LABEL}>{archetype.label}</span>
          </div>
          <input
            aria-label="Arc name"
            value={draft.name}
            placeholder="Untitled arc"
            readOnly={!canWrite}
            onChange={(e) => set({ name: e.target.value })}
            className="w-full bg-transparent text-[1.4rem] font-black text-[var(--text-primary)] outline-none"
          />
          <label className="flex flex-col gap-1">
            <span className={LABEL}>Type</span>
            <select
              className={FIELD}
              value={archetype.value}
              disabled={!canWrite}
              onChange={(e) => set({ arcType: e.target.value, color: archetypeOf(e.target.value).color })}
            >
              {ARC_ARCHETYPES.map((a) => (
                <option key={a.value} value={a.value}>
                  {a.label}
                </option>
              ))}
            </select>
          </label>
          <label className="flex flex-col gap-1">
            <span className={LABEL}>Linked character</span>
            <select className={FIELD} value={linked ? draft.linkedCharacterId : ""} disabled={!canWrite} onChange={(e) => set({ linkedCharacterId: e.target.value })}>
              <option value="">— None —</option>
              {characters.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name || "Untitled"}
                </option>
              ))}
            </select>
          </label>
          <div className="flex flex-col gap-1">
            <span className={LABEL}>Color</span>
            <div className="flex flex-wrap gap-2">
              {ARC_ARCHETYPES.map((a) => (
                <button
                  key={a.value}
                  type="button"
                  aria-label={a.color}
                  aria-pressed={color === a.color}
                  disabled={!canWrite}
                  onClick={() => set({ color: a.color })}
                  className={cn("h-6 w-6 rounded-full", color === a.color && "ring-2 ring-[var(--text-primary)] ring-offset-2 ring-offset-[var(--background-surface)]")}
                  style={{ background: a.color }}
                />
              ))}
            </div>
          </div>
          {progress !== null ? (
            <div className="flex flex-col gap-1.5" data-arc-progress-block="">
              <div className="flex justify-between">
                <span className={LABEL}>Progress</span>
                <span data-arc-progress="" className="text-[0.8rem] font-black text-[var(--text-primary)]">
                  {progress}%
                </span>
              </div>
              <SegmentBar beats={draft.beats} />
              <span data-arc-counts="" className="text-[0.7rem] text-[var(--text-tertiary)]">
                {countLine(draft.beats)}
              </span>
            </div>
          ) : null}
        </div>
      </div>
      <RichSection title="Summary" value={draft.description} minHeight="140px" canWrite={canWrite} placeholder="Describe the trajectory of this arc — what changes, what's at stake, where it lands…" onChange={(html) => set({ description: html })} />
      <RichSection title="Themes & motifs" value={draft.themes} minHeight="120px" canWrite={canWrite} placeholder="What ideas does this arc explore?" onChange={(html) => set({ themes: html })} />
      <RichSection title="Open questions" value={draft.questions} minHeight="120px" canWrite={canWrite} placeholder="What still needs to be figured out?" onChange={(html) => set({ questions: html })} />
      <RichSection title="Notes" value={draft.notes} minHeight="140px" canWrite={canWrite} placeholder="Working ideas, references, scratch space…" onChange={(html) => set({ notes: html })} />
      {linked ? (
        <p className="text-[0.78rem] text-[var(--text-secondary)]">
          <span className={LABEL}>Linked to</span> {linked.name}
        </p>
      ) : null}
    </div>
  );

  const outline = (
    <PageSection
      title="Beats Outline"
      action={
        canWrite ? (
          <PageButton size="sm" icon={<Plus />} onClick={() => setBeats((beats) => [...beats, { id: crypto.randomUUID(), title: "", description: "", status: "planned" }])}>
            Add beat
          </PageButton>
        ) : undefined
      }
      bodyClassName="p-4 md:p-6"
    >
      {draft.beats.length === 0 ? (
        <p className="text-[0.82rem] text-[var(--text-tertiary)]">No beats yet. Add one to start mapping the journey.</p>
      ) : (
        <ol className="flex flex-col">
          {draft.beats.map((beat, index) => (
            <BeatRow
              key={beat.id}
              beat={beat}
              index={index}
              last={index === draft.beats.length - 1}
              wide={wide}
              canWrite={canWrite}
              chapters={chapters}
              onChange={(patch) => setBeats((beats) => beats.map((b) => (b.id === beat.id ? { ...b, ...patch } : b)))}
              onMove={(by) => setBeats((beats) => moveBeat(beats, beats.findIndex((b) => b.id === beat.id), by))}
              onRemove={() => setBeats((beats) => beats.filter((b) => b.id !== beat.id))}
            />
          ))}
        </ol>
      )}
    </PageSection>
  );

  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-5 md:p-8" data-arc-detail="">
      <div className="flex items-center justify-between">
        <PageButton size="sm" variant="ghost" icon={<ArrowLeft />} onClick={onBack}>
          Back to arcs
        </PageButton>
        {canWrite ? (
          <PageIconButton variant="danger" tooltip="Delete arc" icon={deleting ? <LoaderCircle className="animate-spin" /> : <Trash2 />} disabled={deleting} onClick={onDelete} />
        ) : null}
      </div>
      {error ? (
        <div role="alert" className="rounded-2xl bg-red-500/10 px-4 py-3 text-[0.82rem] font-bold text-red-700 dark:text-red-400">
          {error}
        </div>
      ) : null}
      {wide ? (
        <div className="grid grid-cols-[minmax(0,1fr)_380px] items-start gap-6">
          {outline}
          {context}
        </div>
      ) : (
        <>
          <div className="flex rounded-full border border-[var(--border-ui)] p-1" role="tablist">
            {(["outline", "context"] as const).map((value) => (
              <button
                key={value}
                type="button"
                role="tab"
                aria-selected={column === value}
                onClick={() => setColumn(value)}
                className={cn("flex-1 rounded-full py-1.5 text-[0.78rem] font-bold", column === value && "bg-[var(--surface-container)]")}
              >
                {value === "outline" ? "Outline" : "Context"}
              </button>
            ))}
          </div>
          {column === "outline" ? outline : context}
        </>
      )}
    </div>
  );
}

function RichSection({ title, value, placeholder, minHeight, canWrite, onChange }: { title: string; value: string; placeholder: string; minHeight: string; canWrite: boolean; onChange: (html: string) => void }) {
  return (
    <PageSection title={title} bodyClassName="p-4">
      <LazyRichTextEditor value={value} onChange={onChange} placeholder={placeholder} minHeight={minHeight} readOnly={!canWrite} />
    </PageSection>
  );
}

interface BeatRowProps {
  beat: ArcBeat;
  index: number;
  last: boolean;
  wide: boolean;
  canWrite: boolean;
  chapters: readonly ChapterRow[];
  onChange: (patch: Partial<ArcBeat>) => void;
  onMove: (by: -1 | 1) => void;
  onRemove: () => void;
}

function BeatRow({ beat, index, last, wide, canWrite, chapters, onChange, onMove, onRemove }: BeatRowProps) {
  const status = beatStatus(beat.status);
  const StatusIcon = beat.status === "written" ? Check : beat.status === "drafted" ? CircleDashed : Circle;
  const chapter = chapters.find((c) => c.id === beat.chapterId) ?? null;
  return (
    <li className="group flex gap-3" data-beat={index}>
      <div className="flex flex-col items-center">
        <span className="flex h-7 w-7 items-center justify-center rounded-full border border-[var(--border-ui)] text-[0.7rem] font-black text-[var(--text-secondary)]">{index + 1}</span>
        <button
          type="button"
          data-beat-status={beat.status}
          title={`Status: ${status.label} · click to change`}
          aria-label={`Status: ${status.label} · click to change`}
          disabled={!canWrite}
          onClick={() => onChange({ status: nextBeatStatus(beat.status) })}
          className="mt-1 flex h-7 w-7 items-center justify-center rounded-full"
          style={{ color: status.color, background: `${status.color}22` }}
        >
          <StatusIcon className="h-4 w-4" aria-hidden="true" />
        </button>
        {!last ? <span className="my-1 w-px flex-1 bg-[var(--border-ui)]" /> : null}
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-2 pb-5">
        <input
          aria-label={`Beat ${index + 1} title`}
          value={beat.title}
          placeholder={`Beat ${index + 1} title`}
          readOnly={!canWrite}
          onChange={(e) => onChange({ title: e.target.value })}
          className="w-full bg-transparent text-[0.92rem] font-bold text-[var(--text-primary)] outline-none"
        />
        <textarea
          aria-label={`Beat ${index + 1} description`}
          rows={2}
          value={beat.description}
          placeholder="What happens here?"
          readOnly={!canWrite}
          onChange={(e) => onChange({ description: e.target.value })}
          className={cn(FIELD, "resize-none")}
        />
        <div className="flex flex-wrap items-center gap-2 text-[0.72rem]">
          <span data-beat-label="" className="font-bold" style={{ color: status.color }}>
            {status.label}
          </span>
          {chapters.length > 0 ? (
            <select
              aria-label="Link chapter"
              className="rounded-lg border border-[var(--border-ui)] bg-transparent px-2 py-1 text-[var(--text-secondary)]"
              value={chapter ? beat.chapterId : ""}
              disabled={!canWrite}
              onChange={(e) => onChange({ chapterId: e.target.value || undefined })}
            >
              <option value="">Link chapter…</option>
              {chapters.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.title || "Untitled"}
                </option>
              ))}
            </select>
          ) : null}
          {chapter ? <span className="text-[var(--text-tertiary)]">{chapter.title || "Untitled"}</span> : null}
          {canWrite ? (
            <span className={cn("ml-auto flex gap-1", wide && "opacity-0 group-hover:opacity-100 focus-within:opacity-100")}>
              <PageIconButton size="sm" tooltip="Move up" icon={<ArrowUp />} disabled={index === 0} onClick={() => onMove(-1)} />
              <PageIconButton size="sm" tooltip="Move down" icon={<ArrowDown />} disabled={last} onClick={() => onMove(1)} />
              <PageIconButton size="sm" variant="danger" tooltip="Remove beat" icon={<Trash2 />} onClick={onRemove} />
            </span>
          ) : null}
        </div>
      </div>
    </li>
  );
}
