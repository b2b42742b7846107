// The dashboard home's backdrop: the project's own words and images laid
// out behind the hero. Every position comes from a hash of a record's id
// (or an image's path), never from a random number, so a project looks the
// same on every visit; only the endless drift uses randomness, and that
// lives in the component.
import type { ChapterRow, FileRow, WorldElement } from "@/web/foundation/data";

/**
 * 32-bit FNV-1a over the UTF-16 code units of `text`, scaled to 0..1.
 * `Math.imul` keeps the multiplication exact modulo 2^32, which a plain
 * floating-point product would not.
 */
export function positionHash(text: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return (hash >>> 0) / 0xffffffff;
}

export type BackdropKind = "chapter" | "character" | "location" | "lore" | "idea";

export const KIND_COLOURS: Record<BackdropKind | "other", string> = {
  character: "#5b9bff",
  location: "#b76dff",
  lore: "#ff6b6b",
  chapter: "#fbbf24",
  idea: "#22d3ee",
  other: "#94a3b8",
};

export const MAX_BACKDROP_WORDS = 18;
export const MAX_BACKDROP_IMAGES = 9;

export interface BackdropWord {
  text: string;
  kind: BackdropKind;
  seed: string;
  /** Percent of the hero's width, one decimal. */
  x: number;
  /** Percent of the hero's height, one decimal. */
  y: number;
  sizePx: number;
  opacity: number;
  delayS: number;
  colour: string;
  driftPx: number;
  rotationDeg: number;
}

const WORD_KINDS = new Set<string>(["character", "location", "lore", "idea"]);

const oneDecimal = (value: number) => Math.round(value * 10) / 10;

/** The word at position `r` of the backdrop, placed from its seed. */
export function placeWord(text: string, kind: BackdropKind, seed: string, r: number): BackdropWord {
  const s = positionHash(seed + "x");
  const i = positionHash(seed + "y");
  const l = positionHash(seed + "s");
  const o = positionHash(seed + "r");
  // Every fifth word goes to the top or bottom band across the full width,
  // so the words do not all crowd the right half behind the statistics.
  const banded = r % 5 === 0;
  const x = banded ? 92 * s + 4 : 52 + 44 * s;
  const y = banded ? (r % 2 === 0 ? 4 + 14 * i : 78 + 18 * i) : 6 + 88 * i;
  return {
    text,
    kind,
    seed,
    x: oneDecimal(x),
    y: oneDecimal(y),
    sizePx: 18 + 32 * l,
    opacity: 0.07 + 0.07 * l,
    delayS: 0.05 * r,
    colour: KIND_COLOURS[kind] ?? KIND_COLOURS.other,
    driftPx: 8 + 14 * l,
    rotationDeg: (o - 0.5) * 6,
  };
}

/** Chapters first, then characters, locations, lore and ideas in list order; at most 18 words. */
export function backdropWords(chapters: readonly ChapterRow[], elements: readonly WorldElement[]): BackdropWord[] {
  const candidates: { text: string; kind: BackdropKind; seed: string }[] = [];
  for (const chapter of chapters) candidates.push({ text: chapter.title || "Chapter", kind: "chapter", seed: chapter.id });
  for (const element of elements) {
    if (!WORD_KINDS.has(element.type)) continue;
    candidates.push({ text: element.name || "", kind: element.type as BackdropKind, seed: element.id });
  }
  return candidates
    .filter((candidate) => candidate.text.trim().length >= 2)
    .slice(0, MAX_BACKDROP_WORDS)
    .map((candidate, r) => placeWord(candidate.text, candidate.kind, candidate.seed, r));
}

export interface ImageSlot {
  x: number;
  y: number;
  widthPx: number;
  rotationDeg: number;
}

export const IMAGE_SLOTS: readonly ImageSlot[] = [
  { x: 4, y: 8, widthPx: 200, rotationDeg: -7 },
  { x: 76, y: 10, widthPx: 170, rotationDeg: 9 },
  { x: 60, y: 4, widthPx: 130, rotationDeg: -4 },
  { x: 2, y: 56, widthPx: 220, rotationDeg: 4 },
  { x: 82, y: 50, widthPx: 200, rotationDeg: -8 },
  { x: 14, y: 72, widthPx: 160, rotationDeg: 6 },
  { x: 70, y: 76, widthPx: 180, rotationDeg: -5 },
  { x: 32, y: 80, widthPx: 150, rotationDeg: 8 },
  { x: 50, y: 6, widthPx: 150, rotationDeg: 3 },
];

export interface BackdropImage extends ImageSlot {
  path: string;
  caption: string | null;
  driftPx: number;
  delayS: number;
}

const CAPTION_LENGTH = 22;

/** The file's name (else its path's last segment) without a short extension, at most 22 characters. */
export function imageCaption(file: Pick<FileRow, "file_name" | "file_path">): string | null {
  const name = file.file_name || file.file_path.split("/").pop() || "";
  const caption = name.replace(/\.[A-Za-z0-9]{2,5}$/, "").slice(0, CAPTION_LENGTH);
  return caption ? caption : null;
}

export function isImageFile(file: Pick<FileRow, "mime_type">): boolean {
  return typeof file.mime_type === "string" && file.mime_type.startsWith("image/");
}

/** The first nine image files, the t-th on slot t. */
export function backdropImages(files: readonly FileRow[]): BackdropImage[] {
  return files
    .filter(isImageFile)
    .slice(0, MAX_BACKDROP_IMAGES)
    .map((file, t) => {
      const slot = IMAGE_SLOTS[t];
      const s = positionHash(file.file_path);
      return {
        ...slot,
        widthPx: Math.round(slot.widthPx * (1 + (s - 0.5) * 0.18)),
        path: file.file_path,
        caption: imageCaption(file),
        driftPx: 14 + 14 * s,
        delayS: 0.2 + 0.1 * t,
      };
    });
}

export interface ProjectStats {
  words: number;
  chapters: number;
  characters: number;
  locations: number;
  lore: number;
  ideas: number;
  files: number;
}

export function projectStats(chapters: readonly ChapterRow[], elements: readonly WorldElement[], files: readonly FileRow[]): ProjectStats {
  const count = (type: string) => elements.filter((element) => element.type === type).length;
  return {
    words: chapters.reduce((sum, chapter) => sum + (Number(chapter.word_count) || 0), 0),
    chapters: chapters.length,
    characters: count("character"),
    locations: count("location"),
    lore: count("lore"),
    ideas: count("idea"),
    files: files.length,
  };
}

/** 12,345 → "12.3k"; below 1,000 the number itself. */
export function formatWordCount(words: number): string {
  return words >= 1000 ? `${(words / 1000).toFixed(1)}k` : String(words);
}
