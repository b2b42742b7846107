"use client";

import { Hash, X } from "lucide-react";
import { useState, type KeyboardEvent } from "react";
import { addToCommaList, removeFromCommaList, splitCommaList } from "@/web/entry-kit";

export interface TagFieldProps {
  /** The stored comma list. */
  tags: string;
  onChange: (tags: string) => void;
  readOnly: boolean;
}

/**
 * Tags as chips with a field after them: Enter or a comma adds what was
 * typed (once), Backspace in the empty field takes the last tag away.
 */
export function TagField({ tags, onChange, readOnly }: TagFieldProps) {
  const [input, setInput] = useState("");
  const list = splitCommaList(tags);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" || event.key === ",") {
      event.preventDefault();
      if (input.trim() === "") return;
      onChange(addToCommaList(tags, input));
      setInput("");
    } else if (event.key === "Backspace" && input === "" && list.length > 0) {
      event.preventDefault();
      onChange(removeFromCommaList(tags, list.length - 1));
    }
  };

  return (
    <div data-tag-field="" className="flex min-h-10 flex-wrap items-center gap-1.5 rounded-xl border border-[var(--border-ui)] bg-[var(--background-app)] px-2 py-1.5">
      {list.map((tag, index) => (
        <span key={`${tag}-${index}`} data-tag={tag} className="inline-flex items-center gap-1 rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.74rem] font-bold text-[var(--text-secondary)]">
          <Hash className="h-3 w-3" aria-hidden="true" />
          {tag}
          {readOnly ? null : (
            <button type="button" aria-label={`Remove ${tag}`} title={`Remove ${tag}`} onClick={() => onChange(removeFromCommaList(tags, index))} className="rounded-full p-0.5 hover:bg-[var(--surface-state-hover)]">
              <X className="h-3 w-3" aria-hidden="true" />
            </button>
          )}
        </span>
      ))}
      {readOnly ? null : (
        <input
          type="text"
          aria-label="Tags"
          value={input}
          placeholder={list.length === 0 ? "Add tag…" : undefined}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={onKeyDown}
          className="min-w-[6rem] flex-1 bg-transparent px-1 text-[0.82rem] text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]"
        />
      )}
    </div>
  );
}
