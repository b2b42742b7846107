"use client";

import { ChevronDown, Plus } from "lucide-react";
import { useEffect, useState, type MouseEvent as ReactMouseEvent } from "react";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import type { NavItem } from "../navigation";
import { initialOf, type SidebarEntry } from "./model";

// The sidebar's rows: a module with its count and "+" button, and an entry
// nested beneath one.

export interface ModuleRowProps {
  item: NavItem;
  label: string;
  active: boolean;
  open: boolean;
  count: number;
  canCreate: boolean;
  onChoose: () => void;
  onToggle: () => void;
  onCreate: () => void;
}

export function ModuleRow({ item, label, active, open, count, canCreate, onChoose, onToggle, onCreate }: ModuleRowProps) {
  const Icon = item.icon;
  return (
    <div
      role="link"
      tabIndex={0}
      aria-current={active ? "page" : undefined}
      onClick={onChoose}
      onKeyDown={(event) => {
        if (event.key === "Enter") onChoose();
      }}
      className={cn(
        "relative flex h-9 cursor-pointer select-none items-center gap-2 rounded-xl px-2 text-sm text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
        active && "bg-[var(--state-layer-primary)] text-[var(--text-primary)]",
      )}
    >
      {active ? <span className="absolute left-0 top-1/2 h-4 w-0.5 -translate-y-1/2 rounded-full bg-[var(--primary)]" /> : null}
      {item.nested ? (
        <button
          type="button"
          aria-label={open ? `Collapse ${label}` : `Expand ${label}`}
          onClick={(event) => {
            event.stopPropagation();
            onToggle();
          }}
          className="flex h-4 w-4 shrink-0 items-center justify-center"
        >
          <ChevronDown className={cn("h-3 w-3 transition-transform", !open && "-rotate-90")} aria-hidden="true" />
        </button>
      ) : (
        <span className="w-4 shrink-0" />
      )}
      <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-lg">
        <Icon className="h-4 w-4" aria-hidden="true" />
      </span>
      <span className={cn("min-w-0 flex-1 truncate", active && "font-bold")}>{label}</span>
      {count > 0 ? (
        <span data-count="" className="rounded-full bg-[var(--surface-container)] px-1.5 text-[0.65rem] font-bold text-[var(--text-tertiary)]">
          {count}
        </span>
      ) : null}
      {canCreate ? (
        <button
          type="button"
          title={`New ${label}`}
          aria-label={`New ${label}`}
          onMouseDown={(event) => event.preventDefault()}
          onClick={(event) => {
            event.stopPropagation();
            onCreate();
          }}
          className="flex h-5 w-5 shrink-0 items-center justify-center rounded-md text-[var(--text-tertiary)] hover:bg-[var(--surface-state-hover)] hover:text-[var(--primary)]"
        >
          <Plus className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      ) : null}
    </div>
  );
}

export interface EntryRowProps {
  entry: SidebarEntry;
  avatar: boolean;
  selected: boolean;
  onChoose: () => void;
  onMenu: (event: ReactMouseEvent) => void;
}

export function EntryRow({ entry, avatar, selected, onChoose, onMenu }: EntryRowProps) {
  return (
    <div
      role="link"
      tabIndex={0}
      data-entry={entry.id}
      aria-current={selected ? "true" : undefined}
      onClick={onChoose}
      onKeyDown={(event) => {
        if (event.key === "Enter") onChoose();
      }}
      onContextMenu={onMenu}
      className={cn(
        "flex h-7 cursor-pointer items-center gap-2 rounded-lg px-2 text-xs text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
        selected && "bg-[var(--state-layer-primary)] font-bold text-[var(--text-primary)]",
      )}
    >
      {avatar ? <CharacterAvatar entry={entry} /> : <span className="h-1.5 w-1.5 shrink-0 rounded-full bg-[var(--text-tertiary)]" />}
      <span className="min-w-0 flex-1 truncate">{entry.title}</span>
    </div>
  );
}

/** A character's picture through a signed address; the first letter of its name until then, or when signing fails. */
function CharacterAvatar({ entry }: { entry: SidebarEntry }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let gone = false;
    setUrl(null);
    if (!entry.imagePath) return;
    createCharacterImageSignedUrl(entry.imagePath).then(
      (signed) => {
        if (!gone) setUrl(signed);
      },
      () => {
        // The letter stays.
      },
    );
    return () => {
      gone = true;
    };
  }, [entry.imagePath]);
  if (url) {
    return <img src={url} alt="" className="h-[18px] w-[18px] shrink-0 rounded-full object-cover" onError={() => setUrl(null)} />;
  }
  return (
    <span className="flex h-[18px] w-[18px] shrink-0 items-center justify-center rounded-full bg-[var(--surface-container)] text-[0.55rem] font-bold text-[var(--text-secondary)]">
      {initialOf(entry.title, "P")}
    </span>
  );
}
