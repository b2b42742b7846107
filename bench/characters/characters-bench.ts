// The characters page over a project of 2,000 characters, in headless
// Chromium against the real backend and the real exported site: how soon a
// fresh load of the page is interactive, and how soon the list answers a
// letter typed into its search. Run by hand through run.sh; nothing here is
// a test.
//
//   node --import tsx bench/characters/characters-bench.ts [--count N] [--loads N] [--against DIR] [--profile FILE]
//
// --against DIR: the loads alternate between this build's site and the one
// of the build in DIR (its tovik-web), and both medians are reported with
// the median difference of the pairs.
//
// --profile FILE: one more load after the measured ones, under the
// browser's sampling profiler; the profile goes to FILE (open it in the
// browser's performance panel) and a summary to the output: the long tasks,
// the scripts and backend requests with their times, and the functions and
// scripts that took the most time of their own.
//
// Interactive: from the navigation's start (the page's time origin) to the
// end of the last long task (over 50 ms) before the first half second
// without one, counted from the end of the first frame that shows the page's
// content (the open character, or the list). It counts the script start,
// the session, the workspace's load of all rows and the first render.
//
// Filtering: for each letter typed into the list's search, from the keydown
// event's time stamp (queued time counts) to the end of the first frame that
// shows the list filtered to that text: the list's length (it draws only the
// cards in view) checked against the page's own rule (name or description
// holding the text), and every drawn card's name holding it (the bench's
// characters have no description). The same for
// clearing the search, when all the cards come back. Frames are not held
// back to the display's rate (no frame-rate limit), so the number is the
// page's own work; one frame at 60 Hz is the goal.
import { spawn } from "node:child_process";
import { writeFile } from "node:fs/promises";
import path from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { launchBrowser } from "../../tests/e2e/support/harness";
import { createAccount, openShellContext, openSignedIn, startShellBackend, startShellSite } from "../../tests/e2e/shell-support";

const args = process.argv.slice(2);
const option = (name: string, fallback: number) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const COUNT = option("--count", 2000);
const LOADS = option("--loads", 5);
const PROFILE = (() => {
  const at = args.indexOf("--profile");
  return at >= 0 ? args[at + 1] : null;
})();
/** A second build directory whose site is loaded in turn with this one's (see `startOtherSite`). */
const AGAINST = (() => {
  const at = args.indexOf("--against");
  return at >= 0 ? args[at + 1] : null;
})();
const GOAL_INTERACTIVE_MS = 1000;
const FRAME_MS = 1000 / 60;

const FIRST = "Ada Bram Cora Dain Edda Finn Gale Hale Ilse Jory Kael Lira Mara Nell Orla Piet Quin Rhea Sten Tova Ulla Vero Wren Xan Yara Zeno".split(" ");
const LAST =
  "Ashby Brand Crane Dorn Ember Frost Grey Hart Iver Jarl Keel Lark Marsh Nox Oakes Pell Quarry Rook Stone Thorne Umber Vale Wick Yew Zorn Amsel Birk Colm Dusk Fenn".split(
    " ",
  );
/** The searches typed, letter by letter: a full name, a family name, a first name. */
const SEARCHES = ["Orla Frost", "thorne", "wren"];

/** Names in a stable order: every first name with every family name, numbered once the pairs run out. */
function names(count: number): string[] {
  const out: string[] = [];
  for (let i = 0; out.length < count; i++) {
    const first = FIRST[i % FIRST.length];
    const last = LAST[Math.floor(i / FIRST.length) % LAST.length];
    const round = Math.floor(i / (FIRST.length * LAST.length));
    out.push(round === 0 ? `${first} ${last}` : `${first} ${last} ${round + 1}`);
  }
  return out;
}

function percentile(values: number[], p: number): number {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

// Installed before the page's own scripts (plain text: the bench's compiled
// functions do not travel into the page): the long-task log, the moment the
// content first shows, and the clock of search keys.
const PAGE_PROBES = `(() => {
  const afterFrame = (run) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = run;
    channel.port2.postMessage(0);
  };
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longTasks.push([entry.startTime, entry.startTime + entry.duration]);
  }).observe({ type: "longtask", buffered: true });
  const watch = () => {
    if (document.querySelector("[data-character-detail], [data-character-card]")) afterFrame(() => { window.__shown = performance.now(); });
    else requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);

  // expected: the number of cards for each trimmed, lower-cased search text.
  window.__expected = {};
  window.__keyLatencies = [];
  window.addEventListener("keydown", (event) => {
    if (!event.target.closest || !event.target.closest("[data-characters-list]")) return;
    // Only keys that change the text: a letter, or Backspace.
    if (event.ctrlKey || event.metaKey || (event.key.length !== 1 && event.key !== "Backspace")) return;
    const start = event.timeStamp;
    const input = document.querySelector("[data-characters-list] input");
    const before = input.value;
    let frames = 0;
    const check = () => {
      const query = input.value.trim().toLowerCase();
      const want = window.__expected[query];
      // The list draws only the cards in view: its length is on the list,
      // and every drawn card must hold the text.
      const list = document.querySelector("[data-characters-list] [data-row-count]");
      const listed = list ? Number(list.getAttribute("data-row-count")) : 0;
      const names = [...document.querySelectorAll("[data-character-card] [data-character-name]")].map((name) => name.textContent.toLowerCase());
      const drawnMatch = names.length <= want && (want === 0) === (names.length === 0) && names.every((name) => name.includes(query));
      if (input.value !== before && want !== undefined && listed === want && drawnMatch) {
        afterFrame(() => window.__keyLatencies.push(performance.now() - start));
      } else if (++frames < 600) requestAnimationFrame(check);
      else window.__keyLatencies.push(Infinity);
    };
    requestAnimationFrame(check);
  }, true);
})()`;

/** The end of the last long task before the first quiet half second after `shown`. */
const INTERACTIVE = `(() => {
  let at = window.__shown;
  for (const [start, end] of [...window.__longTasks].sort((a, b) => a[0] - b[0])) {
    if (end <= at) continue;
    if (start - at >= 500) break;
    at = Math.max(at, end);
  }
  return { shown: window.__shown, interactive: at, longTasks: window.__longTasks.filter(([, end]) => end > 0).length };
})()`;

async function typed(page: Page, keys: () => Promise<void>): Promise<number[]> {
  await page.evaluate(`window.__keyLatencies = []`);
  await keys();
  await page.waitForTimeout(300);
  return (await page.evaluate(`window.__keyLatencies.slice()`)) as number[];
}

function report(label: string, values: number[], goal: number) {
  const p50 = percentile(values, 50);
  const max = Math.max(...values);
  console.log(`${label.padEnd(40)} n=${String(values.length).padStart(2)}  median ${ms(p50)}  p95 ${ms(percentile(values, 95))}  max ${ms(max)}  (goal < ${ms(goal)}: ${max < goal ? "met" : p50 < goal ? "met at the median" : "NOT met"})`);
}

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number };
  children?: number[];
}
interface CpuProfile {
  nodes: ProfileNode[];
  samples: number[];
  timeDeltas: number[];
}

const shortUrl = (url: string) => (url ? url.replace(/^https?:\/\/[^/]+/, "").replace(/\?.*$/, "") : "(native)");

/** One load of the page under the sampling profiler, written to `file` and summed up on the output. */
async function profiledLoad(context: BrowserContext, origin: string, file: string) {
  const page = await context.newPage();
  await page.addInitScript(PAGE_PROBES);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  await page.goto(`${origin}/dashboard/characters`);
  await page.waitForFunction("window.__shown !== undefined", undefined, { polling: 20, timeout: 60000 });
  await page.waitForTimeout(1500);
  const pageNow = (await page.evaluate("performance.now()")) as number;
  const { profile } = (await cdp.send("Profiler.stop")) as unknown as { profile: CpuProfile & { endTime: number } };
  // The profile counts in microseconds of its own clock; the page's times
  // count from the navigation's start. Where the navigation began on the
  // profile's clock, to a few milliseconds (the time the stop took):
  const navigationStart = profile.endTime - pageNow * 1000;
  await writeFile(file, JSON.stringify({ ...profile, navigationStart }));
  const load = (await page.evaluate(INTERACTIVE)) as { shown: number; interactive: number };
  const timeline = (await page.evaluate(`({
    longTasks: window.__longTasks.slice().sort((a, b) => a[0] - b[0]),
    resources: performance.getEntriesByType("resource")
      .filter((r) => r.initiatorType === "script" || r.initiatorType === "fetch" || r.initiatorType === "xmlhttprequest")
      .map((r) => [r.name, r.startTime, r.responseEnd, r.encodedBodySize]),
    domContentLoaded: performance.getEntriesByType("navigation")[0]?.domContentLoadedEventEnd ?? 0,
  })`)) as { longTasks: [number, number][]; resources: [string, number, number, number][]; domContentLoaded: number };
  await page.close();

  console.log(`profiled load: shown ${ms(load.shown)}, interactive ${ms(load.interactive)}, DOMContentLoaded ${ms(timeline.domContentLoaded)}; profile in ${file}`);
  console.log("long tasks (start to end):");
  for (const [start, end] of timeline.longTasks) console.log(`  ${start.toFixed(0).padStart(6)} to ${end.toFixed(0).padStart(6)}  (${(end - start).toFixed(0)} ms)`);
  console.log("scripts and backend requests (start to end, bytes):");
  for (const [name, start, end, bytes] of timeline.resources.sort((a, b) => a[1] - b[1])) {
    console.log(`  ${start.toFixed(0).padStart(6)} to ${end.toFixed(0).padStart(6)}  ${String(bytes).padStart(8)}  ${shortUrl(name).slice(0, 90)}`);
  }

  // Self time per function and per script, from the samples.
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const selfTime = new Map<number, number>();
  profile.samples.forEach((id, i) => selfTime.set(id, (selfTime.get(id) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000));
  const perFunction = new Map<string, number>();
  const perScript = new Map<string, number>();
  for (const [id, time] of selfTime) {
    const frame = byId.get(id)!.callFrame;
    if (frame.functionName === "(idle)" || frame.functionName === "(program)") continue;
    const where = `${frame.functionName || "(anonymous)"} ${shortUrl(frame.url)}:${frame.lineNumber + 1}:${frame.columnNumber + 1}`;
    perFunction.set(where, (perFunction.get(where) ?? 0) + time);
    const script = shortUrl(frame.url);
    perScript.set(script, (perScript.get(script) ?? 0) + time);
  }
  const top = (table: Map<string, number>, n: number) => [...table].sort((a, b) => b[1] - a[1]).slice(0, n);
  console.log("self time by script:");
  for (const [script, time] of top(perScript, 15)) console.log(`  ${time.toFixed(0).padStart(6)} ms  ${script}`);
  console.log("self time by function:");
  for (const [where, time] of top(perFunction, 30)) console.log(`  ${time.toFixed(1).padStart(7)} ms  ${where.slice(0, 120)}`);
  console.log("");
}

/**
 * The exported site of another build, served by that build's `tovik-web`
 * beside this one's: on a loaded machine only loads made in turn, in the
 * same minutes, compare two builds.
 */
function startOtherSite(dir: string): Promise<{ origin: string; stop: () => void }> {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(dir, "tovik-web"), ["--listen", "127.0.0.1:0"], { stdio: ["ignore", "pipe", "inherit"] });
    let output = "";
    child.stdout.on("data", (chunk: Buffer) => {
      output += chunk.toString();
      const serving = /serving (http:\/\/\S+)\r?\n/.exec(output);
      if (serving) resolve({ origin: serving[1], stop: () => child.kill() });
    });
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error(`${dir}/tovik-web exited with ${code}`)));
  });
}

async function main() {
  const backend = await startShellBackend();
  const site = await startShellSite();
  const other = AGAINST ? await startOtherSite(AGAINST) : null;
  const browser = await launchBrowser(["--disable-frame-rate-limit", "--disable-gpu-vsync"]);
  try {
    const account = await createAccount(backend, "bench-characters");
    const context = await openShellContext(browser, backend, { width: 1400, height: 900 });
    // The first visit makes the account's project.
    const first = await openSignedIn(context, site.origin, account, "/dashboard/characters");
    const { data: project, error } = await account.client.from("projects").select("id").limit(1).single();
    if (error) throw error;
    const projectId = (project as { id: string }).id;
    const all = names(COUNT);
    for (let at = 0; at < all.length; at += 250) {
      const rows = all.slice(at, at + 250).map((name, i) => ({
        project_id: projectId,
        type: "character",
        name,
        description: "",
        attributes: { role: ["Protagonist", "Ally", "Rival", ""][(at + i) % 4], summary: `<p>${name} keeps the ledger of the northern road.</p>` },
      }));
      const inserted = await account.client.from("world_elements").insert(rows);
      if (inserted.error) throw inserted.error;
    }
    await first.close();
    const expected: Record<string, number> = { "": COUNT };
    for (const search of SEARCHES) {
      for (let n = 1; n <= search.length; n++) {
        const query = search.slice(0, n).trim().toLowerCase();
        expected[query] = all.filter((name) => name.toLowerCase().includes(query)).length;
      }
    }
    const os = await import("node:os");
    console.log(`project: ${COUNT.toLocaleString("en")} characters; browser: ${browser.version()} headless, no frame-rate limit`);
    console.log(`machine: ${os.cpus().length} CPUs, load ${os.loadavg().map((v) => v.toFixed(1)).join(" ")}`);
    console.log("");

    // Fresh loads of the page, signed in (the session is kept in the context).
    const freshLoad = async (origin: string) => {
      const fresh = await context.newPage();
      await fresh.addInitScript(PAGE_PROBES);
      await fresh.goto(`${origin}/dashboard/characters`);
      await fresh.waitForFunction("window.__shown !== undefined", undefined, { polling: 20, timeout: 60000 });
      // Long enough for a quiet half second after the content shows.
      await fresh.waitForTimeout(1500);
      return { page: fresh, load: (await fresh.evaluate(INTERACTIVE)) as { shown: number; interactive: number } };
    };
    const shown: number[] = [];
    const interactive: number[] = [];
    let page: Page | null = null;
    if (other) {
      // The other build signs in on its own origin; then the loads
      // alternate, after one warming pair, so both meet the same minutes.
      await (await openSignedIn(context, other.origin, account, "/dashboard/characters")).close();
      const otherShown: number[] = [];
      const otherInteractive: number[] = [];
      for (let i = 0; i <= LOADS; i++) {
        for (const which of i % 2 === 0 ? ["this", "other"] : ["other", "this"]) {
          const { page: fresh, load } = await freshLoad(which === "this" ? site.origin : other.origin);
          if (which === "this") {
            await page?.close();
            page = fresh;
          } else await fresh.close();
          if (i === 0) continue;
          (which === "this" ? shown : otherShown).push(load.shown);
          (which === "this" ? interactive : otherInteractive).push(load.interactive);
        }
      }
      const paired = (a: number[], b: number[]) => percentile(a.map((value, k) => value - b[k]), 50);
      console.log(`the other build (${AGAINST}), loads alternating with this one's:`);
      console.log(`  content shown median ${ms(percentile(otherShown, 50))}, interactive median ${ms(percentile(otherInteractive, 50))}`);
      console.log(`  this build minus the other, median of the pairs: shown ${ms(paired(shown, otherShown))}, interactive ${ms(paired(interactive, otherInteractive))}`);
    } else {
      for (let i = 0; i < LOADS; i++) {
        const { page: fresh, load } = await freshLoad(site.origin);
        await page?.close();
        page = fresh;
        shown.push(load.shown);
        interactive.push(load.interactive);
      }
    }
    console.log(`content shown after navigation start   median ${ms(percentile(shown, 50))}  (${shown.map((v) => v.toFixed(0)).join(", ")})`);
    report("interactive after navigation start", interactive, GOAL_INTERACTIVE_MS);
    console.log("");
    if (PROFILE) await profiledLoad(context, site.origin, PROFILE);

    // The list: the open character closes with Escape.
    const p = page!;
    await p.evaluate(`window.__expected = ${JSON.stringify(expected)}`);
    if (await p.locator("[data-character-detail]").count()) await p.keyboard.press("Escape");
    await p.locator("[data-characters-list]").waitFor();
    const cards = Number(await p.locator("[data-characters-list] [data-row-count]").getAttribute("data-row-count"));
    if (cards !== COUNT) throw new Error(`the list holds ${cards} cards, not ${COUNT}`);
    const search = p.locator("[data-characters-list] input");
    const letters: number[] = [];
    const clears: number[] = [];
    for (const text of SEARCHES) {
      await search.click();
      letters.push(...(await typed(p, async () => {
        for (const letter of text) {
          await p.keyboard.press(letter === " " ? "Space" : letter);
          await p.waitForTimeout(120);
        }
      })));
      clears.push(...(await typed(p, async () => {
        await p.keyboard.press("Control+A");
        await p.keyboard.press("Backspace");
      })));
    }
    report("a letter typed to the filtered list", letters, FRAME_MS);
    report(`search cleared to all ${COUNT.toLocaleString("en")} cards`, clears, FRAME_MS);
    await context.close();
  } finally {
    await browser.close();
    other?.stop();
    await site.stop();
    await backend.stop();
  }
}

await main();
