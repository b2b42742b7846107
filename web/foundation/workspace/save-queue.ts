/**
 * One save per record in flight, the latest draft queued behind it.
 *
 * Autosaving pages call save again while an earlier save of the same record
 * is still on its way. Sending both at once lets the backend apply them in
 * either order, so an older draft could land last and overwrite newer text.
 * Here a save that arrives while another runs waits; saves that pile up
 * behind it are merged into one (the newest values win, fields only an
 * older call gave are kept), and only the result of the newest save is
 * reported as `latest`, so an older server echo never replaces newer text in
 * the snapshot.
 */
export interface SaveOutcome<R> {
  result: R;
  /** No newer save of this record was waiting when this one finished. */
  latest: boolean;
}

interface Waiter<R> {
  resolve: (outcome: SaveOutcome<R>) => void;
  reject: (error: unknown) => void;
}

interface Slot<A, R> {
  queued: { args: A; waiters: Waiter<R>[] } | null;
  last?: R;
}

/**
 * `run` receives, besides the merged arguments, the result of the save of
 * the same record that finished just before it in this chain (if any), so a
 * change computed from the record can start from what was saved last.
 */
export function createSaveQueue<A, R>(run: (key: string, args: A, previous: R | undefined) => Promise<R>, merge: (older: A, newer: A) => A) {
  const slots = new Map<string, Slot<A, R>>();

  function start(key: string, slot: Slot<A, R>, args: A, waiters: Waiter<R>[]): void {
    let work: Promise<R>;
    try {
      work = run(key, args, slot.last);
    } catch (error) {
      work = Promise.reject(error);
    }
    work
      .then(
        (result) => {
          slot.last = result;
          const latest = slot.queued === null;
          for (const waiter of waiters) waiter.resolve({ result, latest });
        },
        (error) => {
          for (const waiter of waiters) waiter.reject(error);
        },
      )
      .finally(() => {
        const next = slot.queued;
        if (next) {
          slot.queued = null;
          start(key, slot, next.args, next.waiters);
        } else {
          slots.delete(key);
        }
      });
  }

  return {
    save(key: string, args: A): Promise<SaveOutcome<R>> {
      return new Promise<SaveOutcome<R>>((resolve, reject) => {
        const waiter = { resolve, reject };
        const slot = slots.get(key);
        if (!slot) {
          const fresh: Slot<A, R> = { queued: null };
          slots.set(key, fresh);
          start(key, fresh, args, [waiter]);
          return;
        }
        slot.queued = slot.queued
          ? { args: merge(slot.queued.args, args), waiters: [...slot.queued.waiters, waiter] }
          : { args, waiters: [waiter] };
      });
    },
    /** True while a save of this record runs or waits. */
    busy(key: string): boolean {
      return slots.has(key);
    },
  };
}
