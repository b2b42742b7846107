// Takes the product screenshots that the public site shows and names in its
// head metadata and image site map, from the running product: a fresh
// tovik-backend, the exported site served by tovik-web, a demo project
// written through the backend's API, and Debian's headless Chromium. The
// pictures are committed under public/; run this again when the workspace's
// look changes (needs build/tovik-backend and a current build/tovik-web):
//
//   node --import tsx tools/site-screenshots.ts
import path from "node:path";
import type { Page } from "playwright-core";
import { createAccount, forwardBackend, openShellContext, openSignedIn, startShellStack } from "../tests/e2e/shell-support.ts";

const publicDir = path.resolve(import.meta.dirname, "..", "public");

const CHAPTERS = [
  ["The Salt Road", "Mara left Vell before the lamps were lit. The road to the coast was older than the kingdom, and it remembered every caravan that had died on it."],
  ["Lanterns Over Kethra", "Kethra glowed like a coal in the fog. From the ridge Mara could count the watchfires of the harbour guard, and one more that should not have been there."],
  ["The Cartographer", "Old Ilsen kept his maps in a tower with no stairs. Visitors climbed a rope, and most of them came down again without the answers they had paid for."],
];

const CHARACTERS = [
  ["Mara Vell", "A courier who has never lost a letter and is about to lose everything else.", { role: "Protagonist", age: "27" }],
  ["Ilsen Dray", "Cartographer, liar and the only man alive who has seen the Drowned Coast.", { role: "Mentor", age: "71" }],
  ["Captain Orrin", "Commander of the harbour guard, loyal to the crown and to nobody in it.", { role: "Antagonist", age: "44" }],
];

const LOCATIONS = [
  ["Kethra Harbour", "A fog-bound port city built on the ribs of an older one."],
  ["The Salt Road", "The ancient caravan road from Vell to the coast."],
  ["Ilsen's Tower", "A tower without stairs at the edge of the marsh."],
];

const IDEAS = [
  ["The letter is blank", "What if the letter Mara carries has no words at all, only a seal?"],
  ["Maps that lie", "Ilsen draws a false coast to protect the real one."],
  ["Fog festival", "Kethra celebrates the longest fog of the year with lanterns."],
];

async function shoot(page: Page, route: string, file: string, settleMs = 1500): Promise<void> {
  await page.goto(new URL(route, page.url()).toString());
  await page.locator("[data-dashboard-frame]").waitFor();
  await page.waitForTimeout(settleMs);
  await page.screenshot({ path: path.join(publicDir, file) });
  console.log(`wrote public/${file}`);
}

const stack = await startShellStack();
try {
  const account = await createAccount(stack.backend, "screenshots");
  const client = account.client;
  // The first workspace load creates the project and its first chapter.
  const context = await openShellContext(stack.browser, stack.backend, { width: 1440, height: 900, storage: { theme: "dark" } });
  const first = await openSignedIn(context, stack.site.origin, account);
  const { data: project } = await client.from("projects").select("id").limit(1).single();
  const projectId = (project as { id: string }).id;
  await client.from("projects").update({ title: "The Drowned Coast", genre: "Fantasy", description: "A courier, a lying cartographer and a coast that is not on any map." }).eq("id", projectId);
  await client.from("chapters").delete().eq("project_id", projectId);
  for (const [index, [title, text]] of CHAPTERS.entries()) {
    const html = `<p>${text}</p><p>${text}</p>`;
    await client.from("chapters").insert({ project_id: projectId, title, order_index: index, content: { text: html }, word_count: html.split(/\s+/).length });
  }
  const insert = (type: string, name: string, description: string, attributes: Record<string, unknown> = {}) =>
    client.from("world_elements").insert({ project_id: projectId, type, name, description: `<p>${description}</p>`, attributes });
  for (const [name, description, attributes] of CHARACTERS) await insert("character", name as string, description as string, attributes as Record<string, unknown>);
  for (const [name, description] of LOCATIONS) await insert("location", name, description);
  for (const [name, description] of IDEAS) await insert("idea", name, description);
  await insert("timeline", "Year of Fog", "The events of the book.", {
    workspaceKind: "calendar",
    mode: "gregorian",
    events: [{ id: "e1", title: "Mara leaves Vell", dateLabel: "", year: "2026", description: "", locationId: "", characterIds: [], color: "#34a853", calendarYear: "2026", calendarMonth: 12, calendarDay: 3 }],
  });
  await first.close();

  // The hero picture at twice the pixels; the others at 1920 × 1080.
  const retina = await stack.browser.newContext({ viewport: { width: 1440, height: 900 }, deviceScaleFactor: 2 });
  await forwardBackend(retina, stack.backend);
  await retina.addInitScript(() => localStorage.setItem("theme", "dark"));
  const hero = await openSignedIn(retina, stack.site.origin, account);
  await shoot(hero, "/dashboard", "dashboard.png");

  const wide = await openSignedIn(await openShellContext(stack.browser, stack.backend, { width: 1920, height: 1080, storage: { theme: "dark" } }), stack.site.origin, account);
  for (const [route, file] of [
    ["/dashboard/manuscript", "manuscript.png"],
    ["/dashboard/characters", "characters dash.png"],
    ["/dashboard/locations", "locations.png"],
    ["/dashboard/ideas", "ideas-dash.png"],
    ["/dashboard/export", "export.png"],
    ["/dashboard/calendar", "calendar.png"],
  ]) {
    await shoot(wide, route, file);
  }

  // The sidebar's quick-idea dialog with a thought being captured.
  await wide.goto(new URL("/dashboard", wide.url()).toString());
  await wide.locator("[data-dashboard-frame]").waitFor();
  await wide.getByTitle("Quick idea").click();
  await wide.getByPlaceholder("Capture that thought before it slips away…").fill("What if the lighthouse keeper is Mara's missing sister?");
  await wide.waitForTimeout(600);
  await wide.screenshot({ path: path.join(publicDir, "quick-idea.png") });
  console.log("wrote public/quick-idea.png");
  await wide.keyboard.press("Escape");

  // The studio as a reader sees it: the presentation mode of the workspace.
  await wide.getByTitle("View", { exact: true }).click();
  await wide.waitForTimeout(1500);
  await wide.screenshot({ path: path.join(publicDir, "studio.png") });
  console.log("wrote public/studio.png");

  // The studio on a phone.
  const phone = await openSignedIn(await openShellContext(stack.browser, stack.backend, { width: 390, height: 844, storage: { theme: "dark" } }), stack.site.origin, account);
  await shoot(phone, "/dashboard/manuscript", "studio-demo.png");
} finally {
  await stack.stop();
}
