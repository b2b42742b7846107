// The record the "@" menu offers (pages build it from their own records),
// the fixed tables of kinds and folder categories, and the ranking of
// entries against what the author types. Everything here is pure except the
// small reader and writer of the recents list in browser storage.

/** The kinds that can be mentioned; their order sets each kind's weight in the ranking. */
export const MENTION_KINDS = ["character", "location", "item", "lore"] as const;
export type MentionKind = (typeof MENTION_KINDS)[number];

/** The folder categories, in the order their groups are shown. */
export const MENTION_FOLDER_ORDER = ["active", "shared", "archived", "other"] as const;
export type MentionFolderCategory = (typeof MENTION_FOLDER_ORDER)[number];

export interface MentionItem {
  id: string;
  label: string;
  type: string;
  description?: string;
  imageUrl?: string;
  folderId: string;
  folderName: string;
  folderCategory: MentionFolderCategory;
  projectId: string;
}

export interface MentionFolderStyle {
  label: string;
  icon: string;
  accentClass: string;
  badgeClass: string;
  chipClass: string;
}

export const MENTION_FOLDER_STYLES: Record<MentionFolderCategory, MentionFolderStyle> = {
  active: {
    label: "Current project",
    icon: "📂",
    accentClass: "text-[var(--primary)]",
    badgeClass: "bg-[var(--primary)]/10 text-[var(--primary)]",
    chipClass: "border-[var(--primary)]/40 text-[var(--primary)] bg-[var(--primary)]/10",
  },
  shared: {
    label: "Other shared projects",
    icon: "🗂️",
    accentClass: "text-sky-500",
    badgeClass: "bg-sky-500/10 text-sky-600",
    chipClass: "border-sky-500/40 text-sky-600 bg-sky-500/10",
  },
  archived: {
    label: "Archived collections",
    icon: "🗄️",
    accentClass: "text-amber-500",
    badgeClass: "bg-amber-500/10 text-amber-600",
    chipClass: "border-amber-500/40 text-amber-600 bg-amber-500/10",
  },
  other: {
    label: "Ungrouped",
    icon: "📁",
    accentClass: "text-[var(--text-tertiary)]",
    badgeClass: "bg-[var(--surface-container)] text-[var(--text-tertiary)]",
    chipClass: "border-[var(--border-ui)] text-[var(--text-tertiary)] bg-[var(--surface-container)]",
  },
};

export interface MentionKindStyle {
  label: string;
  accentClass: string;
  badgeClass: string;
  /** The 6 px dot of a mention chip. */
  dotClass: string;
}

export const MENTION_KIND_STYLES: Record<MentionKind, MentionKindStyle> = {
  character: { label: "Characters", accentClass: "bg-rose-500/15 text-rose-600", badgeClass: "bg-rose-500/10 text-rose-600", dotClass: "bg-rose-500" },
  location: { label: "Locations", accentClass: "bg-sky-500/15 text-sky-600", badgeClass: "bg-sky-500/10 text-sky-600", dotClass: "bg-sky-500" },
  item: { label: "Artifacts", accentClass: "bg-amber-500/15 text-amber-600", badgeClass: "bg-amber-500/10 text-amber-600", dotClass: "bg-amber-500" },
  lore: { label: "Lore", accentClass: "bg-emerald-500/15 text-emerald-600", badgeClass: "bg-emerald-500/10 text-emerald-600", dotClass: "bg-emerald-500" },
};

/** The title of the section of recently mentioned entries. */
export const RECENT_SECTION_TITLE = "Recently referenced";

export function isMentionKind(value: unknown): value is MentionKind {
  return typeof value === "string" && (MENTION_KINDS as readonly string[]).includes(value);
}

export function isMentionFolderCategory(value: unknown): value is MentionFolderCategory {
  return typeof value === "string" && (MENTION_FOLDER_ORDER as readonly string[]).includes(value);
}

/** A folder category that is not one of the four is shown as "other". */
export function mentionFolderCategory(value: unknown): MentionFolderCategory {
  return isMentionFolderCategory(value) ? value : "other";
}

export interface MentionMenuOptions {
  maxResults: number;
  recentLimit: number;
  typeOrder: readonly string[];
  folderOrder: readonly string[];
  includeRecents: boolean;
}

/** The options the editor gives its "@" menu. */
export const MENTION_MENU_OPTIONS: MentionMenuOptions = {
  maxResults: 10,
  recentLimit: 8,
  typeOrder: MENTION_KINDS,
  folderOrder: MENTION_FOLDER_ORDER,
  includeRecents: true,
};

export interface RankedMention {
  item: MentionItem;
  score: number;
  /** In the recents while the query is empty: listed under "Recently referenced". */
  isRecent: boolean;
}

/** Scores every entry against the query and keeps the best `maxResults`. */
export function rankMentionItems(
  items: readonly MentionItem[],
  query: string,
  recents: readonly string[],
  options: MentionMenuOptions = MENTION_MENU_OPTIONS,
): RankedMention[] {
  // The same id given twice counts once, with the entry given last.
  const unique = new Map<string, MentionItem>();
  for (const item of items) unique.set(item.id, item);

  const q = query.trim().toLowerCase();
  const recent = options.includeRecents ? recents.slice(0, options.recentLimit) : [];
  const n = recent.length;
  const kinds = options.typeOrder.length;

  const ranked: RankedMention[] = [];
  for (const item of unique.values()) {
    const position = recent.indexOf(item.id);
    const recency = position >= 0 ? 50 + (n - position) * 5 : 0;
    const kindPosition = options.typeOrder.indexOf(item.type);
    const kindWeight = kindPosition >= 0 ? kinds - kindPosition : 1;

    let score: number;
    if (!q) {
      score = 100 + recency + kindWeight;
    } else {
      score = recency + kindWeight;
      const label = item.label.toLowerCase();
      const text = (item.description ?? "").toLowerCase();
      if (label.startsWith(q)) score += 120;
      else if (label.includes(q)) score += 80 - label.indexOf(q);
      if (text.includes(q)) score += 40 - text.indexOf(q);
      if (String(item.type).includes(q)) score += 20;
      // Letters of the query in order through the label: a loose match
      // for names typed with a letter left out.
      let at = -1;
      for (const letter of q) {
        const found = label.indexOf(letter, at + 1);
        if (found >= 0) {
          score += 3;
          at = found;
        } else {
          score -= 2;
        }
      }
      if (score <= 0) continue;
    }
    ranked.push({ item, score, isRecent: !q && position >= 0 });
  }
  ranked.sort((a, b) => b.score - a.score || a.item.label.localeCompare(b.item.label));
  return ranked.slice(0, options.maxResults);
}

export interface MentionRow {
  /** Position of the row across all sections, the number the highlight uses. */
  index: number;
  item: MentionItem;
  folderTitle: string;
}

export interface MentionSection {
  key: string;
  title: string;
  /** Absent for the recents section, which draws a rule instead of a badge. */
  icon?: string;
  badge?: string;
  category?: MentionFolderCategory;
  rows: MentionRow[];
}

function folderTitleOf(item: MentionItem): string {
  return item.folderName || MENTION_FOLDER_STYLES[mentionFolderCategory(item.folderCategory)].label;
}

/** Splits the ranked list into the recents section and the folder groups, numbering the rows in the order shown. */
export function buildMentionSections(
  ranked: readonly RankedMention[],
  query: string,
  options: MentionMenuOptions = MENTION_MENU_OPTIONS,
): MentionSection[] {
  const shown = new Set<RankedMention>();
  const sections: MentionSection[] = [];
  let index = 0;

  if (!query.trim()) {
    const recent = ranked.filter((entry) => entry.isRecent);
    if (recent.length) {
      for (const entry of recent) shown.add(entry);
      sections.push({
        key: "recent",
        title: RECENT_SECTION_TITLE,
        rows: recent.map((entry) => ({ index: 0, item: entry.item, folderTitle: folderTitleOf(entry.item) })),
      });
    }
  }

  const groups = new Map<string, { category: MentionFolderCategory; title: string; entries: RankedMention[] }>();
  for (const entry of ranked) {
    const category = mentionFolderCategory(entry.item.folderCategory);
    const key = entry.item.folderId || `${category}-${entry.item.folderName || "unknown"}`;
    let group = groups.get(key);
    if (!group) {
      group = { category, title: folderTitleOf(entry.item), entries: [] };
      groups.set(key, group);
    }
    group.entries.push(entry);
  }
  const order = (category: string) => {
    const position = options.folderOrder.indexOf(category);
    return position >= 0 ? position : options.folderOrder.length;
  };
  const ordered = [...groups.entries()].sort(([, a], [, b]) => order(a.category) - order(b.category) || a.title.localeCompare(b.title));
  for (const [key, group] of ordered) {
    const entries = group.entries.filter((entry) => !shown.has(entry));
    if (!entries.length) continue;
    sections.push({
      key: `folder:${key}`,
      title: group.title,
      icon: MENTION_FOLDER_STYLES[group.category].icon,
      badge: group.title,
      category: group.category,
      rows: entries.map((entry) => ({ index: 0, item: entry.item, folderTitle: group.title })),
    });
  }

  for (const section of sections) for (const row of section.rows) row.index = index++;
  return sections;
}

/** Browser storage key of the recently mentioned entry ids, most recent first. */
export const MENTION_RECENTS_KEY = "tovik/mention-recents";

type RecentsStorage = Pick<Storage, "getItem" | "setItem">;

function defaultStorage(): RecentsStorage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

/** The first `limit` stored ids that are texts; a broken value reads as none. */
export function readMentionRecents(limit = MENTION_MENU_OPTIONS.recentLimit, storage: RecentsStorage | null = defaultStorage()): string[] {
  let raw: string | null = null;
  try {
    raw = storage?.getItem(MENTION_RECENTS_KEY) ?? null;
  } catch {
    return [];
  }
  if (raw === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch (error) {
    console.warn("Failed to parse mention recents", error);
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.slice(0, limit).filter((id): id is string => typeof id === "string");
}

/** Puts an id at the front of the recents, without duplicates, cut to `limit`; returns the new list. */
export function recordMentionRecent(id: string, limit = MENTION_MENU_OPTIONS.recentLimit, storage: RecentsStorage | null = defaultStorage()): string[] {
  const next = [id, ...readMentionRecents(limit, storage).filter((other) => other !== id)].slice(0, limit);
  try {
    storage?.setItem(MENTION_RECENTS_KEY, JSON.stringify(next));
  } catch {
    // Full or disabled storage only costs the ordering hint; the mention itself is inserted.
  }
  return next;
}

/** Label or description as the menu shows it: tags become spaces, white space runs collapse. */
export function mentionPlainText(html: string | null | undefined): string {
  return (html ?? "").replace(/<[^>]*>/g, " ").replace(/\s+/g, " ").trim();
}

/** Splits text into pieces, marking each occurrence of the query (any case) for highlighting. */
export function highlightPieces(text: string, query: string): { text: string; match: boolean }[] {
  if (!query) return text ? [{ text, match: false }] : [];
  const pieces: { text: string; match: boolean }[] = [];
  const lower = text.toLowerCase();
  const needle = query.toLowerCase();
  let from = 0;
  for (let at = lower.indexOf(needle); at >= 0 && needle.length > 0; at = lower.indexOf(needle, from)) {
    if (at > from) pieces.push({ text: text.slice(from, at), match: false });
    pieces.push({ text: text.slice(at, at + needle.length), match: true });
    from = at + needle.length;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), match: false });
  return pieces;
}

/** The first character of the label in upper case, or the kind label's first letter. */
export function mentionInitial(item: Pick<MentionItem, "label" | "type">): string {
  const label = item.label.trim();
  if (label) return Array.from(label)[0].toUpperCase();
  return (isMentionKind(item.type) ? MENTION_KIND_STYLES[item.type].label : "?").charAt(0);
}

/**
 * How a picture tile shows `imageUrl`: an absolute, data or blob address as it
 * is; anything else is an object path in storage that needs a signed address.
 */
export function mentionImageSource(imageUrl: string | null | undefined): { kind: "none" } | { kind: "direct"; src: string } | { kind: "storage"; path: string } {
  const value = (imageUrl ?? "").trim();
  if (!value) return { kind: "none" };
  if (value.startsWith("http") || value.startsWith("data:") || value.startsWith("blob:")) return { kind: "direct", src: value };
  return { kind: "storage", path: value };
}

const MODULE_OF_KIND: Record<MentionKind, string> = {
  character: "/dashboard/characters",
  location: "/dashboard/locations",
  item: "/dashboard/items",
  lore: "/dashboard/lore",
};

/**
 * The page of a mentioned entry. The kind picks the module from a fixed
 * table and the id only ever travels as an encoded query value, because both
 * come from stored HTML that anyone with write access to a shared project
 * may have crafted.
 */
export function mentionEntryHref(type: unknown, id: unknown): string | null {
  if (!isMentionKind(type) || typeof id !== "string" || !id) return null;
  return `${MODULE_OF_KIND[type]}?${new URLSearchParams({ id }).toString()}`;
}
