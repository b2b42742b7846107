"use client";

import { ArrowLeft, Check, Plus, Trash2, X } from "lucide-react";
import { useMemo } from "react";
import type { WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { LazyRichTextEditor } from "@/web/editor";
import { PageButton, PageIconButton, PageSection, RingSpinner } from "@/web/workspace";
import { ErrorBanner, storyBibleMentionItems } from "../shared";
import {
  RESEARCH_STATUSES,
  newNote,
  newQuestion,
  newSource,
  noteTime,
  readNotes,
  readQuestions,
  readSources,
  statusOf,
  writeList,
  type DossierAttributes,
  type DossierDraft,
} from "./research-model";
import { SourceRow } from "./SourceRow";
import { StatusBadge } from "./status-look";

export interface DossierEditorProps {
  dossierId: string;
  projectId: string | null;
  draft: DossierDraft;
  /** Changes the draft; the page saves it after its quiet period. */
  onChange: (change: (draft: DossierDraft) => DossierDraft) => void;
  allWorldElements: readonly WorldElement[];
  readOnly: boolean;
  onBack: () => void;
  onDelete: () => void;
  deleting: boolean;
  error: string | null;
}

const FIELD = "w-full rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-3 py-2 text-[0.85rem] text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)] focus:border-[var(--primary)]/60 disabled:opacity-70";
const LABEL = "mb-1.5 block text-[0.66rem] font-black uppercase tracking-[0.12em] text-[var(--text-tertiary)]";
const REMOVE = "rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] md:opacity-0 md:group-hover:opacity-100 md:focus:opacity-100";

export function DossierEditor(props: DossierEditorProps) {
  const { dossierId, draft, onChange, readOnly } = props;
  const attributes = draft.attributes;
  const status = statusOf(attributes.status);
  const mentionItems = useMemo(() => storyBibleMentionItems(props.allWorldElements, props.projectId), [props.allWorldElements, props.projectId]);
  const setAttribute = (key: keyof DossierAttributes, value: string) => onChange((d) => ({ ...d, attributes: { ...d.attributes, [key]: value } }));

  // Every list change rewrites the whole list from the draft as it is at that moment.
  const sources = readSources(attributes.sources);
  const questions = readQuestions(attributes.questions);
  const notes = readNotes(attributes.notes);
  const changeSources = (change: (list: ReturnType<typeof readSources>) => ReturnType<typeof readSources>) =>
    onChange((d) => ({ ...d, attributes: { ...d.attributes, sources: writeList(change(readSources(d.attributes.sources))) } }));
  const changeQuestions = (change: (list: ReturnType<typeof readQuestions>) => ReturnType<typeof readQuestions>) =>
    onChange((d) => ({ ...d, attributes: { ...d.attributes, questions: writeList(change(readQuestions(d.attributes.questions))) } }));
  const changeNotes = (change: (list: ReturnType<typeof readNotes>) => ReturnType<typeof readNotes>) =>
    onChange((d) => ({ ...d, attributes: { ...d.attributes, notes: writeList(change(readNotes(d.attributes.notes))) } }));

  return (
    <div data-dossier-editor={dossierId} className="flex w-full flex-col gap-4">
      <div className="flex items-center justify-between gap-2">
        <PageButton size="sm" variant="ghost" icon={<ArrowLeft />} onClick={props.onBack}>
          Back to dossiers
        </PageButton>
        {readOnly ? null : (
          <PageIconButton icon={props.deleting ? <RingSpinner size={16} /> : <Trash2 />} tooltip="Delete dossier" variant="danger" disabled={props.deleting} onClick={props.onDelete} />
        )}
      </div>
      <ErrorBanner message={props.error} />
      <section className="overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-sm">
        <div className="h-1.5" style={{ background: status.color }} />
        <div className="flex flex-col gap-4 p-5 md:p-7">
          <StatusBadge value={attributes.status} tint="18" caption="Investigation" />
          <input
            type="text"
            aria-label="Dossier title"
            placeholder="What are you investigating?"
            value={draft.name}
            readOnly={readOnly}
            onChange={(event) => onChange((d) => ({ ...d, name: event.target.value }))}
            className="w-full bg-transparent text-[1.6rem] font-black text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]"
          />
          <div className="grid gap-4 md:grid-cols-3">
            <label>
              <span className={LABEL}>Topic</span>
              <input type="text" className={FIELD} placeholder="e.g. 19th-century maritime navigation" value={attributes.topic} readOnly={readOnly} onChange={(event) => setAttribute("topic", event.target.value)} />
            </label>
            <label>
              <span className={LABEL}>Status</span>
              <select className={FIELD} value={status.value} disabled={readOnly} onChange={(event) => setAttribute("status", event.target.value)}>
                {RESEARCH_STATUSES.map((option) => (
                  <option key={option.value} value={option.value}>
                    {option.label}
                  </option>
                ))}
              </select>
            </label>
            <label>
              <span className={LABEL}>Tags</span>
              <input type="text" className={FIELD} placeholder="comma, separated" value={attributes.tags} readOnly={readOnly} onChange={(event) => setAttribute("tags", event.target.value)} />
            </label>
          </div>
        </div>
      </section>
      <div className="grid gap-4 lg:grid-cols-3">
        <div className="flex flex-col gap-4 lg:col-span-2">
          <PageSection title="Findings">
            <LazyRichTextEditor
              key={`${dossierId}:findings`}
              value={attributes.findings}
              onChange={(html) => setAttribute("findings", html)}
              placeholder="What have you learned? Synthesize the conclusions here…"
              minHeight="220px"
              readOnly={readOnly}
              mentionItems={mentionItems}
            />
          </PageSection>
          <PageSection
            title="Sources"
            action={readOnly ? undefined : <PageButton size="sm" icon={<Plus />} onClick={() => changeSources((list) => [...list, newSource(crypto.randomUUID())])}>Add source</PageButton>}
          >
            {sources.length === 0 ? (
              <p className="text-[0.82rem] text-[var(--text-tertiary)]">No sources cited yet.</p>
            ) : (
              <div className="flex flex-col gap-2">
                {sources.map((source) => (
                  <SourceRow
                    key={source.id}
                    source={source}
                    readOnly={readOnly}
                    onUpdate={(fields) => changeSources((list) => list.map((s) => (s.id === source.id ? { ...s, ...fields } : s)))}
                    onRemove={() => changeSources((list) => list.filter((s) => s.id !== source.id))}
                  />
                ))}
              </div>
            )}
          </PageSection>
          <PageSection title="Working description">
            <LazyRichTextEditor
              key={`${dossierId}:description`}
              value={draft.description}
              onChange={(html) => onChange((d) => ({ ...d, description: html }))}
              placeholder="Why does this matter to your story? Big-picture context…"
              minHeight="160px"
              readOnly={readOnly}
              mentionItems={mentionItems}
            />
          </PageSection>
        </div>
        <div className="flex flex-col gap-4">
          <PageSection
            title="Open questions"
            action={readOnly ? undefined : <PageButton size="sm" icon={<Plus />} onClick={() => changeQuestions((list) => [...list, newQuestion(crypto.randomUUID())])}>Ask</PageButton>}
          >
            {questions.length === 0 ? (
              <p className="text-[0.82rem] text-[var(--text-tertiary)]">What are you trying to figure out?</p>
            ) : (
              <ul className="flex flex-col gap-2">
                {questions.map((question) => (
                  <li key={question.id} data-question="" className="group flex items-center gap-2">
                    <button
                      type="button"
                      aria-label={question.answered ? "Mark as open" : "Mark as answered"}
                      aria-pressed={question.answered}
                      disabled={readOnly}
                      onClick={() => changeQuestions((list) => list.map((q) => (q.id === question.id ? { ...q, answered: !q.answered } : q)))}
                      className={cn(
                        "flex h-5 w-5 shrink-0 items-center justify-center rounded-full border-2",
                        question.answered ? "border-emerald-500 bg-emerald-500 text-white" : "border-[var(--border-ui)]",
                      )}
                    >
                      {question.answered ? <Check className="h-3 w-3" aria-hidden="true" /> : null}
                    </button>
                    <input
                      type="text"
                      aria-label="Question"
                      placeholder="What do you need to know?"
                      value={question.text}
                      readOnly={readOnly}
                      onChange={(event) => {
                        const value = event.target.value;
                        changeQuestions((list) => list.map((q) => (q.id === question.id ? { ...q, text: value } : q)));
                      }}
                      className={cn("min-w-0 flex-1 bg-transparent text-[0.82rem] text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]", question.answered && "line-through opacity-70")}
                    />
                    {readOnly ? null : (
                      <button type="button" aria-label="Remove question" title="Remove question" onClick={() => changeQuestions((list) => list.filter((q) => q.id !== question.id))} className={REMOVE}>
                        <X className="h-3.5 w-3.5" aria-hidden="true" />
                      </button>
                    )}
                  </li>
                ))}
              </ul>
            )}
          </PageSection>
          <PageSection
            title="Note timeline"
            action={readOnly ? undefined : <PageButton size="sm" icon={<Plus />} onClick={() => changeNotes((list) => [newNote(crypto.randomUUID(), new Date()), ...list])}>Note</PageButton>}
          >
            {notes.length === 0 ? (
              <p className="text-[0.82rem] text-[var(--text-tertiary)]">Drop quick notes as your investigation evolves.</p>
            ) : (
              <ol className="relative flex flex-col gap-4 border-l border-[var(--border-ui)] pl-4">
                {notes.map((note) => (
                  <li key={note.id} data-note={note.id} className="group relative flex flex-col gap-1">
                    <span className="absolute -left-[21px] top-1.5 h-2.5 w-2.5 rounded-full bg-[var(--primary)]" aria-hidden="true" />
                    <span className="flex items-center justify-between gap-2">
                      <time dateTime={note.ts} className="text-[0.7rem] font-bold text-[var(--text-tertiary)]">{noteTime(note.ts)}</time>
                      {readOnly ? null : (
                        <button type="button" aria-label="Remove note" title="Remove note" onClick={() => changeNotes((list) => list.filter((n) => n.id !== note.id))} className={REMOVE}>
                          <X className="h-3.5 w-3.5" aria-hidden="true" />
                        </button>
                      )}
                    </span>
                    <textarea
                      rows={3}
                      aria-label="Note"
                      placeholder="What did you find?"
                      value={note.body}
                      readOnly={readOnly}
                      onChange={(event) => {
                        const value = event.target.value;
                        changeNotes((list) => list.map((n) => (n.id === note.id ? { ...n, body: value } : n)));
                      }}
                      className={FIELD}
                    />
                  </li>
                ))}
              </ol>
            )}
          </PageSection>
        </div>
      </div>
    </div>
  );
}
