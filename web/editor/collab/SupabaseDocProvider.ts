import * as awarenessProtocol from "y-protocols/awareness";
import * as Y from "yjs";
import { base64ToBytes, byteArrayJsonObject, byteListInJson, bytesToBase64, fromByteArray, toByteArray } from "./bytes";
import { deleteRangeUpdate, docOf, holdsUpdate, type CarrySources } from "./carry";

/**
 * The part of the backend client the provider uses: one row read and one
 * row write, and a broadcast channel. The client library's own client
 * satisfies it; tests hand in a fake.
 */
export interface CollabQueryResult {
  data?: unknown;
  error?: unknown;
}

export interface CollabChannel {
  on(type: "broadcast", filter: { event: string }, callback: (message: { payload?: unknown }) => void): CollabChannel;
  subscribe(callback?: (status: string, error?: Error) => void): CollabChannel;
  send(message: { type: "broadcast"; event: string; payload: unknown }): Promise<unknown>;
}

export interface CollabClient {
  from(table: string): {
    select(columns: string): {
      eq(column: string, value: string): {
        maybeSingle(): PromiseLike<CollabQueryResult>;
        is(column: string, value: null): { maybeSingle(): PromiseLike<CollabQueryResult> };
      };
    };
    update(values: Record<string, unknown>): {
      eq(column: string, value: string): {
        not(column: string, operator: "is", value: null): { select(columns: string): PromiseLike<CollabQueryResult> };
        select(columns: string): PromiseLike<CollabQueryResult>;
      };
    };
    /**
     * The function the table's requests are sent through, when the client
     * has one of its own (the client library's adds the signed-in token).
     * When present, the row write of the state sends a body made here (see
     * `writeStateRow`).
     */
    fetch?: (input: string | URL | Request, init?: RequestInit) => Promise<Response>;
  };
  channel(name: string, options?: { config?: { broadcast?: { self?: boolean; ack?: boolean } } }): CollabChannel;
  removeChannel(channel: CollabChannel): unknown;
  /** When present, asked for the signed-in token before the channel joins, so the join is not made anonymously. */
  realtime?: { setAuth?: () => unknown };
}

export interface SupabaseDocProviderConfig {
  /** Realtime channel: "collab-" + table + "-" + record id. */
  channel: string;
  tableName: string;
  /** Column holding the stored state, "document_state". */
  columnName: string;
  /** The record's id (matched on column `id`). */
  id: string;
  /**
   * Milliseconds between full-state broadcasts.
   * @default 5000 (also when 0)
   */
  resyncInterval?: number;
}

/** What the editor adds beyond the channel and the row. */
export interface SupabaseDocProviderOptions {
  /**
   * The record's text as one update, used once when the record has no stored
   * state (see `seedUpdate`). Not used when the stored state could not be read
   * and there is a local copy of the shared state.
   */
  seed?: () => Uint8Array | null;
  /**
   * Whether local changes may be sent and stored. A reader's editor applies
   * what others send and changes nothing itself.
   * @default always true
   */
  canWrite?: () => boolean;
  /**
   * Browser storage for the local copy of the shared state, kept while it
   * has changes that are not stored in the row yet (offline, a failing
   * write, a closed page); merged at the next opening.
   * @default window.localStorage when it exists
   */
  storage?: Pick<Storage, "getItem" | "setItem" | "removeItem"> | null;
  /** Told once the document holds the stored (or local, or seeded) text. */
  onLoaded?: (how: LoadOutcome) => void;
  /**
   * Told when another writer replaced the record's text and cleared its
   * stored state (a version restore, a backup import, an offline save
   * replayed). This document is then stale: the caller opens the record
   * again, from its stored text. The provider stops writing.
   */
  onReset?: (unstored: UnstoredEdits | null) => void;
  /**
   * Puts the edits from `sources.base` to `sources.mine` into `target`, whose
   * text is `theirs` merged with `mine` (see `carryEdits`). Used when this
   * document was seeded without the stored state (offline, or stored by
   * someone else meanwhile) from a different text: merging the two as they
   * are would show the text twice. Without it the stored state is merged as
   * it is.
   */
  carry?: (target: Y.Doc, sources: CarrySources, theirs: Y.Doc) => void;
  /**
   * Milliseconds to stay off the channel and the row after seeding a record
   * whose stored state was empty. An empty state may have just been cleared
   * by another writer while editors elsewhere still hold the replaced text;
   * each of them notices within one resync period (see `onReset`). Joining
   * earlier would mix the replaced text into this fresh document. Local
   * edits meanwhile are kept and go out when the wait ends.
   * @default 0
   */
  quietAfterSeedMs?: number;
  /**
   * Milliseconds without local changes before the whole state is written
   * to the row; while changes keep coming it is written at least every
   * `4 ×` that long. Each change still goes to the others on the channel at
   * once; only the row write waits, and it runs when the page is idle, so a
   * long text's state is not encoded and sent inside a keystroke. A write
   * still waiting when the provider is destroyed or the page is hidden is
   * made then.
   * @default 0 (every local change starts a write at once)
   */
  writeDelayMs?: number;
  /**
   * Send the periodic full state only when this document changed locally
   * since it last sent it (or a write is still owed). A peer that missed a
   * message receives the author's next full state, which always follows the
   * author's last change, and a peer that joins later reads the row; an
   * idle reader no longer sends the whole text to everyone every period.
   * @default false (the full state goes out every period)
   */
  resyncOnlyAfterChanges?: boolean;
  /**
   * Make the periodic broadcast hold only what this document gained over
   * the last two periods (as one update against the state it had two
   * broadcasts ago, with every deletion it knows of) instead of the whole
   * state. The whole state of a long text runs to several megabytes as a
   * byte list; sent every period it held up every change queued behind it,
   * on both sides. The whole state still goes out when the channel is
   * (re)joined with changes to share and, from someone who changed the text,
   * when someone new appears. A document left waiting for changes that never
   * reached it (a message lost while the socket was away) reads the row.
   * @default false (the periodic broadcast holds the whole state)
   */
  resyncRecentOnly?: boolean;
  /**
   * Milliseconds over which this person's awareness changes (their caret,
   * moved by every keystroke) are gathered into one message. Each message
   * makes every other editor draw its carets again; a caret a moment late
   * costs nothing, one message per keystroke costs both sides a view update.
   * The first change after a quiet spell still goes out at once.
   * @default 0 (every change is sent at once)
   */
  awarenessDelayMs?: number;
  /**
   * Local changes and caret moves go out once the page has drawn the frame
   * that shows them and is idle, those of one frame in one message each
   * (at the latest `AFTER_PAINT_LONGEST_MS` later). Encoding and
   * handing a message to the socket costs the page about a millisecond,
   * which a keystroke would otherwise wait for before it is drawn.
   * @default false (sent in the task that made them)
   */
  sendAfterPaint?: boolean;
  /** Where failures are written; every line begins with the class name. */
  log?: Pick<Console, "error" | "warn">;
}

/**
 * What this person typed that never reached the stored state before another
 * writer replaced the text: the document without those edits (`base`) and
 * with them (`mine`), each as one update. The reopened document takes them in.
 */
export interface UnstoredEdits {
  base: Uint8Array;
  mine: Uint8Array;
}

/** How the opening went: the stored state read (empty or not), or unreadable. */
export type LoadOutcome = "stored" | "seeded" | "empty" | "local" | "unread";

export const DEFAULT_RESYNC_INTERVAL_MS = 5000;
/** Browser-storage key of the local copy of a record's shared state. */
export const LOCAL_STATE_KEY_PREFIX = "tovik-collab-";
const LOCAL_SAVE_DELAY_MS = 1000;
/** How much longer than the quiet time a write may wait while changes keep coming. */
const WRITE_MAX_WAIT_FACTOR = 4;
/** At most this often a received update makes the provider check whether the stored state was cleared. */
const RECEIVED_RESET_CHECK_MS = 1000;
/** How many periods a recent-only broadcast reaches back: one lost broadcast is covered by the next. */
const RESYNC_WINDOW_PERIODS = 2;
const PREFIX = "[SupabaseDocProvider]";
/** The longest a change waits for the frame after which it is sent. */
const AFTER_PAINT_LONGEST_MS = 100;

/** Runs `task` when the page is idle (a timer where there is no idle callback), at most `timeoutMs` later. */
function whenIdle(task: () => void, timeoutMs: number): () => void {
  const scope = globalThis as { requestIdleCallback?: (run: () => void, options?: { timeout: number }) => number; cancelIdleCallback?: (handle: number) => void };
  if (typeof scope.requestIdleCallback === "function" && typeof scope.cancelIdleCallback === "function") {
    const handle = scope.requestIdleCallback(task, { timeout: timeoutMs });
    return () => scope.cancelIdleCallback?.(handle);
  }
  const handle = setTimeout(task, 0);
  return () => clearTimeout(handle);
}

/**
 * Runs `task` once the page has drawn its next frame and is idle (what the
 * frame's keystroke set off comes first), or after `AFTER_PAINT_LONGEST_MS`
 * when no frame comes (a hidden page draws none). Returns a function that
 * runs it at once if it has not run yet.
 */
function afterPaint(task: () => void): () => void {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    clearTimeout(fallback);
    task();
  };
  const fallback = setTimeout(run, AFTER_PAINT_LONGEST_MS);
  const scope = globalThis as { requestAnimationFrame?: (callback: () => void) => number; document?: { visibilityState?: string } };
  if (typeof scope.requestAnimationFrame === "function" && scope.document?.visibilityState !== "hidden") {
    // The frame callback runs before the frame is drawn; what it queues runs after.
    scope.requestAnimationFrame(() => whenIdle(run, AFTER_PAINT_LONGEST_MS));
  } else {
    setTimeout(run, 0);
  }
  return run;
}

function defaultStorage(): SupabaseDocProviderOptions["storage"] {
  try {
    return typeof window !== "undefined" ? window.localStorage : null;
  } catch {
    return null;
  }
}

/**
 * Where the page's client offers a request body that its own fetch makes
 * into `{"<key>":[…]}`: a function of the key and the bytes.
 */
export const BYTE_LIST_BODY = Symbol.for("tovik.byteListJsonBody");

/**
 * One write of a whole state into its record's row (only while the row
 * holds a state, when `conditional`), answering the ids of the rows
 * written. A long text's state is megabytes as a JSON array of byte values;
 * when the table query sends through a fetch function of its own, the
 * client library still makes the address and the headers and reads the
 * answer, but the body it would stringify value by value from a list of
 * numbers is replaced by the same JSON text made in one pass over the bytes
 * (`byteArrayJsonObject`). A client that sends long requests from a worker
 * offers, under `BYTE_LIST_BODY`, a body that the worker makes into that
 * text, so the page's script thread only copies the bytes.
 */
export function writeStateRow(
  client: CollabClient,
  config: Pick<SupabaseDocProviderConfig, "tableName" | "columnName" | "id">,
  state: Uint8Array,
  conditional: boolean,
): PromiseLike<CollabQueryResult> {
  const column = config.columnName;
  const table = client.from(config.tableName);
  const send = table.fetch;
  let value: unknown;
  if (typeof send === "function") {
    const offThread = (client as { [BYTE_LIST_BODY]?: unknown })[BYTE_LIST_BODY];
    const body = typeof offThread === "function" ? (offThread(column, state) as BodyInit) : byteArrayJsonObject(column, state);
    table.fetch = (input, init) => send(input, init?.method === "PATCH" ? { ...init, body } : init);
    value = [];
  } else {
    value = toByteArray(state);
  }
  // The update takes the table's fetch function as it is now; the table is
  // given its own back at once, so no later request of it carries this body.
  const update = table.update({ [column]: value });
  if (typeof send === "function") table.fetch = send;
  const row = update.eq("id", config.id);
  return (conditional ? row.not(column, "is", null) : row).select("id");
}

/**
 * Reads a record's stored state: the row's state column as bytes (null when
 * none is stored) in `data`, or the failure in `error`. When the table
 * query sends through a fetch function of its own, the byte list is read
 * from the answer's bytes (`byteListInJson`) and the client library parses
 * the rest of the answer with the list left out; an answer that is not as
 * expected goes to the library untouched.
 */
export async function readStateRow(client: CollabClient, config: Pick<SupabaseDocProviderConfig, "tableName" | "columnName" | "id">): Promise<CollabQueryResult> {
  const column = config.columnName;
  const table = client.from(config.tableName);
  const send = table.fetch;
  let bytes: Uint8Array | undefined;
  if (typeof send === "function") {
    table.fetch = async (input, init) => {
      const response = await send(input, init);
      if (!response.ok || response.status === 204) return response;
      const body = new Uint8Array(await response.arrayBuffer());
      const found = byteListInJson(body, column);
      const init2 = { status: response.status, statusText: response.statusText, headers: response.headers };
      if (!found) return new Response(body, init2);
      bytes = found.bytes;
      const rest = new Uint8Array(body.length - (found.end - found.start) + 4);
      rest.set(body.subarray(0, found.start));
      rest.set([110, 117, 108, 108], found.start); // "null"
      rest.set(body.subarray(found.end), found.start + 4);
      return new Response(rest, init2);
    };
  }
  // The query takes the table's fetch function as it is now; the table is
  // given its own back at once.
  const query = table.select(column).eq("id", config.id).maybeSingle();
  if (typeof send === "function") table.fetch = send;
  const result = await query;
  if (result.error || bytes === undefined || !result.data || typeof result.data !== "object") return result;
  return { ...result, data: { ...(result.data as Record<string, unknown>), [column]: bytes } };
}

/** How long a read started ahead of a provider stays good for it. */
const PREFETCH_FRESH_MS = 5000;
const prefetched = new Map<string, { at: number; read: Promise<CollabQueryResult> }>();

function prefetchKey(config: Pick<SupabaseDocProviderConfig, "tableName" | "columnName" | "id">): string {
  return `${config.tableName}\u0000${config.columnName}\u0000${config.id}`;
}

/**
 * Starts the read of a record's stored state before its editor exists: a
 * page that opens a record knows it first, while the editor is made only
 * after the page has rendered it. The next provider of the record takes
 * the read when it starts within a few seconds; otherwise it reads anew.
 * A long text's state is megabytes, so its read is most of an opening.
 */
export function prefetchStoredState(client: CollabClient, config: Pick<SupabaseDocProviderConfig, "tableName" | "columnName" | "id">): void {
  const now = Date.now();
  for (const [key, entry] of prefetched) if (now - entry.at > PREFETCH_FRESH_MS) prefetched.delete(key);
  const read = readStateRow(client, config).catch((error: unknown) => ({ data: null, error }));
  prefetched.set(prefetchKey(config), { at: now, read });
}

function takePrefetched(config: Pick<SupabaseDocProviderConfig, "tableName" | "columnName" | "id">): Promise<CollabQueryResult> | null {
  const key = prefetchKey(config);
  const entry = prefetched.get(key);
  prefetched.delete(key);
  return entry && Date.now() - entry.at <= PREFETCH_FRESH_MS ? entry.read : null;
}

/**
 * Connects one shared document (the co-edited text of one record) to the
 * backend: loads the record's stored state, relays local changes to the
 * other people on the record's channel and applies theirs, stores the whole
 * state in the row after local changes, and relays awareness (who is there,
 * their name, colour and caret).
 *
 * Updates that arrive from the row or the channel are applied with the
 * provider as origin, so they are never echoed or written again by a
 * receiver. Writes of the row run one at a time: a change made while a
 * write is in flight is carried by the next write, which always holds the
 * latest state, so an older state can never land after a newer one. A
 * failed write is tried again on the next tick and when the channel
 * (re)joins, until it succeeds; meanwhile the state is kept in browser
 * storage so nothing typed is lost if the page closes.
 */
export class SupabaseDocProvider {
  readonly doc: Y.Doc;
  readonly supabase: CollabClient;
  readonly config: SupabaseDocProviderConfig;
  readonly awareness: awarenessProtocol.Awareness;
  channel: CollabChannel | null = null;
  resyncIntervalId: ReturnType<typeof setInterval> | null = null;
  isDestroyed = false;
  /** Settles once the document holds the stored (or local, or seeded) text. */
  readonly loaded: Promise<LoadOutcome>;

  private readonly options: SupabaseDocProviderOptions;
  private readonly log: Pick<Console, "error" | "warn">;
  private subscribed = false;
  private stateRead = false;
  /** Whether the row holds a state this document has merged (read or written by it). */
  private stateStored = false;
  private reset = false;
  private resetCheckRunning = false;
  private lastResetCheck = 0;
  private quietUntil = 0;
  private writeInFlight = false;
  private writePending = false;
  private localSaveTimer: ReturnType<typeof setTimeout> | null = null;
  /** A delayed row write: its timer or idle callback, and when the changes it waits for began and last came. */
  private writeTimer: ReturnType<typeof setTimeout> | null = null;
  private cancelIdleWrite: (() => void) | null = null;
  private firstUnwritten = 0;
  private lastUnwritten = 0;
  /** Local changes since the last full state sent to the channel. */
  private changedSinceResync = false;
  /** State vectors of this document at its last periodic broadcasts, the oldest first (see `resyncRecentOnly`). */
  private resyncMarks: Uint8Array[] = [];
  /** Whether the channel was joined before: a later join comes after a time off it. */
  private wasSubscribed = false;
  private healRunning = false;
  private lastHeal = 0;
  /** The seed, while the row may hold a state seeded from another text (not read, or read empty, and not written yet). */
  private seeded: Uint8Array | null = null;
  /** This client's clock in the last state the row took: its edits from there on are not stored yet. */
  private storedClock = 0;
  /** Awareness changes gathered for the next message (see `awarenessDelayMs`), and its timer. */
  private awarenessClients = new Set<number>();
  private awarenessTimer: ReturnType<typeof setTimeout> | null = null;
  /** Local changes waiting for the frame after which they are sent (see `sendAfterPaint`), and what sends them at once. */
  private outgoing: Uint8Array[] = [];
  private sendOutgoingNow: (() => void) | null = null;
  /** Sends the gathered awareness changes at once, while they wait for a frame. */
  private sendAwarenessNow: (() => void) | null = null;
  private resolveLoaded!: (how: LoadOutcome) => void;

  constructor(doc: Y.Doc, supabase: CollabClient, config: SupabaseDocProviderConfig, options: SupabaseDocProviderOptions = {}) {
    this.doc = doc;
    this.supabase = supabase;
    this.config = config;
    this.options = options;
    this.log = options.log ?? console;
    this.awareness = new awarenessProtocol.Awareness(doc);
    this.loaded = new Promise((resolve) => (this.resolveLoaded = resolve));
    this.onDocUpdate = this.onDocUpdate.bind(this);
    this.onAwarenessUpdate = this.onAwarenessUpdate.bind(this);
    this.onPageHide = this.onPageHide.bind(this);
    if (typeof window !== "undefined" && (options.writeDelayMs ?? 0) > 0) window.addEventListener("pagehide", this.onPageHide);
    void this.init();
  }

  private get localKey(): string {
    return `${LOCAL_STATE_KEY_PREFIX}${this.config.tableName}-${this.config.id}`;
  }

  private get storage() {
    return this.options.storage === undefined ? defaultStorage() : this.options.storage;
  }

  private canWrite(): boolean {
    return this.options.canWrite ? this.options.canWrite() : true;
  }

  /** Reads the row's stored state: the bytes, null when none is stored, undefined when the read failed. */
  private async readStoredState(opening = false): Promise<Uint8Array | null | undefined> {
    try {
      const { data, error } = await ((opening ? takePrefetched(this.config) : null) ?? readStateRow(this.supabase, this.config));
      if (error) {
        this.log.error(`${PREFIX} Loading state error:`, error);
        return undefined;
      }
      const row = data as Record<string, unknown> | null | undefined;
      return fromByteArray(row ? row[this.config.columnName] : null);
    } catch (error) {
      this.log.error(`${PREFIX} Loading state error:`, error);
      return undefined;
    }
  }

  private apply(update: Uint8Array, what: string): boolean {
    try {
      Y.applyUpdate(this.doc, update, this);
      return true;
    } catch (error) {
      this.log.error(`${PREFIX} ${what}`, error);
      return false;
    }
  }

  private fragmentEmpty(): boolean {
    return this.doc.getXmlFragment("default").length === 0;
  }

  async init(): Promise<void> {
    try {
      const stored = await this.readStoredState(true);
      if (this.isDestroyed) return this.resolveLoaded("unread");
      this.stateRead = stored !== undefined;
      this.stateStored = Boolean(stored);
      if (stored) this.apply(stored, "Loading state error:");

      // Changes that never reached the row (offline, a failed write, a page
      // closed too early) come back from browser storage and are stored now.
      const local = this.readLocalState();
      if (local && this.apply(local, "Loading local state error:")) this.writePending = true;

      this.doc.on("update", this.onDocUpdate);
      this.awareness.on("update", this.onAwarenessUpdate);

      let outcome: LoadOutcome = !this.stateRead ? "unread" : stored ? "stored" : "empty";
      if (local) outcome = stored ? "stored" : "local";
      // A record without a stored state starts from its stored HTML. The seed
      // is a local change like typing: it is sent and stored.
      if (this.fragmentEmpty() && !local) {
        const seed = this.options.seed?.() ?? null;
        if (seed && seed.length > 0) {
          // The seed is a local change; it waits for the quiet time like any other.
          if (this.stateRead && (this.options.quietAfterSeedMs ?? 0) > 0) this.quietUntil = Number.POSITIVE_INFINITY;
          try {
            Y.applyUpdate(this.doc, seed, "seed");
            this.seeded = seed;
            outcome = this.stateRead ? "seeded" : "unread";
          } catch (error) {
            this.log.error(`${PREFIX} Seeding error:`, error);
          }
        }
      }
      this.resolveLoaded(outcome);
      this.options.onLoaded?.(outcome);

      // Only a seeded document waits: an empty record opened by two people at
      // once must converge at once, and an empty text has nothing to double.
      const quiet = outcome === "seeded" ? this.options.quietAfterSeedMs ?? 0 : 0;
      if (quiet > 0) {
        this.quietUntil = Date.now() + quiet;
        await new Promise((resolve) => setTimeout(resolve, quiet));
        if (this.isDestroyed) return;
      }
      this.quietUntil = 0;
      if (quiet > 0) {
        // Someone else may have stored a state meanwhile (seeded from another copy of the text).
        const stored = await this.readStoredState();
        if (this.isDestroyed) return;
        if (stored) {
          this.stateStored = true;
          this.mergeStored(stored);
        }
      }
      // A document seeded without reading the row stays off the channel until
      // the row has been read: the others may hold a state seeded from another
      // copy of the text, and the two would merge into the text twice.
      if (!this.seeded || this.stateRead) await this.join();
      if (this.isDestroyed) return;
      const interval = this.config.resyncInterval || DEFAULT_RESYNC_INTERVAL_MS;
      this.resyncIntervalId = setInterval(() => this.tick(), interval);
      if (this.writePending) this.writeState();
    } catch (error) {
      this.log.error(`${PREFIX} Init failed:`, error);
      this.resolveLoaded("unread");
    }
  }

  private async join(): Promise<void> {
    try {
      await this.supabase.realtime?.setAuth?.();
    } catch (error) {
      this.log.warn(`${PREFIX} Token for the channel unavailable:`, error);
    }
    if (this.isDestroyed) return;
    const channel = this.supabase.channel(this.config.channel, { config: { broadcast: { self: false, ack: false } } });
    channel
      .on("broadcast", { event: "message" }, ({ payload }) => {
        if (this.isDestroyed || payload === undefined || payload === null) return;
        const update = fromByteArray(payload);
        if (!update) return this.log.error(`${PREFIX} Apply update error:`, new Error("not a list of byte values"));
        this.apply(update, "Apply update error:");
        if (this.options.resyncRecentOnly && this.missesUpdates()) this.healFromRow();
        // A peer may still be typing into a text that was replaced meanwhile;
        // the replacement is noticed now rather than at the next tick, before
        // the page saves the received words over the replacing text.
        if (Date.now() - this.lastResetCheck >= RECEIVED_RESET_CHECK_MS) this.checkResetIfStored();
      })
      .on("broadcast", { event: "awareness" }, ({ payload }) => {
        if (this.isDestroyed || payload === undefined || payload === null) return;
        try {
          const update = fromByteArray(payload);
          if (!update) throw new Error("not a list of byte values");
          const known = new Set(this.awareness.getStates().keys());
          awarenessProtocol.applyAwarenessUpdate(this.awareness, update, this);
          // Someone new (who joined after this person announced themselves,
          // or while this one stayed off the channel) learns of this person
          // now rather than at the next renewal, 15 s away.
          const newcomer = [...this.awareness.getStates().keys()].some((client) => !known.has(client));
          if (newcomer && this.awareness.getLocalState() !== null) {
            this.send("awareness", awarenessProtocol.encodeAwarenessUpdate(this.awareness, [this.doc.clientID]));
          }
          // The newcomer read the row when it opened, which may predate this
          // person's latest changes; the periodic broadcasts reach back only
          // a little, so this person's whole state goes to them once.
          if (newcomer && this.options.resyncRecentOnly && this.canWrite() && Y.getState(this.doc.store, this.doc.clientID) > 0) {
            whenIdle(() => !this.isDestroyed && this.sendFullState(), 1000);
          }
        } catch (error) {
          this.log.error(`${PREFIX} Apply awareness error:`, error);
        }
      });
    this.channel = channel;
    channel.subscribe((status) => {
      if (this.isDestroyed) return;
      this.subscribed = status === "SUBSCRIBED";
      if (!this.subscribed) return;
      const rejoined = this.wasSubscribed;
      this.wasSubscribed = true;
      this.resyncMarks = [Y.encodeStateVector(this.doc)];
      // Back after a time off the channel: what the others sent meanwhile
      // is not broadcast again in full, so it comes from the row.
      if (rejoined && this.options.resyncRecentOnly) this.healFromRow(true);
      if (this.awareness.getLocalState() !== null) {
        this.send("awareness", awarenessProtocol.encodeAwarenessUpdate(this.awareness, [this.doc.clientID]));
      }
      // A (re)join: what the others missed meanwhile goes out at once, and a
      // write that failed while the connection was down is tried again. A
      // document that holds only what the row holds has nothing to send.
      if (this.canWrite() && (!this.options.resyncOnlyAfterChanges || this.changedSinceResync || this.writePending || this.writeInFlight)) this.sendFullState();
      if (this.writePending) this.writeState();
    });
  }

  private send(event: "message" | "awareness", bytes: Uint8Array): void {
    if (!this.channel || !this.subscribed) return;
    this.channel.send({ type: "broadcast", event, payload: toByteArray(bytes) }).catch((error: unknown) => {
      this.log.warn(`${PREFIX} Broadcast error:`, error);
    });
  }

  private sendFullState(): void {
    this.changedSinceResync = false;
    this.send("message", Y.encodeStateAsUpdate(this.doc));
  }

  /** The periodic broadcast of `resyncRecentOnly`: what this document gained since the oldest remembered broadcast. */
  private sendRecentState(): void {
    this.changedSinceResync = false;
    const now = Y.encodeStateVector(this.doc);
    const since = this.resyncMarks[0];
    this.send("message", since ? Y.encodeStateAsUpdate(this.doc, since) : Y.encodeStateAsUpdate(this.doc));
    this.resyncMarks = [...this.resyncMarks, now].slice(-RESYNC_WINDOW_PERIODS);
  }

  /** Whether updates were received whose predecessors never arrived (Yjs keeps them aside until they do). */
  private missesUpdates(): boolean {
    return this.doc.store.pendingStructs !== null || this.doc.store.pendingDs !== null;
  }

  /**
   * Merges the row's stored state, which holds every writer's changes up to
   * their last write: what this document missed on the channel. At most once
   * a resync period unless `now`.
   */
  private healFromRow(now = false): void {
    const interval = this.config.resyncInterval || DEFAULT_RESYNC_INTERVAL_MS;
    if (this.healRunning || !this.stateRead || this.seeded || this.reset) return;
    if (!now && Date.now() - this.lastHeal < interval) return;
    this.healRunning = true;
    this.lastHeal = Date.now();
    void this.readStoredState()
      .then((stored) => {
        if (stored && !this.isDestroyed && !this.reset) this.apply(stored, "Loading state error:");
      })
      .finally(() => (this.healRunning = false));
  }

  /** Every resync period: the full state to the channel, a pending write, and a stored state not read yet. */
  private tick(): void {
    if (this.isDestroyed) return;
    if (this.canWrite() && (!this.options.resyncOnlyAfterChanges || this.changedSinceResync || this.writePending)) {
      // Encoded and sent when the page is idle rather than inside a keystroke.
      if (this.options.resyncRecentOnly) whenIdle(() => !this.isDestroyed && this.sendRecentState(), 1000);
      else if (this.options.resyncOnlyAfterChanges) whenIdle(() => !this.isDestroyed && this.sendFullState(), 1000);
      else this.sendFullState();
    }
    if (!this.stateRead) void this.catchUpStoredState();
    else this.checkResetIfStored();
    if (this.options.resyncRecentOnly && this.missesUpdates()) this.healFromRow();
    if (this.writePending) this.writeState();
  }

  private checkResetIfStored(): void {
    if (this.stateRead && this.stateStored && !this.writeInFlight) void this.checkReset();
  }

  /** Whether the row's stored state was cleared by another writer since this document merged it. */
  private async checkReset(): Promise<void> {
    if (this.resetCheckRunning) return;
    this.resetCheckRunning = true;
    this.lastResetCheck = Date.now();
    try {
      const { data, error } = await this.supabase.from(this.config.tableName).select("id").eq("id", this.config.id).is(this.config.columnName, null).maybeSingle();
      if (!error && data && !this.writeInFlight && this.stateStored) this.markReset();
    } catch {
      // Checked again on the next tick.
    } finally {
      this.resetCheckRunning = false;
    }
  }

  private markReset(): void {
    if (this.reset || this.isDestroyed) return;
    this.reset = true;
    this.writePending = false;
    this.dropLocalState();
    this.options.onReset?.(this.unstoredEdits());
  }

  /** This client's edits since the last state the row took, or null when there are none. */
  private unstoredEdits(): UnstoredEdits | null {
    const clock = Y.getState(this.doc.store, this.doc.clientID);
    if (clock <= this.storedClock) return null;
    try {
      const mine = Y.encodeStateAsUpdate(this.doc);
      const copy = docOf(mine);
      Y.applyUpdate(copy, deleteRangeUpdate(this.doc.clientID, this.storedClock, clock));
      const base = Y.encodeStateAsUpdate(copy);
      copy.destroy();
      return { base, mine };
    } catch (error) {
      this.log.error(`${PREFIX} Unstored edits not kept:`, error);
      return null;
    }
  }

  /**
   * Merges a stored state into this document. A document seeded from another
   * text than the one behind the stored state does not share its items, so
   * its edits are carried over block by block instead of being doubled.
   */
  private mergeStored(stored: Uint8Array): void {
    const seed = this.seeded;
    this.seeded = null;
    const carry = this.options.carry;
    if (!seed || !carry || holdsUpdate(stored, seed)) {
      this.apply(stored, "Loading state error:");
      return;
    }
    const docs: Y.Doc[] = [];
    try {
      const base = docOf(seed);
      docs.push(base);
      const mine = docOf(Y.encodeStateAsUpdate(this.doc));
      docs.push(mine);
      const theirs = docOf(stored);
      docs.push(theirs);
      if (!this.apply(stored, "Loading state error:")) return;
      carry(this.doc, { base, mine }, theirs);
    } catch (error) {
      this.log.error(`${PREFIX} Merging the stored state failed:`, error);
    } finally {
      docs.forEach((doc) => doc.destroy());
    }
  }

  /**
   * The opening could not read the row (offline): once it can, the stored
   * state is merged in. Nothing is lost either way; the merged state is
   * then written.
   */
  private async catchUpStoredState(): Promise<void> {
    const stored = await this.readStoredState();
    if (this.isDestroyed || stored === undefined || this.stateRead) return;
    this.stateRead = true;
    if (stored) {
      this.stateStored = true;
      this.mergeStored(stored);
    }
    if (!this.channel) await this.join();
    if (this.isDestroyed) return;
    if (this.canWrite()) {
      this.writePending = true;
      this.writeState();
    }
  }

  onDocUpdate(update: Uint8Array, origin: unknown): void {
    if (origin === this || this.isDestroyed) return;
    if (!this.canWrite()) return;
    if (this.options.sendAfterPaint) {
      this.outgoing.push(update);
      this.sendOutgoingNow ??= afterPaint(() => this.sendOutgoing());
    } else {
      this.send("message", update);
    }
    this.changedSinceResync = true;
    this.writePending = true;
    if ((this.options.writeDelayMs ?? 0) > 0) this.scheduleWrite();
    else this.writeState();
  }

  /** The local changes gathered since the last frame, as one message. */
  private sendOutgoing(): void {
    this.sendOutgoingNow = null;
    const updates = this.outgoing;
    this.outgoing = [];
    if (updates.length === 0 || this.isDestroyed) return;
    this.send("message", updates.length === 1 ? updates[0] : Y.mergeUpdates(updates));
  }

  /**
   * The row write after a quiet time: restarted by each change, but never
   * put off beyond `WRITE_MAX_WAIT_FACTOR` quiet times after the first
   * unwritten change; then made when the page is idle.
   */
  private scheduleWrite(): void {
    const quiet = this.options.writeDelayMs ?? 0;
    const now = Date.now();
    this.lastUnwritten = now;
    if (!this.firstUnwritten) this.firstUnwritten = now;
    if (this.writeTimer || this.cancelIdleWrite) return;
    const check = () => {
      this.writeTimer = null;
      if (this.isDestroyed) return;
      const due = Math.min(this.lastUnwritten + quiet, this.firstUnwritten + quiet * WRITE_MAX_WAIT_FACTOR);
      const wait = due - Date.now();
      if (wait > 0) {
        this.writeTimer = setTimeout(check, wait);
        return;
      }
      this.cancelIdleWrite = whenIdle(() => {
        this.cancelIdleWrite = null;
        this.firstUnwritten = 0;
        this.writeState();
      }, quiet);
    };
    this.writeTimer = setTimeout(check, quiet);
  }

  /** Drops a delayed write; true when one was waiting. */
  private cancelScheduledWrite(): boolean {
    const waiting = Boolean(this.writeTimer || this.cancelIdleWrite);
    if (this.writeTimer) clearTimeout(this.writeTimer);
    this.writeTimer = null;
    this.cancelIdleWrite?.();
    this.cancelIdleWrite = null;
    this.firstUnwritten = 0;
    return waiting;
  }

  /** The page goes away: a delayed write is made now, and what is not stored yet is kept in browser storage. */
  private onPageHide(): void {
    if (this.isDestroyed) return;
    this.sendOutgoingNow?.();
    if (this.cancelScheduledWrite()) this.writeState();
    if (this.writePending || this.writeInFlight) this.saveLocalState();
  }

  onAwarenessUpdate({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }, origin: unknown): void {
    if (origin === this || this.isDestroyed) return;
    const clients = [...added, ...updated, ...removed];
    const delay = this.options.awarenessDelayMs ?? 0;
    if (delay <= 0) {
      this.send("awareness", awarenessProtocol.encodeAwarenessUpdate(this.awareness, clients));
      return;
    }
    clients.forEach((client) => this.awarenessClients.add(client));
    if (this.awarenessTimer || this.sendAwarenessNow) return;
    // The first change goes out now (with `sendAfterPaint`, after its
    // frame); those that follow within the delay go out together when it
    // ends, with the states they have then, and so on while changes keep
    // coming.
    const sendGathered = () => {
      this.sendAwarenessNow = null;
      if (this.isDestroyed || this.awarenessClients.size === 0) {
        this.awarenessTimer = null;
        return;
      }
      this.flushAwareness();
      this.awarenessTimer = setTimeout(sendGathered, delay);
    };
    if (!this.options.sendAfterPaint) {
      sendGathered();
      return;
    }
    this.sendAwarenessNow = afterPaint(sendGathered);
  }

  private flushAwareness(): void {
    const clients = [...this.awarenessClients];
    this.awarenessClients.clear();
    if (clients.length > 0) this.send("awareness", awarenessProtocol.encodeAwarenessUpdate(this.awareness, clients));
  }

  /**
   * Writes the whole state to the row, one write at a time. Until the first
   * read of the row succeeded nothing is written: the row may hold a state
   * that this document has not merged yet, and writing over it would drop
   * the others' text.
   */
  private writeState(): void {
    if (this.isDestroyed || this.reset || this.writeInFlight || !this.writePending) return;
    if (!this.stateRead || this.quietUntil > 0) {
      this.scheduleLocalSave();
      return;
    }
    this.cancelScheduledWrite();
    this.writeInFlight = true;
    this.writePending = false;
    const state = Y.encodeStateAsUpdate(this.doc);
    const clock = Y.getState(this.doc.store, this.doc.clientID);
    // Once the row holds a state this document merged, a write lands only
    // while that state is still there: a cleared state means another writer
    // replaced the text, and writing this document over it would undo that.
    const conditional = this.stateStored;
    let failed = false;
    const done = () => {
      this.writeInFlight = false;
      if (failed) {
        // Tried again on the next tick or join, never in a tight loop.
        this.writePending = true;
        this.scheduleLocalSave();
      } else if (this.reset) {
        // Nothing more is written for a replaced text.
      } else if (this.writePending) {
        if ((this.options.writeDelayMs ?? 0) > 0) {
          if (!this.writeTimer && !this.cancelIdleWrite) this.scheduleWrite();
        } else this.writeState();
      } else {
        this.dropLocalState();
      }
    };
    Promise.resolve()
      .then(() => writeStateRow(this.supabase, this.config, state, conditional))
      .then(
        (result) => {
          if (result?.error) {
            failed = true;
            this.log.error(`${PREFIX} Save update error:`, result.error);
            return;
          }
          const matched = Array.isArray(result?.data) ? result.data.length > 0 : true;
          if (matched) {
            this.stateStored = true;
            this.seeded = null;
            this.storedClock = Math.max(this.storedClock, clock);
          }
          else if (conditional) this.markReset();
        },
        (error: unknown) => {
          failed = true;
          this.log.error(`${PREFIX} Save update error:`, error);
        },
      )
      .finally(done);
  }

  private readLocalState(): Uint8Array | null {
    try {
      const text = this.storage?.getItem(this.localKey);
      return text ? base64ToBytes(text) : null;
    } catch {
      return null;
    }
  }

  /** Keeps the unstored state in browser storage, at most once a second. */
  private scheduleLocalSave(): void {
    if (this.localSaveTimer || this.isDestroyed) return;
    this.localSaveTimer = setTimeout(() => {
      this.localSaveTimer = null;
      this.saveLocalState();
    }, LOCAL_SAVE_DELAY_MS);
  }

  private saveLocalState(): void {
    if (!this.writePending && !this.writeInFlight) return;
    try {
      this.storage?.setItem(this.localKey, bytesToBase64(Y.encodeStateAsUpdate(this.doc)));
    } catch (error) {
      this.log.warn(`${PREFIX} Local copy not kept:`, error);
    }
  }

  private dropLocalState(): void {
    if (this.localSaveTimer) clearTimeout(this.localSaveTimer);
    this.localSaveTimer = null;
    try {
      this.storage?.removeItem(this.localKey);
    } catch {
      // Nothing to keep: the row holds the state.
    }
  }

  /**
   * Stops the provider. It sends nothing: the others drop this person's
   * caret when the awareness timeout passes. Changes not stored yet are kept
   * in browser storage for the next opening.
   */
  destroy(): void {
    if (this.isDestroyed) return;
    if (typeof window !== "undefined") window.removeEventListener("pagehide", this.onPageHide);
    // Changes waiting for a frame reach the others before the channel is left.
    this.sendOutgoingNow?.();
    // A write still waiting for its quiet time is made now; the provider
    // forgets it, the row still receives it.
    if (this.cancelScheduledWrite()) this.writeState();
    if (this.writePending || this.writeInFlight) {
      if (this.localSaveTimer) clearTimeout(this.localSaveTimer);
      this.localSaveTimer = null;
      this.saveLocalState();
    } else if (this.localSaveTimer) {
      clearTimeout(this.localSaveTimer);
      this.localSaveTimer = null;
    }
    this.isDestroyed = true;
    if (this.awarenessTimer) clearTimeout(this.awarenessTimer);
    this.awarenessTimer = null;
    // Runs now and finds the provider destroyed: the gathered carets are dropped.
    this.sendAwarenessNow?.();
    this.awarenessClients.clear();
    if (this.resyncIntervalId) clearInterval(this.resyncIntervalId);
    this.resyncIntervalId = null;
    this.doc.off("update", this.onDocUpdate);
    this.awareness.off("update", this.onAwarenessUpdate);
    if (this.channel) {
      const channel = this.channel;
      this.channel = null;
      this.subscribed = false;
      try {
        void Promise.resolve(this.supabase.removeChannel(channel)).catch(() => undefined);
      } catch {
        // A channel that cannot be removed is dropped with the socket.
      }
    }
    this.resolveLoaded("unread");
  }
}
