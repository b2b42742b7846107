// Exporting a 150,000-word novel in headless Chromium: DOCX and EPUB against
// pandoc (Debian) converting the same book HTML, and PDF on its own, with
// the page's peak script heap. Run by hand through run.sh; nothing here is
// a test.
//
//   node --import tsx bench/export/export-bench.ts [--runs N]
//
// The page composes the export from the project's rows and runs the
// writer, exactly the work an export does after its reads; each format runs
// N times (default 3) in a fresh page and the median is reported. pandoc
// converts the book HTML that the DOCX and EPUB writers receive, timed as a
// process from start to exit.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { buildExportHtml } from "../../web/export/compose";
import { exportTranslator } from "../../web/export/labels";
import { launchBrowser } from "../../tests/e2e/support/harness";

const args = process.argv.slice(2);
const RUNS = args.includes("--runs") ? Number(args[args.indexOf("--runs") + 1]) : 3;
const WORDS = 150_000;
const CHAPTERS = 40;
const GOAL_PDF_MS = 3000;
const GOAL_HEAP_MB = 500;

function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const VOCABULARY =
  "the rain had not stopped since morning and Mara walked the long road toward the harbour where ships waited under grey sails while gulls argued over nets her brother left behind".split(" ");

/** A novel of `WORDS` words in `CHAPTERS` chapters, paragraphs of 60 to 140 words, some words bold or italic. */
function novel() {
  const next = random(11);
  const perChapter = Math.floor(WORDS / CHAPTERS);
  const chapters = [];
  for (let c = 0; c < CHAPTERS; c++) {
    const paragraphs: string[] = [];
    let written = 0;
    while (written < perChapter) {
      const length = Math.min(perChapter - written, 60 + Math.floor(next() * 80));
      const words: string[] = [];
      for (let i = 0; i < length; i++) {
        const word = VOCABULARY[Math.floor(next() * VOCABULARY.length)];
        const roll = next();
        words.push(roll < 0.01 ? `<strong>${word}</strong>` : roll < 0.02 ? `<em>${word}</em>` : word);
      }
      paragraphs.push(`<p>${words.join(" ")}.</p>`);
      written += length;
    }
    chapters.push({ id: `c${c}`, project_id: "p", order_index: c, title: `Chapter of the Road ${c + 1}`, content: { text: paragraphs.join("") } });
  }
  const project = { id: "p", user_id: "u", title: "The Long Road", description: "<p>A novel.</p>", genre: "Fantasy" };
  return { project, chapters };
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function bundle(): Promise<string> {
  const { build } = await import("esbuild");
  const built = await build({
    entryPoints: [path.join(import.meta.dirname, "page.ts")],
    bundle: true,
    write: false,
    format: "iife",
    platform: "browser",
    minify: true,
    logLevel: "error",
    define: { "process.env.NODE_ENV": '"production"' },
    alias: { "@": path.resolve(import.meta.dirname, "../..") },
  });
  return built.outputFiles[0].text;
}

async function main() {
  const rows = novel();
  const html = buildExportHtml(rows.project as never, rows.chapters as never, [], { includeTitlePage: true }, exportTranslator(false));
  const dir = mkdtempSync(path.join(tmpdir(), "tovik-export-bench-"));
  try {
    const script = await bundle();
    const browser = await launchBrowser(["--enable-precise-memory-info"]);
    const results: Record<string, { ms: number[]; bytes: number; heapMb: number }> = {};
    for (const format of ["docx", "epub", "pdf"] as const) {
      results[format] = { ms: [], bytes: 0, heapMb: 0 };
      for (let run = 0; run < RUNS; run++) {
        const page = await browser.newPage();
        await page.route("http://bench.test/**", (route) =>
          route.request().url().endsWith("/bench.js")
            ? route.fulfill({ contentType: "text/javascript", body: script })
            : route.fulfill({ contentType: "text/html", body: '<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>' }),
        );
        await page.goto("http://bench.test/");
        const cdp = await page.context().newCDPSession(page);
        await cdp.send("Performance.enable");
        let peak = 0;
        let sampling = true;
        const sampler = (async () => {
          while (sampling) {
            const { metrics } = await cdp.send("Performance.getMetrics");
            const used = metrics.find((m) => m.name === "JSHeapTotalSize")?.value ?? 0;
            peak = Math.max(peak, used);
            await new Promise((r) => setTimeout(r, 25));
          }
        })();
        const outcome = await page.evaluate(([r, f]) => window.runExport(r as never, f as "pdf"), [rows, format] as const);
        sampling = false;
        await sampler;
        results[format].ms.push(outcome.ms);
        results[format].bytes = outcome.bytes;
        results[format].heapMb = Math.max(results[format].heapMb, peak / 2 ** 20);
        await page.close();
      }
    }
    await browser.close();

    const input = path.join(dir, "book.html");
    writeFileSync(input, `<!doctype html><html><head><meta charset="utf-8"><title>The Long Road</title></head><body>${html}</body></html>`);
    const pandoc: Record<string, number[]> = { docx: [], epub: [] };
    for (const format of ["docx", "epub"] as const) {
      for (let run = 0; run < RUNS; run++) {
        const start = performance.now();
        const done = spawnSync("pandoc", ["-f", "html", "-t", format, "-o", path.join(dir, `book.${format}`), input], { stdio: "ignore" });
        if (done.status !== 0) throw new Error(`pandoc ${format} failed`);
        pandoc[format].push(performance.now() - start);
      }
    }
    const version = execFileSync("pandoc", ["--version"], { encoding: "utf8" }).split("\n")[0];

    console.log(`A ${WORDS.toLocaleString("en")}-word novel in ${CHAPTERS} chapters (${(html.length / 2 ** 20).toFixed(1)} MiB of book HTML), median of ${RUNS}; ${version}`);
    console.log("format  tovik (Chromium)   pandoc    ratio   file      peak JS heap");
    for (const format of ["docx", "epub", "pdf"] as const) {
      const ours = median(results[format].ms);
      const theirs = format === "pdf" ? null : median(pandoc[format]);
      const ratio = theirs ? `${(ours / theirs).toFixed(2)}×` : "—";
      const goal = format === "pdf" ? (ours < GOAL_PDF_MS ? "(goal < 3 s: met)" : "(goal < 3 s: NOT met)") : theirs && ours <= theirs ? "(goal ≤ 1.0×: met)" : "(goal ≤ 1.0×: NOT met)";
      console.log(
        `${format.padEnd(7)} ${`${ours.toFixed(0)} ms`.padEnd(18)} ${(theirs ? `${theirs.toFixed(0)} ms` : "—").padEnd(9)} ${ratio.padEnd(7)} ${`${(results[format].bytes / 1024).toFixed(0)} KiB`.padEnd(9)} ${results[format].heapMb.toFixed(0)} MiB ${goal}${results[format].heapMb < GOAL_HEAP_MB ? "" : " (heap goal < 500 MB: NOT met)"}`,
      );
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
