// First contentful paint of the public site's pages, the way a first-time
// visitor meets them: a fresh browser context (empty cache) per load, the
// page served by tovik-web on this machine, no network throttling. Reports
// the median and worst of N loads per page beside the goal: the landing
// page's first contentful paint under 1.5 s.
import { launchBrowser, startSite } from "../../tests/e2e/support/harness.ts";

const GOAL_MS = 1500;
const loadsArg = process.argv.indexOf("--loads");
const loads = loadsArg > 0 ? Number(process.argv[loadsArg + 1]) : 9;
const pages = ["/", "/fr", "/docs/arcs", "/blog"];

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const site = await startSite();
const browser = await launchBrowser();
try {
  console.log(`page\tmedian FCP\tworst FCP\tloads\tgoal`);
  for (const path of pages) {
    const times: number[] = [];
    for (let i = 0; i < loads; i++) {
      const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
      const page = await context.newPage();
      await page.goto(`${site.origin}${path}`, { waitUntil: "load" });
      const fcp = await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const seen = performance.getEntriesByName("first-contentful-paint")[0];
            if (seen) return resolve(seen.startTime);
            new PerformanceObserver((list) => {
              const entry = list.getEntriesByName("first-contentful-paint")[0];
              if (entry) resolve(entry.startTime);
            }).observe({ type: "paint", buffered: true });
          }),
      );
      times.push(fcp);
      await context.close();
    }
    const goal = path === "/" ? (median(times) < GOAL_MS ? `< ${GOAL_MS} ms: met` : `< ${GOAL_MS} ms: NOT met`) : "";
    console.log(`${path}\t${median(times).toFixed(0)} ms\t${Math.max(...times).toFixed(0)} ms\t${loads}\t${goal}`);
  }
} finally {
  await browser.close();
  await site.stop();
}
