// Manuscript editor with a 100,000-word chapter, in headless Chromium against
// the real backend and the real exported site: how long the chapter takes to
// open, and how long a keystroke takes to reach the screen while the author
// types into it. Run by hand through run.sh; nothing here is a test.
//
//   node --import tsx bench/editor/manuscript-bench.ts [--profile] [--trace] [--keys N] [--opens N] [--loads N] [--no-project]
//
// Typing latency is measured in the page: from the keydown event's time
// stamp (the moment the browser took the key, so time spent queued behind
// other work counts) to the end of the first frame drawn after it (a
// message posted from that frame's animation callback runs once the frame's
// style, layout and paint work is done). Frames are not held back to the
// display's rate (the bench's Chromium runs without a frame-rate limit), so
// the number is the page's own work, not a wait for the next refresh.
//
// Keys arrive like a person typing: about 90 ms apart inside a word, with a
// pause of 250 to 700 ms after some words, long enough for the editor's
// 350 ms change report, and now and then 1.9 s, long enough for the autosave,
// so that keystrokes meet the work those set off. Two more rows put the
// number in scale: the same typing into a one-paragraph chapter of the same
// page, and into a bare editable element holding the long chapter with no
// script at all (what the browser alone costs).
//
// Opening is timed from the click on the outline card's "Open Editor" to the
// end of the first frame that shows the chapter's last paragraph in an
// editable editor; a full page load with the chapter is reported beside it.
import { writeFileSync } from "node:fs";
import type { Browser, BrowserContext, CDPSession, Page } from "playwright-core";
import { launchBrowser, type RunningBackend } from "../../tests/e2e/support/harness";
import { createAccount, openShellContext, openSignedIn, startShellStack, type Account } from "../../tests/e2e/shell-support";

const args = process.argv.slice(2);
const option = (name: string, fallback: number) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const PROFILE = args.includes("--profile");
const TRACE = args.includes("--trace");
const KEYS = option("--keys", 400);
const OPENS = option("--opens", 7);
const LOADS = Math.max(1, option("--loads", 3));
const PROJECT = !args.includes("--no-project");
const WORDS = 100_000;
const PROJECT_WORDS = 150_000;
const PROJECT_CHAPTERS = 40;
const GOAL_SWITCH_MS = 150;
const GOAL_MEMORY_MB = 300;
const GOAL_KEY_MS = 16;
const GOAL_OPEN_MS = 500;
const END_MARK = "Finis";

// A deterministic stream of numbers in [0, 1), so every run types the same.
function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const VOCABULARY =
  "the rain had not stopped since morning and Mara walked the long road toward the harbour where ships waited under grey sails while gulls argued over nets her brother left behind".split(
    " ",
  );

/** About `words` words of prose in paragraphs of 60 to 140 words, ending with `mark` (one word more). */
function longChapter(words: number, mark = END_MARK, seed = 7): string {
  const next = random(seed);
  const paragraphs: string[] = [];
  let written = 0;
  while (written < words - 1) {
    const length = Math.min(words - 1 - written, 60 + Math.floor(next() * 80));
    const piece: string[] = [];
    for (let i = 0; i < length; i++) piece.push(VOCABULARY[Math.floor(next() * VOCABULARY.length)]);
    piece[0] = piece[0][0].toUpperCase() + piece[0].slice(1);
    paragraphs.push(`<p>${piece.join(" ")}.</p>`);
    written += length;
  }
  paragraphs.push(`<p>${mark}</p>`);
  return paragraphs.join("");
}

function percentile(values: number[], p: number): number {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

// Installed once per page: the keystroke clock and the "chapter is on
// screen" probe. Plain text, as the bench's compiled functions do not
// travel into the page.
const COST_PROBES = `(() => {
  window.__costs = [];
  const note = (what, size, start) => { const took = performance.now() - start; if (took > 4) window.__costs.push(what + " " + size + " " + took.toFixed(1)); };
  const fetch0 = window.fetch;
  window.fetch = function (input, init) { const start = performance.now(); try { return fetch0.apply(this, arguments); } finally { const b = init && init.body; note("fetch " + (init && init.method || "GET") + " " + String(input).split("?")[0].split("/").pop(), typeof b === "string" ? b.length : b && (b.byteLength || b.size) || 0, start); } };
  const set0 = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) { const start = performance.now(); try { return set0.call(this, key, value); } finally { note("setItem " + key.slice(0, 30), String(value).length, start); } };
  const send0 = WebSocket.prototype.send;
  WebSocket.prototype.send = function (data) { const start = performance.now(); try { return send0.call(this, data); } finally { note("ws.send", data.length || data.byteLength || 0, start); } };
  new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__costs.push("longtask " + e.duration.toFixed(0) + " at " + e.startTime.toFixed(0)); }).observe({ type: "longtask" });
})()`;

// Counts which React components rendered, through the hook React offers
// developer tools (a production build calls it on every commit).
const RENDER_PROBE = `(() => {
  window.__renders = new Map();
  window.__commits = 0;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true, renderers: new Map(), isDisabled: false,
    inject() { return 1; }, checkDCE() {}, onCommitFiberUnmount() {}, onPostCommitFiberRoot() {},
    onCommitFiberRoot(id, root) {
      // A component ran in this commit when its fiber is not the object
      // that stood there in the last commit (a fiber left alone stays the
      // same object) and it performed work.
      window.__commitNo = (window.__commitNo || 0) + 1;
      const commit = window.__commitNo;
      const seen = (window.__seen ||= new WeakMap());
      const counting = window.__countRenders;
      if (counting) window.__commits += 1;
      const describe = (fiber) => {
        const type = fiber.type && (fiber.type.render || fiber.type.type || fiber.type);
        const name = (fiber.type && fiber.type.displayName) || (type && (type.displayName || type.name)) || "?";
        return name + " " + String(type).slice(0, 90).replace(/\\s+/g, " ");
      };
      const stack = [[root.current, false]];
      while (stack.length) {
        const [fiber, under] = stack.pop();
        const before = seen.get(fiber);
        seen.set(fiber, commit);
        const rendered = before !== commit - 1 && (fiber.flags & 1) !== 0 && [0, 1, 11, 14, 15].includes(fiber.tag);
        if (fiber.child) stack.push([fiber.child, under || rendered]);
        if (fiber.sibling) stack.push([fiber.sibling, under]);
        if (!rendered || !counting) continue;
        const key = describe(fiber);
        window.__renders.set(key, (window.__renders.get(key) || 0) + 1);
        if (!under) window.__renders.set("TOP " + key, (window.__renders.get("TOP " + key) || 0) + 1);
      }
    },
  };
})()`;

const PAGE_PROBES = `(() => {
  const afterNextFrame = (run) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = run;
    channel.port2.postMessage(0);
  });
  window.__keyLatencies = [];
  window.__keyDelays = [];
  window.addEventListener("keydown", (event) => {
    const start = event.timeStamp;
    window.__keyDelays.push(performance.now() - start);
    afterNextFrame(() => window.__keyLatencies.push(performance.now() - start));
  }, true);
  window.__afterNextFrame = afterNextFrame;
  window.__editorHolds = (mark) => {
    const surface = document.querySelector("[data-manuscript-page] .ProseMirror[contenteditable=true]");
    return !!surface && (surface.lastElementChild?.textContent ?? "").includes(mark) && surface.checkVisibility();
  };
})()`;

async function openContext(browser: Browser, backend: RunningBackend): Promise<BrowserContext> {
  const context = await openShellContext(browser, backend, { width: 1400, height: 900, realtime: true });
  if (process.env.BENCH_REQUESTS) await context.addInitScript(COST_PROBES);
  if (process.env.BENCH_RENDERS) await context.addInitScript(RENDER_PROBE);
  // A style sheet added to every page of the bench's editors, for trying a
  // styling change without a new export.
  if (process.env.BENCH_CSS) {
    await context.addInitScript(`document.addEventListener("DOMContentLoaded", () => {
      const style = document.createElement("style");
      style.textContent = ${JSON.stringify(process.env.BENCH_CSS)};
      document.head.append(style);
    })`);
  }
  return context;
}

/** Chooses a chapter from the outline and returns the time until its text is on screen and editable. */
async function openFromOutline(page: Page, chapterId: string, mark: string): Promise<number> {
  await page.getByRole("button", { name: "Outline", exact: true }).first().click();
  const button = page.locator(`[data-chapter-card="${chapterId}"] button`, { hasText: "Open Editor" });
  await button.waitFor();
  // A plain script: the bench's compiled functions do not travel into the page.
  return (await page.evaluate(`new Promise((resolve) => {
    const button = [...document.querySelectorAll('[data-chapter-card="${chapterId}"] button')].find((b) => b.textContent.includes("Open Editor"));
    const start = performance.now();
    button.click();
    const check = () => {
      if (window.__editorHolds(${JSON.stringify(mark)})) window.__afterNextFrame(() => resolve(performance.now() - start));
      else setTimeout(check, 2);
    };
    check();
  })`)) as number;
}

async function typeLikeAPerson(page: Page, keys: number, seed: number): Promise<number[]> {
  const next = random(seed);
  await page.evaluate(`window.__keyLatencies = []; window.__keyDelays = []`);
  const sentence = "and then the tide came in over the stones ";
  let typed = 0;
  while (typed < keys) {
    for (const character of sentence) {
      if (typed >= keys) break;
      await page.keyboard.press(character === " " ? "Space" : character);
      typed += 1;
      let pause = 70 + next() * 40;
      if (character === " ") {
        const roll = next();
        if (roll < 0.08) pause = 1900 + next() * 300;
        else if (roll < 0.45) pause = 250 + next() * 450;
      }
      await page.waitForTimeout(pause);
    }
  }
  await page.waitForTimeout(400);
  return (await page.evaluate(`window.__keyLatencies.slice()`)) as number[];
}

function reportKeys(label: string, latencies: number[]) {
  const over = latencies.filter((value) => value > GOAL_KEY_MS).length;
  console.log(
    `${label.padEnd(34)} n=${latencies.length}  p50 ${ms(percentile(latencies, 50))}  p95 ${ms(percentile(latencies, 95))}  ` +
      `p99 ${ms(percentile(latencies, 99))}  max ${ms(Math.max(...latencies))}  over ${GOAL_KEY_MS} ms: ${over}`,
  );
}

type CpuProfile = { nodes: { id: number; children?: number[]; callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number } }[]; samples: number[]; timeDeltas: number[] };

function frameName(frame: CpuProfile["nodes"][number]["callFrame"]): string {
  const file = frame.url.split("/").pop() || "(native)";
  return `${frame.functionName || "(anonymous)"}  ${file}:${frame.lineNumber + 1}:${frame.columnNumber + 1}`;
}

/**
 * Time per function over a CPU profile, the heaviest first: its own
 * (`inclusive` false) or with everything it called (counted once per
 * sample however deep the function recurses).
 */
function heaviest(profile: CpuProfile, top = 25, inclusive = false) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map<number, number>();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const totals = new Map<string, number>();
  profile.samples.forEach((id, index) => {
    const ms = (profile.timeDeltas[index] ?? 0) / 1000;
    if (!inclusive) {
      const name = frameName(byId.get(id)!.callFrame);
      totals.set(name, (totals.get(name) ?? 0) + ms);
      return;
    }
    const seen = new Set<string>();
    for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) {
      const frame = byId.get(at)!.callFrame;
      if (!frame.url) continue;
      const name = frameName(frame);
      if (seen.has(name)) continue;
      seen.add(name);
      totals.set(name, (totals.get(name) ?? 0) + ms);
    }
  });
  return [...totals.entries()].sort((a, b) => b[1] - a[1]).slice(0, top);
}

/**
 * A whole novel: 150,000 words in 40 chapters. Every chapter is opened in
 * turn from the outline (time from the click to the chapter's last
 * paragraph on screen, in an editable editor), the live word count is
 * checked against the chapter's words each time, and at the end the page's
 * memory is read after a garbage collection: the JavaScript heap, the DOM
 * nodes, and the renderer process's resident memory.
 */
async function projectScale(browser: Browser, backend: RunningBackend, origin: string) {
  const author: Account = await createAccount(backend, "bench-project");
  const context = await openContext(browser, backend);
  let page = await openSignedIn(context, origin, author, "/dashboard/manuscript");
  await page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]").waitFor();
  const { data: existing } = await author.client.from("chapters").select("id, project_id");
  const projectId = (existing as { project_id: string }[])[0].project_id;
  await author.client.from("chapters").delete().eq("project_id", projectId);
  const perChapter = Math.round(PROJECT_WORDS / PROJECT_CHAPTERS);
  const rows = Array.from({ length: PROJECT_CHAPTERS }, (_, index) => ({
    project_id: projectId,
    title: `Chapter ${index + 1}`,
    content: { text: longChapter(perChapter, `End${index + 1}`, 100 + index) },
    word_count: perChapter,
    order_index: index,
  }));
  const inserted = await author.client.from("chapters").insert(rows).select("id, order_index");
  if (inserted.error) throw inserted.error;
  const ids = (inserted.data as { id: string; order_index: number }[]).sort((a, b) => a.order_index - b.order_index).map((row) => row.id);
  await page.close();
  page = await context.newPage();
  await page.addInitScript(PAGE_PROBES);
  await page.goto(`${origin}/dashboard/manuscript?id=${ids[0]}`);
  await page.waitForFunction(`window.__editorHolds("End1")`, undefined, { polling: 20, timeout: 60000 });

  const switches: number[] = [];
  const wrongCounts: string[] = [];
  for (let index = 1; index < ids.length; index++) {
    switches.push(await openFromOutline(page, ids[index], `End${index + 1}`));
    const shown = Number(await page.locator("[data-word-count]").first().innerText());
    if (shown !== perChapter) wrongCounts.push(`chapter ${index + 1}: ${shown}`);
  }
  const p50 = percentile(switches, 50);
  const p95 = percentile(switches, 95);
  console.log("");
  console.log(`project: ${PROJECT_CHAPTERS} chapters of ${perChapter.toLocaleString("en")} words (${(PROJECT_WORDS).toLocaleString("en")} words)`);
  console.log(
    `switch chapters from the outline        n=${switches.length}  median ${ms(p50)}  p95 ${ms(p95)}  max ${ms(Math.max(...switches))}  ` +
      `(goal < ${GOAL_SWITCH_MS} ms: ${p95 < GOAL_SWITCH_MS ? "met" : "NOT met"})`,
  );
  console.log(`live word count after each switch       ${wrongCounts.length === 0 ? "correct" : `WRONG: ${wrongCounts.join(", ")}`}`);

  const cdp = await context.newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const heap = (await cdp.send("Runtime.getHeapUsage")) as { usedSize: number; totalSize: number };
  const dom = (await cdp.send("Memory.getDOMCounters")) as { nodes: number; jsEventListeners: number };
  const resident = await rendererResidentMb(browser);
  const mb = (bytes: number) => `${(bytes / 2 ** 20).toFixed(0)} MB`;
  console.log(
    `memory after visiting every chapter     JS heap ${mb(heap.usedSize)} (of ${mb(heap.totalSize)}), DOM nodes ${dom.nodes}, ` +
      `renderer resident ${resident === null ? "unknown" : `${resident.toFixed(0)} MB`}  ` +
      `(goal < ${GOAL_MEMORY_MB} MB: ${(resident ?? heap.totalSize / 2 ** 20) < GOAL_MEMORY_MB ? "met" : "NOT met"})`,
  );
  await context.close();
}

/** Resident memory of this browser's largest renderer (the one that shows the long page), from /proc (Linux); null when unknown. */
async function rendererResidentMb(browser: Browser): Promise<number | null> {
  const { readFileSync } = await import("node:fs");
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = (await session.send("SystemInfo.getProcessInfo")) as { processInfo: { type: string; id: number }[] };
  await session.detach();
  let best: number | null = null;
  for (const { type, id } of processInfo) {
    if (type !== "renderer") continue;
    try {
      const rss = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${id}/status`, "utf8"))?.[1] ?? 0) / 1024;
      if (best === null || rss > best) best = rss;
    } catch {
      // A process that ended meanwhile.
    }
  }
  return best;
}

async function startProfile(page: Page): Promise<CDPSession> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  return cdp;
}

async function printProfile(cdp: CDPSession, title: string) {
  const { profile } = (await cdp.send("Profiler.stop")) as { profile: CpuProfile };
  await cdp.detach();
  // PROFILE_OUT=prefix keeps the profile, to be read against an export built with source maps.
  if (process.env.PROFILE_OUT) (await import("node:fs")).writeFileSync(`${process.env.PROFILE_OUT}-${title.split(" ").pop()}.cpuprofile`, JSON.stringify(profile));
  console.log(`\n${title} (self time, ms):`);
  for (const [name, total] of heaviest(profile)) console.log(`  ${total.toFixed(1).padStart(9)}  ${name}`);
  console.log(`\n${title} (with what they call, page scripts only, ms):`);
  for (const [name, total] of heaviest(profile, 40, true)) console.log(`  ${total.toFixed(1).padStart(9)}  ${name}`);
  console.log("");
}

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
  args?: { name?: string };
}

/**
 * Self time per trace event name on the renderer main threads of a browser
 * trace: where the page's time went, native work (style, layout, paint,
 * HTML parsing, storage) included, which a CPU profile shows only as
 * "(program)".
 */
function traceSummary(trace: { traceEvents: TraceEvent[] }, top = 20): { pid: number; total: number; heaviest: [string, number][] }[] {
  const mainThreads = new Set(
    trace.traceEvents.filter((event) => event.ph === "M" && event.name === "thread_name" && event.args?.name === "CrRendererMain").map((event) => `${event.pid}:${event.tid}`),
  );
  const byThread = new Map<string, TraceEvent[]>();
  for (const event of trace.traceEvents) {
    const thread = `${event.pid}:${event.tid}`;
    if (event.ph !== "X" || event.dur === undefined || !mainThreads.has(thread)) continue;
    const list = byThread.get(thread) ?? [];
    list.push(event);
    byThread.set(thread, list);
  }
  const summaries: { pid: number; total: number; heaviest: [string, number][] }[] = [];
  for (const [thread, events] of byThread) {
    const self = new Map<string, number>();
    events.sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
    const stack: { end: number; name: string; children: number; dur: number }[] = [];
    const close = (until: number) => {
      while (stack.length && stack[stack.length - 1].end <= until) {
        const done = stack.pop()!;
        self.set(done.name, (self.get(done.name) ?? 0) + Math.max(0, done.dur - done.children) / 1000);
        if (stack.length) stack[stack.length - 1].children += done.dur;
      }
    };
    for (const event of events) {
      close(event.ts);
      stack.push({ end: event.ts + (event.dur ?? 0), name: event.name, children: 0, dur: event.dur ?? 0 });
    }
    close(Number.POSITIVE_INFINITY);
    const total = [...self.values()].reduce((sum, value) => sum + value, 0);
    summaries.push({ pid: Number(thread.split(":")[0]), total, heaviest: [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, top) });
  }
  return summaries.sort((a, b) => b.total - a.total);
}

function printTrace(buffer: Buffer, what: string, renderers: number) {
  if (process.env.TRACE_OUT) writeFileSync(`${process.env.TRACE_OUT}-${what.split(" ")[0]}.json`, buffer);
  const trace = JSON.parse(buffer.toString("utf8")) as { traceEvents: TraceEvent[] };
  for (const { pid, total, heaviest } of traceSummary(trace).slice(0, renderers)) {
    console.log(`\nrenderer ${pid} main thread while ${what}: ${total.toFixed(0)} ms busy; self time by trace event (ms):`);
    for (const [name, ms] of heaviest) console.log(`  ${ms.toFixed(1).padStart(9)}  ${name}`);
  }
  console.log("");
}

interface TimelineEvent extends TraceEvent {
  args?: { name?: string; data?: { type?: string; url?: string; requestId?: string; functionName?: string; encodedDataLength?: number } };
}

/**
 * The opening as a timeline of the busiest renderer's main thread, in ms
 * from the click: each task of 3 ms or more with its heaviest kinds of
 * work, and when each request to the backend was sent and finished. It
 * shows what the opening waits on: the page's own work, or an answer.
 */
/** The shortest task the timeline lists (TIMELINE_TASK_US, in microseconds). */
const TIMELINE_TASK_US = Number(process.env.TIMELINE_TASK_US ?? 3000);

function printOpeningTimeline(buffer: Buffer) {
  const trace = JSON.parse(buffer.toString("utf8")) as { traceEvents: TimelineEvent[] };
  const [busiest] = traceSummary(trace);
  if (!busiest) return;
  const events = trace.traceEvents.filter((event) => event.pid === busiest.pid);
  const click = events.find((event) => event.name === "EventDispatch" && event.args?.data?.type === "click");
  if (!click) return;
  const main = new Set(events.filter((event) => event.ph === "M" && event.args?.name === "CrRendererMain").map((event) => event.tid));
  const at = (ts: number) => ((ts - click.ts) / 1000).toFixed(1).padStart(7);
  const lines: [number, string][] = [];
  const requests = new Map<string, { url: string; sent: number }>();
  for (const event of events) {
    const data = event.args?.data;
    if (event.ts < click.ts - 1000) continue;
    if (event.name === "ResourceSendRequest" && data?.requestId && data.url) {
      const url = new URL(data.url);
      requests.set(data.requestId, { url: `${url.pathname}${url.search}`.slice(0, 90), sent: event.ts });
      lines.push([event.ts, `send     ${url.pathname}${url.search}`.slice(0, 110)]);
    } else if (event.name === "ResourceReceiveResponse" && data?.requestId && requests.has(data.requestId)) {
      const request = requests.get(data.requestId)!;
      lines.push([event.ts, `answered ${request.url} (${((event.ts - request.sent) / 1000).toFixed(0)} ms)`]);
    } else if (event.name === "ResourceFinish" && data?.requestId && requests.has(data.requestId)) {
      const request = requests.get(data.requestId)!;
      const size = data.encodedDataLength ? `, ${(data.encodedDataLength / 1024).toFixed(0)} KiB` : "";
      lines.push([event.ts, `finished ${request.url} (${((event.ts - request.sent) / 1000).toFixed(0)} ms${size})`]);
    }
  }
  // Top-level work: events of the main thread that no other one holds.
  const onMain = events.filter((event) => main.has(event.tid) && event.ph === "X" && event.dur !== undefined).sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  const tasks: TimelineEvent[] = [];
  let until = 0;
  for (const event of onMain) {
    if (event.ts < until) continue;
    until = event.ts + (event.dur ?? 0);
    if ((event.dur ?? 0) >= TIMELINE_TASK_US && event.ts >= click.ts - 1000) tasks.push(event);
  }
  for (const task of tasks) {
    const end = task.ts + (task.dur ?? 0);
    const inside = new Map<string, number>();
    for (const event of events) {
      if (!main.has(event.tid) || event.ph !== "X" || event === task || event.ts < task.ts || event.ts >= end) continue;
      if (event.name === "ThreadControllerImpl::RunTask") continue;
      const name = event.name === "FunctionCall" || event.name === "EventDispatch" ? `${event.name}(${event.args?.data?.functionName || event.args?.data?.type || ""})` : event.name;
      if (name.startsWith("V8.GC_") || name === "ThreadControllerImpl::RunTask") continue;
      inside.set(name, (inside.get(name) ?? 0) + (event.dur ?? 0) / 1000);
    }
    const top = [...inside.entries()].sort((a, b) => b[1] - a[1]).slice(0, 4).map(([name, value]) => `${name} ${value.toFixed(0)}`);
    lines.push([task.ts, `task     ${((task.dur ?? 0) / 1000).toFixed(1)} ms ${task.name === "ThreadControllerImpl::RunTask" ? "" : `${task.name} `}: ${top.join(", ")}`]);
  }
  console.log(`\nopening timeline of renderer ${busiest.pid} (ms from the click):`);
  for (const [ts, line] of lines.sort((a, b) => a[0] - b[0])) console.log(`  ${at(ts)}  ${line}`);
  console.log("");
}

// TRACE_CATEGORIES=a,b,... records more (for example "blink,v8.execute" names the native work inside a task).
const TRACE_CATEGORIES = process.env.TRACE_CATEGORIES ? process.env.TRACE_CATEGORIES.split(",") : ["devtools.timeline", "toplevel"];

async function main() {
  // The browser reaches the backend and its realtime socket directly, as a
  // writer's browser does: nothing passes through the bench's process.
  // Frames as fast as the page can make them: the latency is then the
  // page's work, not the wait for the next 60 Hz tick.
  const { backend, site, browser, stop } = await startShellStack((mapping) => launchBrowser([...mapping, "--disable-frame-rate-limit", "--disable-gpu-vsync"]));
  try {
    const account = await createAccount(backend, "bench-editor");
    const context = await openContext(browser, backend);
    // The first visit makes the account's project and its first chapter.
    let page = await openSignedIn(context, site.origin, account, "/dashboard/manuscript");
    await page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]").waitFor();
    const { data: chapters, error } = await account.client.from("chapters").select("id, project_id");
    if (error || !chapters?.length) throw error ?? new Error("no bootstrap chapter");
    const short = chapters[0] as { id: string; project_id: string };
    const html = longChapter(WORDS);
    const inserted = await account.client
      .from("chapters")
      .insert({ project_id: short.project_id, title: "The Long Chapter", content: { text: html }, word_count: WORDS, order_index: 1 })
      .select("id")
      .single();
    if (inserted.error) throw inserted.error;
    const longId = (inserted.data as { id: string }).id;
    console.log(`chapter: ${WORDS.toLocaleString("en")} words, ${(html.length / 1024).toFixed(0)} KiB of HTML`);
    console.log(`browser: ${browser.version()} headless, no frame-rate limit, direct to the backend; machine: load ${(await import("node:os")).loadavg().map((v) => v.toFixed(1)).join(" ")}`);
    console.log("");

    // Opening the chapter from a fresh page load, signed in.
    const loads: number[] = [];
    for (let i = 0; i < LOADS; i++) {
      await page.close();
      page = await context.newPage();
      await page.addInitScript(PAGE_PROBES);
      const start = Date.now();
      await page.goto(`${site.origin}/dashboard/manuscript?id=${longId}`);
      await page.waitForFunction(`window.__editorHolds(${JSON.stringify(END_MARK)})`, undefined, { polling: 5, timeout: 60000 });
      await page.evaluate(`new Promise((resolve) => window.__afterNextFrame(resolve))`);
      loads.push(Date.now() - start);
    }
    console.log(`page load to the chapter on screen     median ${ms(percentile(loads, 50))}  (${loads.map((v) => v.toFixed(0)).join(", ")})`);

    // Opening it from within the page, after the short chapter.
    const opens: number[] = [];
    const shortOpens: number[] = [];
    for (let i = 0; i < OPENS; i++) {
      shortOpens.push(await openFromOutline(page, short.id, ""));
      const profiled = PROFILE && i === OPENS - 1 ? await startProfile(page) : null;
      const traced = TRACE && i === OPENS - 1;
      if (traced) await browser.startTracing(page, { categories: TRACE_CATEGORIES });
      // A traced opening runs slower and is left out of the median.
      const took = await openFromOutline(page, longId, END_MARK);
      if (!traced) opens.push(took);
      if (profiled) await printProfile(profiled, "heaviest functions while opening the long chapter");
      if (traced) {
        const trace = await browser.stopTracing();
        printTrace(trace, "opening the long chapter", 1);
        printOpeningTimeline(trace);
      }
    }
    const openP50 = percentile(opens, 50);
    console.log(
      `open the long chapter from the outline  median ${ms(openP50)}  max ${ms(Math.max(...opens))}  ` +
        `(goal < ${GOAL_OPEN_MS} ms: ${openP50 < GOAL_OPEN_MS ? "met" : "NOT met"})`,
    );
    console.log(`open the short chapter (for scale)     median ${ms(percentile(shortOpens, 50))}`);
    console.log("");

    // Typing at the end of each chapter.
    const surface = page.locator("[data-manuscript-page] .ProseMirror[contenteditable=true]");
    await openFromOutline(page, short.id, "");
    await surface.click();
    await page.keyboard.press("Control+End");
    const shortProfile = process.env.BENCH_PROFILE_SHORT ? await startProfile(page) : null;
    if (process.env.BENCH_TRACE_SHORT) await browser.startTracing(page, { categories: TRACE_CATEGORIES });
    reportKeys("typing, one-paragraph chapter", await typeLikeAPerson(page, Math.min(KEYS, 150), 3));
    if (process.env.BENCH_TRACE_SHORT) printTrace(await browser.stopTracing(), "short typing", 1);
    if (shortProfile) await printProfile(shortProfile, "heaviest functions while typing the short chapter");

    // A second person's editor on the long chapter (the same account in
    // another browser context, with its own socket), joined to the
    // chapter's channel while the first types.
    const secondContext = await openContext(browser, backend);
    const second = await openSignedIn(secondContext, site.origin, account, `/dashboard/manuscript?id=${longId}`);
    await second.addInitScript(PAGE_PROBES);
    await second.evaluate(PAGE_PROBES);
    await second.waitForFunction(`window.__editorHolds(${JSON.stringify(END_MARK)})`, undefined, { polling: 20, timeout: 60000 });

    await openFromOutline(page, longId, END_MARK);
    await surface.click();
    await page.keyboard.press("Control+End");
    const cdp = PROFILE ? await startProfile(page) : null;
    if (TRACE) await browser.startTracing(page, { categories: TRACE_CATEGORIES });
    const requestLog: string[] = [];
    const logRequest = (who: string) => (request: import("playwright-core").Request) => {
      const url = new URL(request.url());
      requestLog.push(`${who} ${request.method()} ${url.pathname}${url.search.slice(0, 60)} body=${request.postDataBuffer()?.length ?? 0}`);
    };
    if (process.env.BENCH_REQUESTS) { page.on("request", logRequest("typing")); second.on("request", logRequest("second")); }
    const cov = process.env.BENCH_COVERAGE ? await page.context().newCDPSession(page) : null;
    if (cov) { await cov.send("Profiler.enable"); await cov.send("Profiler.startPreciseCoverage", { callCount: true, detailed: false }); }
    if (process.env.BENCH_RENDERS) await page.evaluate(`window.__countRenders = true`);
    const latencies = await typeLikeAPerson(page, KEYS, 11);
    if (process.env.BENCH_RENDERS) {
      console.log("React commits while typing: " + (await page.evaluate(`window.__commits`)));
      console.log(await page.evaluate(`[...window.__renders.entries()].sort((a, b) => b[1] - a[1]).slice(0, 60).map(([k, n]) => String(n).padStart(6) + " " + k).join("\\n")`));
    }
    if (cov) {
      const { result } = (await cov.send("Profiler.takePreciseCoverage")) as { result: { url: string; functions: { functionName: string; ranges: { startOffset: number; count: number }[] }[] }[] };
      const rows: [number, string][] = [];
      for (const script of result) for (const fn of script.functions) rows.push([fn.ranges[0].count, `${fn.functionName || "(anon)"} ${script.url.split("/").pop()}@${fn.ranges[0].startOffset}`]);
      rows.sort((a, b) => b[0] - a[0]);
      console.log("call counts while typing:\n" + rows.slice(0, Number(process.env.BENCH_COVERAGE) > 1 ? Number(process.env.BENCH_COVERAGE) : 60).map(([n, name]) => `${String(n).padStart(9)} ${name}`).join("\n"));
      await cov.detach();
    }
    if (process.env.BENCH_REQUESTS) {
      console.log(requestLog.join("\n"));
      console.log("typing page costs:\n" + (await page.evaluate("window.__costs.join('\\n')")));
      console.log("second page costs:\n" + (await second.evaluate("window.__costs.join('\\n')")));
    }
    // The busiest renderer is the typing page's, the next the second editor's.
    if (TRACE) printTrace(await browser.stopTracing(), "typing", 2);
    reportKeys("typing, 100,000-word chapter", latencies);
    // How long each key waited before the page could even begin on it.
    reportKeys("  of which waiting to be handled", (await page.evaluate(`window.__keyDelays.slice()`)) as number[]);
    const p95 = percentile(latencies, 95);
    console.log(`keydown to next frame, p95 ${ms(p95)} (goal < ${GOAL_KEY_MS} ms: ${p95 < GOAL_KEY_MS ? "met" : "NOT met"})`);
    if (cdp) await printProfile(cdp, "heaviest functions while typing");

    // The second editor shows what was typed: co-editing was on throughout.
    await second.waitForFunction(
      `(document.querySelector("[data-manuscript-page] .ProseMirror")?.lastElementChild?.textContent ?? "").includes("over the stones")`,
      undefined,
      { polling: 100, timeout: 20000 },
    );
    console.log("second editor on the chapter received the typed text");
    // A save of the second editor may still be passing the request relay.
    await secondContext.unrouteAll({ behavior: "ignoreErrors" });
    await secondContext.close();

    // The floor: the browser's own cost of a keystroke in one editable
    // element holding the same chapter, with no script and the same block
    // styling, typed the same way. The page cannot beat this number.
    const bare = await context.newPage();
    await bare.setContent(
      `<style>#bare>*{content-visibility:auto;contain-intrinsic-size:auto 6rem}</style>` +
        `<div id="bare" contenteditable="true" style="width:210mm;font:18px/2 serif">${html}</div>`,
    );
    await bare.evaluate(PAGE_PROBES);
    await bare.locator("#bare").click();
    await bare.keyboard.press("Control+End");
    if (process.env.BENCH_TRACE_BARE) await browser.startTracing(bare, { categories: TRACE_CATEGORIES });
    reportKeys("floor: bare editable, same chapter", await typeLikeAPerson(bare, Math.min(KEYS, 200), 11));
    if (process.env.BENCH_TRACE_BARE) printTrace(await browser.stopTracing(), "bare typing", 1);
    await bare.close();

    // The typed text must have reached the backend: the bench measured a
    // page that works, not one that stopped saving.
    const deadline = Date.now() + 20000;
    for (;;) {
      const { data } = await account.client.from("chapters").select("content").eq("id", longId).single();
      const text = String((data as { content: { text?: string } } | null)?.content?.text ?? "");
      if (text.includes("over the stones")) break;
      if (Date.now() > deadline) throw new Error("the typed text was not saved");
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    await context.close();

    if (PROJECT) await projectScale(browser, backend, site.origin);
  } finally {
    await stop();
  }
}

await main();
