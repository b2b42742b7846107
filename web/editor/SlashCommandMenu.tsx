"use client";

import type { SuggestionProps } from "@tiptap/suggestion";
import { forwardRef, useEffect, useImperativeHandle, useRef, useState } from "react";
import { cn } from "@/web/foundation/ui/cn";
import type { SlashCommandItem } from "./extensions/slash-command";
import { reactSuggestionRender, type SuggestionMenuHandle } from "./extensions/suggestion-popup";

export type SlashCommandMenuProps = SuggestionProps<SlashCommandItem, SlashCommandItem>;

/**
 * The floating list of block commands under a typed "/". The first command
 * is selected when it opens; the selection keeps its position while the
 * query changes, so Enter does nothing when no command stands there.
 */
export const SlashCommandMenu = forwardRef<SuggestionMenuHandle, SlashCommandMenuProps>(function SlashCommandMenu({ items, command }, ref) {
  const [selected, setSelected] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);
  const state = useRef({ items, selected, command });
  state.current = { items, selected, command };

  useImperativeHandle(ref, () => ({
    onKeyDown(event) {
      const { items: current, selected: at, command: run } = state.current;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        if (current.length) {
          const step = event.key === "ArrowDown" ? 1 : -1;
          setSelected((Math.min(at, current.length - 1) + step + current.length) % current.length);
        }
        return true;
      }
      if (event.key === "Enter") {
        const item = current[at];
        if (item) run(item);
        return true;
      }
      return false;
    },
  }));

  useEffect(() => {
    listRef.current?.querySelector('[aria-selected="true"]')?.scrollIntoView({ block: "nearest" });
  }, [selected]);

  return (
    <div
      ref={listRef}
      role="listbox"
      aria-label="Commands"
      data-slash-menu=""
      className="max-h-[350px] min-w-[280px] overflow-y-auto rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-1 shadow-xl"
    >
      {items.length ? <div className="px-2 py-1.5 text-xs font-semibold uppercase tracking-wide text-[var(--text-tertiary)]">Commands</div> : null}
      {items.map((item, index) => (
        <div
          key={item.id}
          role="option"
          aria-selected={index === selected}
          data-slash-item={item.id}
          onMouseEnter={() => setSelected(index)}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => command(item)}
          className={cn(
            "flex cursor-pointer items-center gap-3 rounded-lg px-2 py-1.5",
            index === selected ? "bg-[var(--surface-state-hover)]" : "hover:bg-[var(--surface-state-hover)]",
          )}
        >
          <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg border border-[var(--border-ui)] bg-[var(--background-app)] text-[var(--text-secondary)] [&_svg]:h-4 [&_svg]:w-4">
            <item.icon />
          </span>
          <span className="min-w-0">
            <span className="block text-sm font-bold text-[var(--text-primary)]">{item.title}</span>
            <span className="block truncate text-xs text-[var(--text-tertiary)]">{item.description}</span>
          </span>
        </div>
      ))}
    </div>
  );
});

/** The `render` of the slash-command suggestion. */
export const slashCommandMenuRender = reactSuggestionRender<SlashCommandItem, SlashCommandItem, SlashCommandMenuProps>(SlashCommandMenu, {
  className: "tovik-slash-menu z-50",
});
