// A browser's `fetch` copies a request body on the calling thread before it
// returns: a chapter of a long novel (600 KB of HTML) or its co-editing
// state (megabytes as a JSON list of bytes) costs the page's script thread
// tens to hundreds of milliseconds per save, long enough for keystrokes to
// wait behind it. Such requests are handed to a worker instead: the page
// only passes the body on (a copy of a few milliseconds), the worker makes
// the request, and the answer comes back as a
// `Response` like any other. Everything else, and everything when no worker
// can run, goes through the page's own `fetch`.
import { byteListJson } from "../encoding/byte-list-json";

/** Bodies at least this long (characters or bytes) are sent from the worker. */
export const OFF_THREAD_BODY_MIN = 128 * 1024;

/**
 * A request body `{"<key>":[…]}`: the values of `bytes` as a JSON array
 * under `key`, as a co-edited text's stored state is written (megabytes of
 * text for a long chapter). Handed to the fetch of this module, the text is
 * made by the worker that sends it; any other way it is made by `build` on
 * the page (`toBytes`). Only clients made with this module's fetch
 * (`sendsOffThread`) may be given one.
 */
export class ByteListJsonBody {
  constructor(
    readonly key: string,
    readonly bytes: Uint8Array,
  ) {
    // The key goes into the text as it is, so it must need no escaping.
    if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(key)) throw new Error(`not a plain column name: ${key}`);
  }

  toBytes(): Uint8Array {
    return byteListJson(this.key, this.bytes);
  }
}

/**
 * Where a client made with this module's fetch offers to make a
 * `ByteListJsonBody` (`markSendsOffThread`): a function of the key, the
 * bytes and the page's own way to make the text. Code that may not know
 * this module (the editor takes its client from the page) finds it under
 * this registered symbol.
 */
export const BYTE_LIST_BODY = Symbol.for("tovik.byteListJsonBody");

export type ByteListBodyMaker = (key: string, bytes: Uint8Array) => unknown;

/** Marks a backend client whose requests go through `createOffThreadFetch`. */
export function markSendsOffThread(client: object): void {
  const make: ByteListBodyMaker = (key, bytes) => new ByteListJsonBody(key, bytes);
  Object.defineProperty(client, BYTE_LIST_BODY, { value: make });
}

/** Whether `client` sends through `createOffThreadFetch` (and so takes a `ByteListJsonBody`). */
export function sendsOffThread(client: object): boolean {
  return typeof (client as { [BYTE_LIST_BODY]?: unknown })[BYTE_LIST_BODY] === "function";
}

interface WorkerRequest {
  id: number;
  url: string;
  method: string;
  headers: [string, string][];
  body: string | Uint8Array | null;
  byteList?: { key: string; bytes: Uint8Array };
  credentials?: RequestCredentials;
  mode?: RequestMode;
  cache?: RequestCache;
  redirect?: RequestRedirect;
}

type WorkerAnswer =
  | { id: number; ok: true; status: number; statusText: string; headers: [string, string][]; body: ArrayBuffer }
  | { id: number; ok: false; name: string; message: string };

/** The worker's whole program (with `byteListJson`'s own text): one request per message, its answer (or its failure) back. */
export const FETCH_WORKER_SOURCE = `"use strict";
const byteListJson = ${byteListJson.toString()};
const running = new Map();
self.onmessage = async (event) => {
  const message = event.data;
  if (message.abort) { running.get(message.id)?.abort(); return; }
  const controller = new AbortController();
  running.set(message.id, controller);
  try {
    const sent = message.byteList ? byteListJson(message.byteList.key, message.byteList.bytes) : message.body;
    const response = await fetch(message.url, {
      method: message.method, headers: message.headers, body: sent, signal: controller.signal,
      credentials: message.credentials, mode: message.mode, cache: message.cache, redirect: message.redirect,
    });
    const body = await response.arrayBuffer();
    self.postMessage({ id: message.id, ok: true, status: response.status, statusText: response.statusText,
      headers: [...response.headers], body }, [body]);
  } catch (error) {
    self.postMessage({ id: message.id, ok: false, name: (error && error.name) || "TypeError", message: String((error && error.message) || error) });
  } finally {
    running.delete(message.id);
  }
};
`;

/** Makes the worker, or answers null where none can run (no Worker, or its creation refused). */
export function startFetchWorker(): Worker | null {
  if (typeof Worker === "undefined" || typeof Blob === "undefined" || typeof URL === "undefined" || typeof URL.createObjectURL !== "function") return null;
  try {
    const address = URL.createObjectURL(new Blob([FETCH_WORKER_SOURCE], { type: "text/javascript" }));
    try {
      return new Worker(address);
    } finally {
      // The worker has its program once created; the address is not needed again.
      setTimeout(() => URL.revokeObjectURL(address), 60_000);
    }
  } catch {
    return null;
  }
}

/** The part of a worker this module uses. */
export interface FetchWorker {
  postMessage(message: unknown): void;
  addEventListener(type: "message", listener: (event: MessageEvent) => void): void;
  addEventListener(type: "error", listener: (event: Event) => void): void;
}

function isBytes(body: unknown): body is Uint8Array {
  return body instanceof Uint8Array;
}

function pageBody(init: RequestInit | undefined): RequestInit | undefined {
  return init?.body instanceof ByteListJsonBody ? { ...init, body: init.body.toBytes() as BodyInit } : init;
}

function bodyLength(body: unknown): number {
  if (typeof body === "string") return body.length;
  if (isBytes(body)) return body.byteLength;
  return 0;
}

const NO_BODY_STATUS = new Set([101, 103, 204, 205, 304]);

/**
 * A `fetch` that sends requests with long text or byte bodies from a worker
 * (made on first use by `makeWorker`) and every other request through
 * `base`. A request the page wants to outlive it (`keepalive`), one given as
 * a `Request`, or any request once the worker failed to start, goes through
 * `base`; requests handed to a worker that then failed to start are sent
 * through `base` too, so nothing waits on a worker that never runs.
 */
export function createOffThreadFetch(base: typeof fetch, makeWorker: () => FetchWorker | null = startFetchWorker): typeof fetch {
  let worker: FetchWorker | null = null;
  let broken = false;
  let nextId = 1;
  const waiting = new Map<number, { resolve: (response: Response) => void; reject: (error: unknown) => void; retry: () => void; answered: boolean }>();

  const giveUp = () => {
    broken = true;
    worker = null;
    const pending = [...waiting.values()];
    waiting.clear();
    for (const entry of pending) entry.retry();
  };

  const ensureWorker = (): FetchWorker | null => {
    if (worker || broken) return worker;
    const made = makeWorker();
    if (!made) {
      broken = true;
      return null;
    }
    made.addEventListener("message", (event: MessageEvent) => {
      const answer = event.data as WorkerAnswer;
      const entry = waiting.get(answer.id);
      if (!entry) return;
      waiting.delete(answer.id);
      entry.answered = true;
      if (answer.ok) {
        const body = NO_BODY_STATUS.has(answer.status) ? null : answer.body;
        entry.resolve(new Response(body, { status: answer.status, statusText: answer.statusText, headers: answer.headers }));
      } else if (answer.name === "AbortError") {
        entry.reject(new DOMException(answer.message, "AbortError"));
      } else {
        entry.reject(new TypeError(answer.message));
      }
    });
    // A worker whose program cannot run (refused by the page's rules, or
    // failing as it starts) reports an error: everything goes through the
    // page from then on.
    made.addEventListener("error", () => giveUp());
    worker = made;
    return worker;
  };

  return function offThreadFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const body: unknown = init?.body;
    const byteList = body instanceof ByteListJsonBody;
    if (
      broken ||
      (typeof input === "object" && !(input instanceof URL)) ||
      init?.keepalive ||
      (!byteList && ((typeof body !== "string" && !isBytes(body)) || bodyLength(body) < OFF_THREAD_BODY_MIN))
    ) {
      return base(input, pageBody(init));
    }
    const target = ensureWorker();
    if (!target) return base(input, pageBody(init));
    const signal = init?.signal ?? null;
    if (signal?.aborted) return Promise.reject(signal.reason ?? new DOMException("The operation was aborted.", "AbortError"));
    const id = nextId++;
    return new Promise<Response>((resolve, reject) => {
      const entry = { resolve, reject, answered: false, retry: () => base(input, pageBody(init)).then(resolve, reject) };
      waiting.set(id, entry);
      signal?.addEventListener(
        "abort",
        () => {
          if (entry.answered || !waiting.has(id)) return;
          waiting.delete(id);
          worker?.postMessage({ id, abort: true });
          reject(signal.reason ?? new DOMException("The operation was aborted.", "AbortError"));
        },
        { once: true },
      );
      // The worker gets a copy (bytes are copied in one go; a text's copy
      // is the cheap part of the page's own send): the caller's body stays
      // intact for the page to send should the worker fail to start.
      const sent = byteList ? null : typeof body === "string" ? body : (body as Uint8Array);
      const request: WorkerRequest = {
        id,
        url: String(input),
        method: init?.method ?? "GET",
        headers: [...new Headers(init?.headers)],
        body: sent,
        ...(byteList ? { byteList: { key: body.key, bytes: body.bytes } } : {}),
        credentials: init?.credentials,
        mode: init?.mode,
        cache: init?.cache,
        redirect: init?.redirect,
      };
      try {
        target.postMessage(request);
      } catch {
        waiting.delete(id);
        giveUp();
        base(input, pageBody(init)).then(resolve, reject);
      }
    });
  } as typeof fetch;
}
