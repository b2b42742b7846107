// The rules of the manuscript page that do not need a browser: counts,
// draft records, the comparison that decides whether there is unsaved work,
// and the queue that runs chapter saves one at a time.

import { countText } from "@/web/foundation/data/records";

// The page's live counts follow the same rule as the stored word count.
export { countText, countWords } from "@/web/foundation/data/records";

export function countCharacters(html: string): number {
  return countText(html).characters;
}

/** Browser-storage key of a chapter's unsaved draft. */
export function draftKey(chapterId: string): string {
  return `tovik-backup-ms-${chapterId}`;
}

export interface ChapterDraft {
  draft?: string;
  title?: string;
}

/** Reads a draft record; anything that is not a JSON object counts as no draft. */
export function parseDraft(raw: string | null): ChapterDraft | null {
  if (raw === null) return null;
  try {
    const value: unknown = JSON.parse(raw);
    if (!value || typeof value !== "object" || Array.isArray(value)) return null;
    const record = value as Record<string, unknown>;
    return {
      draft: typeof record.draft === "string" ? record.draft : undefined,
      title: typeof record.title === "string" ? record.title : undefined,
    };
  } catch {
    return null;
  }
}

/**
 * Images from storage get a fresh signed address every time a chapter is
 * opened; that address alone is not an edit by the author. Their `src` is
 * left out when two texts are compared.
 */
export function comparableText(html: string): string {
  return html.replace(/<img\b[^>]*>/gi, (tag) => (/\sdata-storage-path=/i.test(tag) ? tag.replace(/\ssrc="[^"]*"/i, "") : tag));
}

export function sameChapterText(a: string, b: string): boolean {
  return a === b || comparableText(a) === comparableText(b);
}

export interface ChapterSave {
  id: string;
  text: string;
  title: string;
}

export interface ChapterSaverEvents {
  onStart?: (entry: ChapterSave) => void;
  onSuccess?: (entry: ChapterSave) => void;
  onFailure?: (entry: ChapterSave, error: unknown) => void;
  onSettled?: (entry: ChapterSave) => void;
}

/**
 * Runs chapter saves one at a time. A save asked for while another runs is
 * queued, and a newer request for the same chapter replaces the queued one,
 * so the latest text of every chapter is saved even when the page switched
 * chapters or went away in the meantime. A failed save stays queued (unless
 * a newer text for that chapter arrived) and the queue is tried again after
 * `retryMs`.
 */
export class ChapterSaver {
  private running: ChapterSave | null = null;
  private queue: ChapterSave[] = [];
  private retryTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly save: (entry: ChapterSave) => Promise<unknown>,
    public events: ChapterSaverEvents = {},
    private readonly retryMs = 1000,
  ) {}

  get busy(): boolean {
    return this.running !== null;
  }

  /** The text waiting to be saved for a chapter, if any. */
  pending(id: string): ChapterSave | undefined {
    return this.queue.find((entry) => entry.id === id);
  }

  request(entry: ChapterSave): void {
    const index = this.queue.findIndex((queued) => queued.id === entry.id);
    if (index >= 0) this.queue[index] = entry;
    else this.queue.push(entry);
    if (!this.running && !this.retryTimer) this.pump();
  }

  private pump(): void {
    const next = this.queue.shift();
    if (!next) return;
    this.running = next;
    this.events.onStart?.(next);
    let failed = false;
    Promise.resolve()
      .then(() => this.save(next))
      .then(
        () => this.events.onSuccess?.(next),
        (error: unknown) => {
          failed = true;
          if (!this.queue.some((queued) => queued.id === next.id)) this.queue.unshift(next);
          this.events.onFailure?.(next, error);
        },
      )
      .finally(() => {
        this.running = null;
        this.events.onSettled?.(next);
        if (failed) {
          this.retryTimer = setTimeout(() => {
            this.retryTimer = null;
            this.pump();
          }, this.retryMs);
        } else {
          this.pump();
        }
      });
  }
}
