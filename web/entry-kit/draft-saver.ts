/**
 * The save rhythm of an edited entry, without React: a change waits for a
 * quiet period, one save per entry is in flight, and a draft changed while a
 * save runs is saved right after it with its latest content. `flush` saves at
 * once what is pending (leaving the entry, switching, closing), so nothing
 * typed is lost. A failed save keeps the draft and is tried again on its own
 * after a growing wait (2 s, 4 s, … up to 30 s; `MAX_AUTOMATIC_RETRIES` in a
 * row), or sooner by the next change or flush, also after the page that
 * owned the saver has gone: a writer who stops typing or leaves while the
 * backend is away still has the text stored once it is back.
 */

export const MAX_AUTOMATIC_RETRIES = 10;

/** How long after the n-th failure in a row an entry's save is tried again. */
export function retryAfterMs(failures: number): number {
  return Math.min(30_000, 2000 * 2 ** Math.max(0, failures - 1));
}

export interface Timers {
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

const globalTimers: Timers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export interface DraftSaverOptions<D> {
  quietMs: number;
  /** Writes a draft of an entry; rejects on failure. */
  save: (entryId: string, draft: D) => Promise<void>;
  /** Whether the draft differs from what is stored for that entry now. */
  isDirty: (entryId: string, draft: D) => boolean;
  onSavingChange?: (saving: boolean) => void;
  onSaved?: (entryId: string) => void;
  onError?: (entryId: string, error: unknown) => void;
  timers?: Timers;
}

interface Pending<D> {
  draft: D;
  timer: unknown;
}

export class DraftSaver<D> {
  private readonly options: DraftSaverOptions<D>;
  private readonly timers: Timers;
  private readonly pending = new Map<string, Pending<D>>();
  private readonly inFlight = new Map<string, Promise<void>>();
  /** Entries whose draft changed again while their save ran. */
  private readonly queued = new Map<string, D>();
  /** Failures in a row per entry, for the retry wait. */
  private readonly failures = new Map<string, number>();
  private disposed = false;

  constructor(options: DraftSaverOptions<D>) {
    this.options = options;
    this.timers = options.timers ?? globalTimers;
  }

  /** Records the latest draft of an entry and restarts its quiet period. */
  change(entryId: string, draft: D): void {
    const previous = this.pending.get(entryId);
    if (previous && previous.timer !== null) this.timers.clearTimeout(previous.timer);
    if (!this.options.isDirty(entryId, draft)) {
      this.pending.delete(entryId);
      return;
    }
    const timer = this.timers.setTimeout(() => void this.saveNow(entryId), this.options.quietMs);
    this.pending.set(entryId, { draft, timer });
  }

  /** Whether an entry has a change that is not stored yet (waiting, queued or being saved). */
  hasPending(entryId?: string): boolean {
    if (entryId === undefined) return this.pending.size > 0 || this.queued.size > 0 || this.inFlight.size > 0;
    return this.pending.has(entryId) || this.queued.has(entryId) || this.inFlight.has(entryId);
  }

  /** Saves at once what is waiting for one entry, or for all; resolves when those saves ended. */
  async flush(entryId?: string): Promise<void> {
    const ids = entryId === undefined ? [...this.pending.keys()] : this.pending.has(entryId) ? [entryId] : [];
    await Promise.all(ids.map((id) => this.saveNow(id)));
    const running = entryId === undefined ? [...this.inFlight.values()] : [this.inFlight.get(entryId)].filter(Boolean);
    await Promise.all(running);
  }

  /**
   * Forgets what waits for an entry that no longer exists (it was deleted):
   * there is no row left to write it to.
   */
  discard(entryId: string): void {
    const waiting = this.pending.get(entryId);
    if (waiting && waiting.timer !== null) this.timers.clearTimeout(waiting.timer);
    this.pending.delete(entryId);
    this.queued.delete(entryId);
    this.failures.delete(entryId);
  }

  /** Stops the timers; what was waiting is saved at once (the component is going away). */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    void this.flush();
  }

  private saveNow(entryId: string): Promise<void> {
    const waiting = this.pending.get(entryId);
    if (!waiting) return Promise.resolve();
    if (waiting.timer !== null) this.timers.clearTimeout(waiting.timer);
    this.pending.delete(entryId);
    if (this.inFlight.has(entryId)) {
      this.queued.set(entryId, waiting.draft);
      return this.inFlight.get(entryId) as Promise<void>;
    }
    return this.run(entryId, waiting.draft);
  }

  private run(entryId: string, draft: D): Promise<void> {
    if (!this.options.isDirty(entryId, draft)) return Promise.resolve();
    this.options.onSavingChange?.(true);
    const attempt = (async () => {
      try {
        await this.options.save(entryId, draft);
        this.failures.delete(entryId);
        this.options.onSaved?.(entryId);
      } catch (error) {
        // Kept as waiting, with a retry timer, so that the text reaches the
        // backend even if nobody types again; a newer draft already waiting
        // wins (it has its own timer).
        const failures = (this.failures.get(entryId) ?? 0) + 1;
        this.failures.set(entryId, failures);
        if (!this.pending.has(entryId) && !this.queued.has(entryId)) {
          const timer = failures > MAX_AUTOMATIC_RETRIES ? null : this.timers.setTimeout(() => void this.saveNow(entryId), retryAfterMs(failures));
          this.pending.set(entryId, { draft, timer });
        }
        this.options.onError?.(entryId, error);
      }
    })();
    const whole = attempt.then(async () => {
      this.inFlight.delete(entryId);
      const next = this.queued.get(entryId);
      this.queued.delete(entryId);
      if (next !== undefined) await this.run(entryId, next);
      if (this.inFlight.size === 0) this.options.onSavingChange?.(false);
    });
    this.inFlight.set(entryId, whole);
    return whole;
  }
}
