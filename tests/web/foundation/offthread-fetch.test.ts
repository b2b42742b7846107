import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { ByteListJsonBody, createOffThreadFetch, FETCH_WORKER_SOURCE, OFF_THREAD_BODY_MIN, type FetchWorker } from "../../../web/foundation/backend/offthread-fetch";

/** A worker stand-in that answers through `answer`, or fails to start. */
class FakeWorker implements FetchWorker {
  messages: Record<string, unknown>[] = [];
  private onMessage: ((event: MessageEvent) => void) | null = null;
  private onError: ((event: Event) => void) | null = null;
  constructor(private readonly answer?: (message: Record<string, unknown>) => Record<string, unknown> | null) {}
  addEventListener(type: "message" | "error", listener: (event: never) => void): void {
    if (type === "message") this.onMessage = listener as (event: MessageEvent) => void;
    else this.onError = listener as (event: Event) => void;
  }
  postMessage(message: unknown): void {
    const request = message as Record<string, unknown>;
    this.messages.push(request);
    const reply = this.answer?.(request);
    if (reply) queueMicrotask(() => this.onMessage?.({ data: { id: request.id, ...reply } } as MessageEvent));
  }
  failToStart(): void {
    this.onError?.(new Event("error"));
  }
}

function recordingBase() {
  const calls: { input: RequestInfo | URL; init?: RequestInit }[] = [];
  const base = (async (input: RequestInfo | URL, init?: RequestInit) => {
    calls.push({ input, init });
    return new Response("from page", { status: 200 });
  }) as typeof fetch;
  return { calls, base };
}

const long = "x".repeat(OFF_THREAD_BODY_MIN);
const longBytes = new Uint8Array(OFF_THREAD_BODY_MIN).fill(55);

describe("sending long request bodies from a worker", () => {
  it("hands long text and byte bodies to the worker and answers with its response", async () => {
    const worker = new FakeWorker((message) => ({
      ok: true,
      status: message.method === "PATCH" ? 200 : 201,
      statusText: "OK",
      headers: [["content-type", "application/json"], ["content-range", "0-0/*"]],
      body: new TextEncoder().encode(`[{"length":${(message.body as { length: number }).length}}]`).buffer,
    }));
    const { calls, base } = recordingBase();
    const send = createOffThreadFetch(base, () => worker);
    for (const body of [long, longBytes]) {
      const response = await send("http://backend.test/rest/v1/chapters?id=eq.1", {
        method: "PATCH",
        headers: new Headers({ authorization: "Bearer t", "content-type": "application/json" }),
        body,
      });
      assert.equal(response.status, 200);
      assert.equal(response.headers.get("content-range"), "0-0/*");
      assert.deepEqual(await response.json(), [{ length: OFF_THREAD_BODY_MIN }]);
    }
    assert.equal(calls.length, 0);
    assert.equal(worker.messages.length, 2);
    const first = worker.messages[0];
    assert.equal(first.url, "http://backend.test/rest/v1/chapters?id=eq.1");
    assert.deepEqual(new Headers(first.headers as [string, string][]).get("authorization"), "Bearer t");
    // The caller's bytes stay whole (the worker gets a copy).
    assert.equal(longBytes.byteLength, OFF_THREAD_BODY_MIN);
  });

  it("sends through the page what the worker is not for", async () => {
    const worker = new FakeWorker(() => ({ ok: true, status: 200, statusText: "OK", headers: [], body: new ArrayBuffer(0) }));
    const { calls, base } = recordingBase();
    const send = createOffThreadFetch(base, () => worker);
    const cases: [string, RequestInfo | URL, RequestInit | undefined][] = [
      ["a short body", "http://b.test/x", { method: "PATCH", body: "short" }],
      ["no body", "http://b.test/x", undefined],
      ["a request the page wants to outlive it", "http://b.test/x", { method: "PATCH", body: long, keepalive: true }],
      ["a body of another kind", "http://b.test/x", { method: "POST", body: new Blob([long]) }],
      ["a Request", new Request("http://b.test/x", { method: "PATCH", body: long }), undefined],
    ];
    for (const [what, input, init] of cases) {
      const response = await send(input, init);
      assert.equal(await response.text(), "from page", what);
    }
    assert.equal(calls.length, cases.length);
    assert.equal(worker.messages.length, 0);
  });

  it("answers no-content statuses without a body and reports failures as fetch does", async () => {
    const replies: Record<string, unknown>[] = [
      { ok: true, status: 204, statusText: "No Content", headers: [], body: new ArrayBuffer(0) },
      { ok: false, name: "TypeError", message: "Failed to fetch" },
    ];
    const worker = new FakeWorker(() => replies.shift() ?? null);
    const send = createOffThreadFetch(recordingBase().base, () => worker);
    const empty = await send("http://b.test/x", { method: "PATCH", body: long });
    assert.equal(empty.status, 204);
    assert.equal(await empty.text(), "");
    await assert.rejects(send("http://b.test/x", { method: "PATCH", body: long }), (error: unknown) => error instanceof TypeError && /Failed to fetch/.test(error.message));
  });

  it("stops a request when its signal aborts", async () => {
    const worker = new FakeWorker(() => null);
    const send = createOffThreadFetch(recordingBase().base, () => worker);
    const controller = new AbortController();
    const sending = send("http://b.test/x", { method: "PATCH", body: long, signal: controller.signal });
    controller.abort();
    await assert.rejects(sending, (error: unknown) => error instanceof Error && error.name === "AbortError");
    assert.deepEqual(worker.messages.at(-1), { id: worker.messages[0].id, abort: true });
  });

  it("sends through the page when no worker can start, also the requests already handed over", async () => {
    const { calls, base } = recordingBase();
    const unavailable = createOffThreadFetch(base, () => null);
    assert.equal(await (await unavailable("http://b.test/x", { method: "PATCH", body: long })).text(), "from page");

    const worker = new FakeWorker(() => null);
    const send = createOffThreadFetch(base, () => worker);
    const pending = send("http://b.test/y", { method: "PATCH", body: longBytes });
    worker.failToStart();
    assert.equal(await (await pending).text(), "from page");
    // The page sent the same body: nothing was lost to the failed worker.
    assert.equal((calls.at(-1)?.init?.body as Uint8Array).byteLength, OFF_THREAD_BODY_MIN);
    assert.equal(await (await send("http://b.test/z", { method: "PATCH", body: long })).text(), "from page");
    assert.equal(worker.messages.length, 1);
    assert.equal(calls.length, 3);
  });

  it("has the worker make a byte list's JSON text, and makes it on the page where the worker is not there", async () => {
    const list = () => new ByteListJsonBody("document_state", new Uint8Array([0, 7, 255]));
    const worker = new FakeWorker(() => ({ ok: true, status: 200, statusText: "OK", headers: [], body: new ArrayBuffer(0) }));
    const { calls, base } = recordingBase();
    await createOffThreadFetch(base, () => worker)("http://b.test/x", { method: "PATCH", body: list() as unknown as BodyInit });
    // However short: the text is made where it is sent.
    assert.equal(worker.messages[0].body, null);
    assert.deepEqual(worker.messages[0].byteList, { key: "document_state", bytes: new Uint8Array([0, 7, 255]) });

    const failing = new FakeWorker(() => null);
    const send = createOffThreadFetch(base, () => failing);
    const pending = send("http://b.test/y", { method: "PATCH", body: list() as unknown as BodyInit });
    failing.failToStart();
    await pending;
    await createOffThreadFetch(base, () => null)("http://b.test/z", { method: "PATCH", body: list() as unknown as BodyInit });
    assert.deepEqual(
      calls.map((call) => new TextDecoder().decode(call.init?.body as Uint8Array)),
      ['{"document_state":[0,7,255]}', '{"document_state":[0,7,255]}'],
    );
    assert.throws(() => new ByteListJsonBody('x":1,"y', new Uint8Array()), /not a plain column name/);
  });

  it("runs the worker's program: it sends what it is given, makes a byte list's text, and answers", async () => {
    const requests: { url: string; init: RequestInit }[] = [];
    const answers: unknown[] = [];
    const self: { onmessage?: (event: { data: unknown }) => Promise<void>; postMessage: (answer: unknown) => void } = { postMessage: (answer) => answers.push(answer) };
    const fakeFetch = async (url: string, init: RequestInit) => {
      requests.push({ url, init });
      if (url.endsWith("/down")) throw new TypeError("Failed to fetch");
      return new Response('{"ok":true}', { status: 201, statusText: "Created", headers: { "x-answer": "yes" } });
    };
    new Function("self", "fetch", FETCH_WORKER_SOURCE)(self, fakeFetch);
    await self.onmessage!({ data: { id: 1, url: "http://b.test/a", method: "PATCH", headers: [["a", "b"]], body: "text" } });
    await self.onmessage!({ data: { id: 2, url: "http://b.test/b", method: "PATCH", headers: [], body: null, byteList: { key: "document_state", bytes: new Uint8Array([0, 9, 10, 99, 100, 255]) } } });
    await self.onmessage!({ data: { id: 3, url: "http://b.test/down", method: "PATCH", headers: [], body: "x" } });
    assert.equal(requests[0].init.body, "text");
    assert.equal(new TextDecoder().decode(requests[1].init.body as Uint8Array), '{"document_state":[0,9,10,99,100,255]}');
    const [first, , failed] = answers as Record<string, unknown>[];
    assert.equal(first.ok, true);
    assert.equal(first.status, 201);
    assert.deepEqual(first.headers, [["content-type", "text/plain;charset=UTF-8"], ["x-answer", "yes"]]);
    assert.equal(new TextDecoder().decode(first.body as ArrayBuffer), '{"ok":true}');
    assert.deepEqual(failed, { id: 3, ok: false, name: "TypeError", message: "Failed to fetch" });
  });
});
