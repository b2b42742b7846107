"use client";

import { getCharacterImagePath, type WorldElement } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { pick, viewText, type Translate } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";
import { useSignedImage } from "../useSignedImage";

const ACCENT = MODULE_STYLES.characters.accent;

/** The fixed fills of the profile's three bars: motivation, conflict, arc. */
const DRIVES = [
  { key: "motivation", labelKey: "view.character.motivation", fill: 76, color: "#ff375f" },
  { key: "conflict", labelKey: "view.character.conflict", fill: 62, color: "#ff9f0a" },
  { key: "arc", labelKey: "view.character.arc", fill: 84, color: "#5856d6" },
] as const;

function initial(name: string): string {
  const first = name.trim().charAt(0);
  return first ? first.toUpperCase() : "?";
}

export function Portrait({ character, t, large = false }: { character: WorldElement; t: Translate; large?: boolean }) {
  const image = useSignedImage(getCharacterImagePath(character.attributes));
  const caption = pick(character.attributes, ["status", "role", "occupation"], t("common.unknown"));
  return (
    <span className={cn("relative block overflow-hidden rounded-[24px]", large ? "aspect-[4/5]" : "aspect-[3/4]")} data-portrait="">
      {image ? (
        <img src={image} alt="" className="absolute inset-0 size-full object-cover" />
      ) : (
        <span
          className="absolute inset-0 flex items-center justify-center text-6xl font-bold text-white"
          style={{ background: `linear-gradient(160deg, ${ACCENT}, #5856d6)` }}
          data-portrait-initial=""
        >
          {initial(character.name)}
        </span>
      )}
      <span className="absolute inset-x-0 bottom-0 bg-gradient-to-t from-black/70 to-transparent p-4 text-white">
        <span className="block text-xs font-semibold uppercase tracking-wide opacity-85" data-portrait-caption="">
          {caption}
        </span>
        <span className="block text-lg font-bold">{character.name || t("characters.untitled")}</span>
      </span>
    </span>
  );
}

export function Profile({ character, t }: { character: WorldElement; t: Translate }) {
  const a = character.attributes;
  const unknown = t("common.unknown");
  const tiles = [
    { labelKey: "view.character.role", value: pick(a, ["role", "occupation"], unknown) },
    { labelKey: "view.character.status", value: pick(a, ["status"], t("view.common.untracked")) },
    { labelKey: "view.character.origin", value: pick(a, ["nationality", "origin"], unknown) },
    { labelKey: "view.character.age", value: pick(a, ["age"], unknown) },
  ];
  const summary = pick(a, ["summary", "personality", "motivation"]) || viewText(character.description) || t("view.empty.characterSummary");
  return (
    <span className="block">
      <span className="block text-xs font-semibold uppercase tracking-wide" style={{ color: ACCENT }}>
        {t("view.character.intro")}
      </span>
      <span className="mt-1 block text-2xl font-bold">{character.name || t("characters.untitled")}</span>
      <span className="mt-2 line-clamp-4 block text-sm opacity-75">{summary}</span>
      <span className="mt-4 grid grid-cols-2 gap-2">
        {tiles.map((tile) => (
          <span key={tile.labelKey} className="block rounded-[14px] bg-[rgba(120,120,128,0.1)] p-3">
            <span className="block text-[0.7rem] font-semibold uppercase tracking-wide opacity-60">{t(tile.labelKey)}</span>
            <span className="block truncate font-semibold">{tile.value}</span>
          </span>
        ))}
      </span>
      <span className="mt-4 flex flex-col gap-3">
        {DRIVES.map((drive) => (
          <span key={drive.key} className="block">
            <span className="flex justify-between gap-3 text-sm">
              <span className="opacity-60">{t(drive.labelKey)}</span>
              <span className="truncate font-semibold">{pick(a, [drive.key], t("view.common.unclear"))}</span>
            </span>
            <span className="mt-1 block h-1.5 overflow-hidden rounded-full bg-[rgba(120,120,128,0.16)]">
              <span className="block h-full rounded-full" style={{ width: `${drive.fill}%`, background: drive.color }} />
            </span>
          </span>
        ))}
      </span>
    </span>
  );
}

export function CharactersPanel({ state, onSelect, t }: PanelProps) {
  const characters = state.worldElements.filter((element) => element.type === "character");
  if (characters.length === 0) return <EmptyCard icon={MODULE_STYLES.characters.icon} title={t("view.empty.characters")} t={t} />;
  const [featured, ...others] = characters;
  return (
    <div className="flex flex-col gap-5" data-view-panel="characters">
      <Frosted className="p-5">
        <Selectable id={featured.id} onSelect={onSelect} className="grid gap-6 min-[1200px]:grid-cols-[minmax(0,2fr)_minmax(0,3fr)]">
          <Portrait character={featured} t={t} large />
          <Profile character={featured} t={t} />
        </Selectable>
      </Frosted>
      {others.length > 0 ? (
        <div className="grid grid-cols-1 gap-5 min-[900px]:grid-cols-2 min-[1536px]:grid-cols-3">
          {others.map((character) => (
            <Frosted key={character.id} className="p-4">
              <Selectable id={character.id} onSelect={onSelect} className="flex flex-col gap-4">
                <Portrait character={character} t={t} />
                <Profile character={character} t={t} />
              </Selectable>
            </Frosted>
          ))}
        </div>
      ) : null}
    </div>
  );
}
