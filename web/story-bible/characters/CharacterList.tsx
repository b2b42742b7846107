"use client";

import { User } from "lucide-react";
import { memo, type RefObject } from "react";
import { useImageAddress, WindowedList } from "@/web/entry-kit";
import { getCharacterAttributes, getCharacterImagePath, type WorldElement } from "@/web/foundation/data";
import { SearchField } from "@/web/workspace";
import { stripTags } from "./character-model";

export interface CharacterListProps {
  characters: WorldElement[];
  searchText: string;
  onSearch: (text: string) => void;
  searchRef: RefObject<HTMLInputElement | null>;
  onOpen: (id: string) => void;
}

export function CharacterList({ characters, searchText, onSearch, searchRef, onOpen }: CharacterListProps) {
  return (
    <aside data-characters-list="" className="flex min-h-0 w-full flex-col border-r border-[var(--border-ui)] lg:w-[20rem] lg:shrink-0">
      <div className="p-3">
        <SearchField value={searchText} onChange={onSearch} placeholder="Search characters…" shortcutHint="⌘F" inputRef={searchRef} />
      </div>
      <WindowedList
        items={characters}
        itemKey={characterKey}
        renderItem={(character) => <CharacterCard character={character} onOpen={onOpen} />}
        estimatedRowHeight={CARD_HEIGHT_PX}
        label="Characters"
        className="flex-1 px-2 pb-3"
        empty={<p className="p-6 text-center text-[0.8rem] text-[var(--text-tertiary)]">No characters found</p>}
      />
    </aside>
  );
}

const characterKey = (character: WorldElement) => character.id;
/** A card's height with its gap (5rem and 0.375rem at the usual 16 px); measured again once drawn. */
const CARD_HEIGHT_PX = 86;

// A list of thousands stays quick: only the cards in and near the view are
// drawn, each of one fixed height, and a card renders again only when its
// own row changes.
const CharacterCard = memo(function CharacterCard({ character, onOpen }: { character: WorldElement; onOpen: (id: string) => void }) {
  const attributes = getCharacterAttributes(character.attributes);
  const portrait = useImageAddress(getCharacterImagePath(character.attributes), false);
  const summary = stripTags(attributes.summary).trim();
  return (
    <button
      type="button"
      data-character-card={character.id}
      onClick={() => onOpen(character.id)}
      className="mb-1.5 flex h-20 w-full items-start gap-3 overflow-hidden rounded-2xl border border-transparent px-3 py-2.5 text-left transition hover:border-[var(--border-ui)] hover:bg-[var(--surface-state-hover)]"
    >
      <span className="flex h-11 w-11 shrink-0 items-center justify-center overflow-hidden rounded-xl bg-[var(--surface-container)]">
        {portrait.url ? <img src={portrait.url} alt="" className="h-full w-full object-cover" /> : <User className="h-5 w-5 text-[var(--text-tertiary)]" aria-hidden="true" />}
      </span>
      <span className="min-w-0 flex-1">
        <span className="flex items-center gap-2">
          <span data-character-name="" className="truncate text-[0.88rem] font-bold text-[var(--text-primary)]">{character.name || "Untitled"}</span>
          {attributes.role ? (
            <span className="shrink-0 rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.6rem] font-extrabold uppercase text-[var(--text-secondary)]">{attributes.role}</span>
          ) : null}
        </span>
        <span className="mt-0.5 line-clamp-2 text-[0.74rem] text-[var(--text-tertiary)]">{summary || "No summary provided."}</span>
      </span>
    </button>
  );
});
