"use client";

import { ExternalLink, X } from "lucide-react";
import { openExternalUrl } from "@/web/foundation/host/external";
import { SOURCE_TYPES, isSourceLink, sourceTypeOf, type ResearchSource } from "./research-model";
import { SourceTypeIcon } from "./status-look";

export interface SourceRowProps {
  source: ResearchSource;
  onUpdate: (fields: Partial<ResearchSource>) => void;
  onRemove: () => void;
  readOnly: boolean;
}

const FIELD = "min-w-0 bg-transparent text-[0.82rem] text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]";

export function SourceRow({ source, onUpdate, onRemove, readOnly }: SourceRowProps) {
  const type = sourceTypeOf(source.type);
  return (
    <div data-source-row="" className="group flex items-start gap-3 rounded-2xl border border-[var(--border-ui)] p-3">
      <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl" style={{ background: `${type.color}1f`, color: type.color }}>
        <SourceTypeIcon value={source.type} className="h-4 w-4" />
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex items-center gap-2">
          <input type="text" aria-label="Source title" placeholder="Source title" value={source.title} readOnly={readOnly} onChange={(event) => onUpdate({ title: event.target.value })} className={`${FIELD} flex-1 font-bold`} />
          <select aria-label="Source type" value={type.value} disabled={readOnly} onChange={(event) => onUpdate({ type: event.target.value })} className="rounded-lg border border-[var(--border-ui)] bg-[var(--background-app)] px-1.5 py-0.5 text-[0.7rem] text-[var(--text-secondary)]">
            {SOURCE_TYPES.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </div>
        <div className="flex items-center gap-2">
          <input type="text" aria-label="Source address" placeholder="https://… or citation reference" value={source.url} readOnly={readOnly} onChange={(event) => onUpdate({ url: event.target.value })} className={`${FIELD} flex-1 text-[var(--text-secondary)]`} />
          {isSourceLink(source.url) ? (
            <a
              href={source.url}
              target="_blank"
              rel="noopener noreferrer"
              aria-label="Open source"
              title="Open source"
              data-source-link=""
              // Opened through the one place that checks the scheme; inside the
              // desktop host that is the system's default handler.
              onClick={(event) => {
                event.preventDefault();
                void openExternalUrl(source.url);
              }}
              className="text-[var(--primary)]"
            >
              <ExternalLink className="h-3.5 w-3.5" aria-hidden="true" />
            </a>
          ) : null}
        </div>
      </div>
      {readOnly ? null : (
        <button type="button" aria-label="Remove source" title="Remove source" onClick={onRemove} className="rounded-full p-1 text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] md:opacity-0 md:group-hover:opacity-100 md:focus:opacity-100">
          <X className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
