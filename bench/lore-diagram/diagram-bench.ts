// A lore diagram of 500 nodes and 800 edges on the lore page, in headless
// Chromium against the real backend and the real exported site: how long it
// takes to open, and how smoothly a node follows the pointer while dragged.
// Run by hand through run.sh; nothing here is a test.
//
//   node --import tsx bench/lore-diagram/diagram-bench.ts [--opens N] [--drags N] [--profile]
//
// Opening is timed from the click on the entry's row in the list (another
// entry being open) to the end of the first frame after all 500 nodes have
// been drawn and measured (the canvas then keeps only those in view). Dragging moves one node by 300 px in 60 pointer steps,
// each step sent when the previous frame has been drawn; the page counts
// the frames drawn during the drag and the time between them, so the frame
// rate is what a person would see. Chromium runs without a frame-rate
// limit, so a drag that keeps up with 60 fps shows frame gaps well under
// 16.7 ms. At the end the bench checks that the dragged position reached
// the backend, so it never measures a page that stopped saving.
//
// `--profile` adds one more drag recorded by Chromium's tracing and its
// script profiler and prints where the page's main thread spent that drag:
// its own time per kind of work (script, style, layout, paint, ...) and the
// script functions with the most time of their own.
import type { Browser, Page } from "playwright-core";
import { launchBrowser } from "../../tests/e2e/support/harness";
import { createAccount, openShellContext, openSignedIn, startShellBackend, startShellSite } from "../../tests/e2e/shell-support";

const args = process.argv.slice(2);
const option = (name: string, fallback: number) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const OPENS = option("--opens", 5);
const DRAGS = option("--drags", 5);
const PROFILE = args.includes("--profile");
const NODES = 500;
const EDGES = 800;
const GOAL_OPEN_MS = 1000;
const GOAL_FPS = 60;
const KINDS = ["input", "default", "circle", "diamond", "image", "output"];

function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** A diagram of NODES nodes on a grid and EDGES edges, each from an earlier row to a later one. */
function bigDiagram(): string {
  const next = random(11);
  const nodes = Array.from({ length: NODES }, (_, i) => ({
    id: `node_${i}`,
    type: i === 0 ? "input" : KINDS[1 + (i % 4)],
    position: { x: (i % 25) * 220, y: Math.floor(i / 25) * 200 },
    data: { label: `Concept ${i}` },
  }));
  const edges = new Map<string, { id: string; source: string; target: string }>();
  while (edges.size < EDGES) {
    const a = Math.floor(next() * (NODES - 25));
    const b = Math.min(NODES - 1, a + 25 + Math.floor(next() * 50));
    const id = `xy-edge__node_${a}-node_${b}`;
    edges.set(id, { id, source: `node_${a}`, target: `node_${b}` });
  }
  return JSON.stringify({ nodes, edges: [...edges.values()] });
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

// Scripts run in the page are passed as text: the TypeScript loader would
// wrap named inner functions in a helper the page does not have.

/** Resolves at the end of the first frame after `condition` holds in the page. */
async function frameWhen(page: Page, condition: string): Promise<number> {
  return page.evaluate(`new Promise((resolve) => {
    function check() {
      if (${condition}) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        requestAnimationFrame(() => channel.port2.postMessage(0));
      } else requestAnimationFrame(check);
    }
    check();
  })`) as Promise<number>;
}

/**
 * The diagram of entry `id` is drawn: every node has been drawn and measured
 * (the minimap shows measured nodes only), and the canvas shows the nodes
 * of its fitted view (the only ones it keeps drawn).
 */
const DRAWN = (id: string) =>
  `document.querySelectorAll('[data-lore-detail="${id}"] .react-flow__minimap-node').length >= ${NODES} && document.querySelectorAll('[data-lore-detail="${id}"] .react-flow__node').length > 0`;

async function openTimes(page: Page, big: string, small: string): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < OPENS; i++) {
    await page.locator(`[data-entry-row="${small}"]`).click();
    await page.locator(`[data-lore-detail="${small}"] [data-lore-diagram]`).waitFor();
    await page.waitForTimeout(300);
    const start = (await page.evaluate("performance.now()")) as number;
    const done = frameWhen(page, DRAWN(big));
    await page.locator(`[data-entry-row="${big}"]`).click();
    times.push((await done) - start);
  }
  return times;
}

/** Where a drag takes hold of a node: the middle of its width, 8 px below its top edge. */
const GRAB = "{ x: r.left + r.width / 2, y: r.top + 8 }";

async function dragFrames(page: Page, id: string): Promise<number[]> {
  const node = page.locator(`.react-flow__node[data-id="${id}"]`);
  const before = await node.evaluate((el) => (el as HTMLElement).style.transform);
  const { x, y } = (await page.evaluate(`(() => { const r = document.querySelector('.react-flow__node[data-id="${id}"]').getBoundingClientRect(); return ${GRAB}; })()`)) as { x: number; y: number };
  const gaps: number[] = [];
  await page.evaluate(`(() => {
    window.__frames = [];
    window.__run = true;
    function tick(t) {
      window.__frames.push(t);
      if (window.__run) requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  })()`);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let step = 1; step <= 60; step++) {
    await page.mouse.move(x + step * 5, y + step * 2);
    await page.evaluate("new Promise((resolve) => requestAnimationFrame(() => resolve(null)))");
  }
  await page.mouse.up();
  const frames = (await page.evaluate("(() => { window.__run = false; return window.__frames; })()")) as number[];
  for (let i = 1; i < frames.length; i++) gaps.push(frames[i] - frames[i - 1]);
  // A pointer that lands on something drawn over the node (the toolbar, a
  // connection point) moves nothing, and its frames say nothing of a drag.
  if ((await node.evaluate((el) => (el as HTMLElement).style.transform)) === before) throw new Error(`dragging ${id} did not move it`);
  return gaps;
}

type TraceEvent = { name: string; ph: string; ts: number; dur?: number; pid: number; tid: number; args?: { name?: string } };
type ProfileNode = { id: number; callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number }; hitCount?: number };

function top(totals: Map<string, number>, count: number): string[] {
  return [...totals].sort((a, b) => b[1] - a[1]).slice(0, count).map(([name, ms]) => `    ${ms.toFixed(1).padStart(8)} ms  ${name}`);
}

/** Own time per trace event name on the renderer's main thread: each event's length less that of the events inside it. */
function mainThreadTimes(events: TraceEvent[]): Map<string, number> {
  const main = events.find((event) => event.ph === "M" && event.name === "thread_name" && event.args?.name === "CrRendererMain");
  const totals = new Map<string, number>();
  if (!main) return totals;
  const spans = events
    .filter((event) => event.pid === main.pid && event.tid === main.tid && event.ph === "X" && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
  const open: { end: number; name: string; own: number }[] = [];
  const close = () => {
    const span = open.pop()!;
    totals.set(span.name, (totals.get(span.name) ?? 0) + span.own / 1000);
  };
  for (const span of spans) {
    while (open.length > 0 && open[open.length - 1].end <= span.ts) close();
    if (open.length > 0) open[open.length - 1].own -= span.dur!;
    open.push({ end: span.ts + span.dur!, name: span.name, own: span.dur! });
  }
  while (open.length > 0) close();
  return totals;
}

/** One more drag of `id` under Chromium's tracing and script profiler; prints where the main thread spent it. */
async function profileDrag(browser: Browser, page: Page, id: string) {
  const session = await page.context().newCDPSession(page);
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 200 });
  await browser.startTracing(page, { categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "blink", "cc"] });
  await session.send("Profiler.start");
  const gaps = await dragFrames(page, id);
  const { profile } = (await session.send("Profiler.stop")) as unknown as { profile: { nodes: ProfileNode[]; startTime: number; endTime: number; samples: number[] } };
  const trace = JSON.parse((await browser.stopTracing()).toString("utf8")) as { traceEvents: TraceEvent[] };
  await session.detach();
  const perSample = (profile.endTime - profile.startTime) / 1000 / Math.max(1, profile.samples.length);
  const functions = new Map<string, number>();
  for (const node of profile.nodes) {
    const { functionName, url, lineNumber, columnNumber } = node.callFrame;
    if (!node.hitCount) continue;
    const name = `${functionName || "(anonymous)"} ${url ? `${url.split("/").pop()}:${lineNumber + 1}:${columnNumber + 1}` : ""}`;
    functions.set(name, (functions.get(name) ?? 0) + node.hitCount * perSample);
  }
  const total = gaps.reduce((sum, gap) => sum + gap, 0);
  console.log(`  profiled drag: ${gaps.length} frames in ${total.toFixed(0)} ms`);
  console.log("  main thread, own time per kind of work:");
  console.log(top(mainThreadTimes(trace.traceEvents), 15).join("\n"));
  console.log("  script functions, own time:");
  console.log(top(functions, 25).join("\n"));
}

async function main() {
  const backend = await startShellBackend();
  const site = await startShellSite();
  const browser = await launchBrowser(["--disable-frame-rate-limit", "--disable-gpu-vsync"]);
  try {
    const account = await createAccount(backend, "bench-lore");
    const context = await openShellContext(browser, backend, { width: 1600, height: 1000 });
    // The first workspace load makes the account's first project.
    const page = await openSignedIn(context, site.origin, account, "/dashboard");
    const { data: project } = await account.client.from("projects").select("id").limit(1).single();
    const projectId = (project as { id: string }).id;
    const insert = async (name: string, diagram: string) => {
      const { data, error } = await account.client.from("world_elements").insert({ project_id: projectId, type: "lore", name, description: "", attributes: { category: "Lore", diagram_data: diagram } }).select("id").single();
      if (error) throw error;
      return (data as { id: string }).id;
    };
    const big = await insert("Great Weave", bigDiagram());
    const small = await insert("Small", '{"nodes":[],"edges":[]}');
    await page.goto(`${site.origin}/dashboard/lore?id=${small}`);
    await page.locator(`[data-lore-detail="${small}"]`).waitFor();

    const opens = await openTimes(page, big, small);
    await page.locator(`[data-lore-detail="${big}"] [data-lore-diagram]`).scrollIntoViewIfNeeded();
    const gaps: number[] = [];
    const fps: number[] = [];
    // Nodes drawn inside the canvas (a drag that starts off screen would
    // pan) whose grab point is the node itself: not the toolbar drawn over
    // the canvas, a connection point (which would draw a line) or a button.
    const inView = (await page.evaluate(`(() => {
      const frame = document.querySelector('[data-lore-detail="${big}"] .react-flow').getBoundingClientRect();
      return [...document.querySelectorAll('[data-lore-detail="${big}"] .react-flow__node')]
        .filter((el) => {
          const r = el.getBoundingClientRect();
          if (!(r.left > frame.left + 10 && r.right < frame.left + frame.width / 2 && r.top > frame.top + 10 && r.bottom < frame.bottom - 80)) return false;
          const grab = ${GRAB};
          const hit = document.elementFromPoint(grab.x, grab.y);
          return hit !== null && el.contains(hit) && hit.closest(".react-flow__handle, .nodrag") === null;
        })
        .map((el) => el.getAttribute("data-id"));
    })()`)) as string[];
    if (inView.length < DRAGS) throw new Error(`only ${inView.length} nodes in view`);
    const dragged = inView.slice(0, DRAGS);
    for (let i = 0; i < DRAGS; i++) {
      const run = await dragFrames(page, dragged[i]);
      gaps.push(...run);
      const total = run.reduce((sum, gap) => sum + gap, 0);
      fps.push((run.length / total) * 1000);
    }
    // The last dragged node's new place must reach the backend.
    const moved = dragged[DRAGS - 1];
    const movedIndex = Number(moved.slice("node_".length));
    let stored = false;
    for (let i = 0; i < 60 && !stored; i++) {
      const { data } = await account.client.from("world_elements").select("attributes").eq("id", big).single();
      const diagram = JSON.parse((data as { attributes: { diagram_data: string } }).attributes.diagram_data) as { nodes: { id: string; position: { x: number } }[] };
      const node = diagram.nodes.find((n) => n.id === moved);
      stored = node !== undefined && node.position.x !== (movedIndex % 25) * 220;
      if (!stored) await new Promise((resolve) => setTimeout(resolve, 250));
    }

    console.log(`Lore diagram, ${NODES} nodes and ${EDGES} edges`);
    console.log(`  open (row click to all nodes drawn): median ${median(opens).toFixed(0)} ms, max ${Math.max(...opens).toFixed(0)} ms  (goal < ${GOAL_OPEN_MS} ms)`);
    console.log(`  drag: median ${median(fps).toFixed(1)} fps, frame gap p50 ${percentile(gaps, 50).toFixed(1)} ms, p95 ${percentile(gaps, 95).toFixed(1)} ms, max ${Math.max(...gaps).toFixed(1)} ms  (goal >= ${GOAL_FPS} fps)`);
    console.log(`  dragged position saved: ${stored ? "yes" : "NO"}`);
    if (PROFILE) await profileDrag(browser, page, inView[DRAGS % inView.length]);
    await context.close();
  } finally {
    await browser.close();
    await site.stop();
    await backend.stop();
  }
}

void main();
