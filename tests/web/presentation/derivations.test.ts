// The derivations the presentation view and its panels share: text out of
// stored HTML and attributes, the index, the counts and the small numbers.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ChapterRow, FileRow, ProjectRow, WorldElement } from "../../../web/foundation/data";
import {
  attributeTiles,
  buildIndex,
  calendarCells,
  compositionRows,
  dateLabel,
  elementDetailText,
  elementSummary,
  filterIndex,
  groupDigits,
  imageSource,
  kilobytes,
  mapImageValue,
  pick,
  storageShare,
  timelineEvents,
  viewCounts,
  viewText,
} from "../../../web/presentation/derivations";
import { resolveViewModule } from "../../../web/presentation/modules";

let serial = 0;
function element(type: string, attributes: Record<string, unknown> | null = {}, extra: Partial<WorldElement> = {}): WorldElement {
  serial += 1;
  return { id: `e${serial}`, project_id: "p", type, name: `E${serial}`, description: "", attributes, created_at: "", updated_at: "", ...extra };
}
// Echoes the key with its parameters, so assertions see which text was asked for.
const t = (key: string, params?: Record<string, string | number>) => (params ? `${key}${JSON.stringify(params)}` : key);

describe("view text", () => {
  const cases: [string, unknown, string][] = [
    ["a number as written", 2024, "2024"],
    ["not text", { a: 1 }, ""],
    ["null", null, ""],
    ["paragraphs and breaks become lines", "<p>One</p><p>Two<br>Three<br/>Four</p>", "One\nTwo\nThree\nFour"],
    ["other tags are blanks", "<b>bold</b><i>it</i>", "bold it"],
    ["entities", "a&nbsp;b &amp; c &lt;d&gt;", "a b & c <d>"],
    ["one pass: an escaped entity stays literal", "&amp;lt;p&amp;gt;", "&lt;p&gt;"],
    ["blanks around line feeds go, runs shrink", "<p>  a \t  b  </p>   <p>  c</p>", "a b\nc"],
    ["three or more line feeds become two", "a<br><br><br><br>b", "a\n\nb"],
    ["trimmed", "   <p>x</p>  ", "x"],
  ];
  for (const [name, input, expected] of cases) it(name, () => assert.equal(viewText(input), expected));

  it("pick takes the first attribute with text, else the fallback", () => {
    assert.equal(pick({ a: "", b: "<p> </p>", c: "<p>yes</p>", d: "no" }, ["a", "b", "c", "d"]), "yes");
    assert.equal(pick({ a: [] }, ["a", "missing"], "fallback"), "fallback");
    assert.equal(pick("not an object", ["a"]), "");
  });

  it("the element summary joins description, headline attribute and trait", () => {
    assert.equal(elementSummary(element("character", { role: "", status: "Exiled", personality: "Wry", notes: "n" }, { description: "<p>Hero</p>" })), "Hero / Exiled / Wry");
    assert.equal(elementSummary(element("lore", { era: "First Age" })), "First Age");
    assert.equal(elementSummary(element("lore", null)), "");
  });

  it("the detail text keeps distinct texts, else the summary, else the empty text", () => {
    const distinct = element("character", { summary: "Same", background: "", history: "Born", appearance: "Same", notes: "Last" }, { description: "<p>Same</p>" });
    assert.equal(elementDetailText(distinct, "none"), "Same\n\nBorn\n\nLast");
    assert.equal(elementDetailText(element("lore", { category: "Myth" }), "none"), "Myth");
    assert.equal(elementDetailText(element("lore", {}), "none"), "none");
  });

  it("attribute tiles: at most twelve, in stored order, none empty or holding stored lists", () => {
    const attributes: Record<string, unknown> = { empty: "", list: '[{"a":1}]', object: '{"x":1}', array: [1, 2], html: "<p>[not a list]</p>" };
    for (let i = 0; i < 15; i++) attributes[`key_${i}`] = i;
    const tiles = attributeTiles(attributes);
    assert.equal(tiles.length, 12);
    assert.deepEqual(tiles.slice(0, 2), [
      { label: "key 0", value: "0" },
      { label: "key 1", value: "1" },
    ]);
    assert.ok(tiles.every((tile) => !tile.value.startsWith("{") && !tile.value.startsWith("[")));
  });
});

describe("timeline events", () => {
  it("a timeline of 12 events shows the first 8, each with its fallbacks", () => {
    const events = Array.from({ length: 12 }, (_, i) => (i === 1 ? { name: "Named", year: 1200, notes: "<p>n</p>" } : { title: `T${i}` }));
    events[2] = {} as { title: string };
    const timeline = element("timeline", { events });
    const shown = timelineEvents(timeline);
    assert.equal(shown.length, 8);
    assert.deepEqual(shown[1], { id: `${timeline.id}-1`, title: "Named", date: "1200", detail: "n" });
    assert.equal(shown[2].title, "Event 3");
    assert.equal(shown[7].title, "T7");
  });

  it("events that are not a list show none", () => {
    for (const events of ['[{"title":"x"}]', null, { a: 1 }]) assert.deepEqual(timelineEvents(element("timeline", { events })), []);
  });
});

describe("dates, numbers and images", () => {
  it("date labels", () => {
    assert.equal(dateLabel("2025-03-05T10:00:00Z", "en-US"), "Mar 5, 2025");
    for (const missing of [undefined, null, "", "not a date", {}]) assert.equal(dateLabel(missing), "Recently");
  });

  it("file sizes in KB with digit grouping", () => {
    assert.equal(`${groupDigits(kilobytes(1_536_000), "en-US")} KB`, "1,500 KB");
    assert.equal(kilobytes(undefined), 0);
  });

  it("storage share: rounded, at most 100, a missing or unusable limit is the default", () => {
    const cases: [Record<string, unknown> | null, number][] = [
      [null, 0],
      [{ storage_used: 50, storage_limit: 200 }, 25],
      [{ storage_used: 500, storage_limit: 200 }, 100],
      [{ storage_used: 17_179_869_184, storage_limit: null }, 50],
      [{ storage_used: 17_179_869_184, storage_limit: 0 }, 50],
      [{ storage_used: 17_179_869_184, storage_limit: -5 }, 50],
    ];
    for (const [profile, expected] of cases) assert.equal(storageShare(profile as never), expected, JSON.stringify(profile));
  });

  it("a calendar card has 31 numbered cells of 35, every sixth tinted", () => {
    const cells = calendarCells();
    assert.equal(cells.length, 35);
    assert.deepEqual(cells.filter((cell) => cell.day !== null).map((cell) => cell.day), Array.from({ length: 31 }, (_, i) => i + 1));
    assert.deepEqual(cells.flatMap((cell, i) => (cell.tinted ? [i] : [])), [0, 6, 12, 18, 24, 30]);
  });

  it("map pictures: the location page's key first; web and inline image addresses pass, bucket paths are signed, other schemes refused", () => {
    assert.equal(mapImageValue({ map_image_url: "u/files/1-a.png", map_url: "https://x/y.png" }), "u/files/1-a.png");
    assert.equal(mapImageValue({ map_image_url: "", map_url: " https://x/y.png " }), "https://x/y.png");
    assert.equal(mapImageValue({ imageUrl: 3, url: "data:image/png;base64,AA" }), "data:image/png;base64,AA");
    const cases: [unknown, ReturnType<typeof imageSource>][] = [
      ["https://x/y.png", { kind: "direct", url: "https://x/y.png" }],
      ["data:image/png;base64,AA", { kind: "direct", url: "data:image/png;base64,AA" }],
      ["user/files/1-map.png", { kind: "stored", path: "user/files/1-map.png" }],
      ["javascript:alert(1)", null],
      ["data:text/html,<script>", null],
      ["file:///etc/passwd", null],
      ["", null],
      [42, null],
    ];
    for (const [value, expected] of cases) assert.deepEqual(imageSource(value), expected, String(value));
  });
});

describe("counts and the index", () => {
  const chapters = [
    { id: "c1", title: "Opening", content: { text: "<p>It began.</p>" }, word_count: 1200, updated_at: "2025-01-02T00:00:00Z" },
    { id: "c2", title: "", content: "plain", word_count: undefined, updated_at: "2025-01-05T00:00:00Z" },
  ] as unknown as ChapterRow[];
  const worldElements = [
    element("character", {}, { updated_at: "2025-01-03T00:00:00Z" }),
    element("location", { map_image_url: "x" }),
    element("location", { map_url: "" }),
    element("location", { waypoints: "[]" }),
    element("map"),
    element("lore_diagram", { diagramType: "lore" }),
    element("lore_diagram", {}),
    element("calendar"),
    element("mystery", {}, { name: "" }),
  ];
  const files = [{ id: "f1", file_name: "map.png", mime_type: "image/png", created_at: "2025-01-04T00:00:00Z" }] as unknown as FileRow[];
  const projects = [{ id: "p1", title: "Saga", description: "", genre: "Fantasy", updated_at: "2025-01-01T00:00:00Z" }] as unknown as ProjectRow[];
  const records = { chapters, worldElements, files, projects };

  it("view counts", () => {
    const counts = viewCounts(records);
    assert.deepEqual(
      { words: counts.words, chapters: counts.chapters, locations: counts.locations, maps: counts.maps, relationships: counts.relationships, calendar: counts.calendar, files: counts.files },
      { words: 1200, chapters: 2, locations: 3, maps: 3, relationships: 2, calendar: 1, files: 1 },
    );
    const rows = compositionRows(counts);
    assert.equal(rows.length, 10);
    assert.equal(rows.find((row) => row.key === "locations")!.share, 1);
    assert.ok(compositionRows(viewCounts({ chapters: [], worldElements: [], files: [], projects: [] })).every((row) => row.share === 0));
  });

  it("the index: every record, newest first, undated last, with the view's labels", () => {
    const index = buildIndex(records, t);
    assert.equal(index.length, chapters.length + worldElements.length + files.length + projects.length);
    assert.deepEqual(index.slice(0, 5).map((item) => item.id), ["c2", "f1", worldElements[0].id, "c1", "p1"]);
    const byId = new Map(index.map((item) => [item.id, item]));
    assert.equal(byId.get("c2")!.title, "manuscript.chapter.untitled");
    assert.equal(byId.get("c1")!.body, "It began.");
    assert.equal(byId.get("f1")!.label, "view.common.image");
    assert.equal(byId.get("p1")!.body, "Fantasy");
    const mystery = byId.get(worldElements[8].id)!;
    assert.deepEqual([mystery.label, mystery.title, mystery.accent], ["view.common.entry", "world.entry.untitled", "#8e8e93"]);
  });

  it("search matches title, body, label or type, trimmed and in any case; empty keeps all", () => {
    const index = buildIndex(records, t);
    assert.deepEqual(filterIndex(index, "  OPENING ").map((item) => item.id), ["c1"]);
    assert.deepEqual(filterIndex(index, "fantasy").map((item) => item.id), ["p1"]);
    assert.equal(filterIndex(index, "lore_diagram").length, 2);
    assert.equal(filterIndex(index, "   ").length, index.length);
  });
});

describe("module of an address", () => {
  const cases: [string, string | null, string][] = [
    ["/dashboard/collaborators", null, "dashboard"],
    ["/dashboard/data", null, "dashboard"],
    ["/dashboard/lore", null, "lore"],
    ["/dashboard/lore/", null, "lore"],
    ["/dashboard", null, "dashboard"],
    ["/public-project", "maps", "maps"],
    ["/public-project", "Maps", "dashboard"],
    ["/dashboard/lore", "characters", "characters"],
    ["/dashboard/lore", "constructor", "lore"],
  ];
  for (const [path, module, expected] of cases) {
    it(`${path}${module ? `?module=${module}` : ""} shows ${expected}`, () => assert.equal(resolveViewModule(path, module), expected));
  }
});
