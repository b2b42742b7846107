import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ChapterRow, WorldElement } from "../../../web/foundation/data";
import {
  activeModuleOf,
  computeSidebarCounts,
  computeSidebarEntries,
  deleteQuestion,
  filterProjects,
  initialOf,
  projectCountLabel,
} from "../../../web/workspace/sidebar/model";

let serial = 0;
function element(type: string, attributes: Record<string, unknown> | null = {}, name = `e${++serial}`): WorldElement {
  return { id: `id-${++serial}`, project_id: "p", type, name, description: "", attributes, created_at: "", updated_at: "" };
}
function chapter(title: string): ChapterRow {
  return { id: `c-${++serial}`, title } as ChapterRow;
}

const titles = { untitledChapter: "Untitled Chapter", untitled: "Untitled" };

describe("sidebar counts", () => {
  it("an empty or missing workspace counts zero everywhere", () => {
    const counts = computeSidebarCounts({ chapters: null, worldElements: undefined });
    assert.ok(Object.values(counts).every((value) => value === 0));
  });

  const relationshipCases: [string, Record<string, unknown> | null, number][] = [
    ["no attributes", null, 1],
    ["no diagramType", {}, 1],
    ["empty diagramType", { diagramType: "" }, 1],
    ["relationship", { diagramType: "relationship" }, 1],
    ["another diagram type", { diagramType: "lore" }, 0],
    ["a number as diagramType", { diagramType: 3 }, 0],
  ];
  for (const [name, attributes, expected] of relationshipCases) {
    it(`a lore diagram with ${name} counts ${expected} relationship(s)`, () => {
      const list = [element("lore_diagram", attributes)];
      assert.equal(computeSidebarCounts({ worldElements: list }).relationships, expected);
      assert.equal(computeSidebarEntries({ worldElements: list }, titles).relationships?.length, expected);
    });
  }

  const mapCases: [string, Record<string, unknown>, number][] = [
    ["a map url", { map_url: "maps/a.png" }, 1],
    ["pins", { waypoints: "[]" }, 1],
    ["empty map url", { map_url: "" }, 0],
    ["neither", {}, 0],
  ];
  for (const [name, attributes, expected] of mapCases) {
    it(`a location with ${name} adds ${expected} to Maps and stays under Locations`, () => {
      const location = element("location", attributes);
      const list = [element("map"), location];
      const counts = computeSidebarCounts({ worldElements: list });
      assert.equal(counts.maps, 1 + expected);
      assert.equal(counts.locations, 1);
      const entries = computeSidebarEntries({ worldElements: list }, titles);
      assert.equal(entries.maps?.some((entry) => entry.id === location.id), expected === 1);
      assert.equal(entries.locations?.[0].id, location.id);
    });
  }

  it("totals chapters, elements and files; counts each kind and the projects", () => {
    const counts = computeSidebarCounts({
      chapters: [chapter("a"), chapter("b")],
      worldElements: [element("character"), element("character"), element("idea"), element("calendar"), element("arc")],
      files: [{ id: "f" } as never],
      projects: [{ id: "p" } as never, { id: "q" } as never],
    });
    assert.deepEqual(
      { total: counts.totalEntries, chapters: counts.chapters, characters: counts.characters, ideas: counts.ideas, calendar: counts.calendar, timelines: counts.timelines, arcs: counts.arcs, files: counts.files, projects: counts.projects },
      { total: 8, chapters: 2, characters: 2, ideas: 1, calendar: 1, timelines: 0, arcs: 1, files: 1, projects: 2 },
    );
  });
});

describe("sidebar entries", () => {
  it("titles fall back, order is kept and characters carry their image path", () => {
    const hero = element("character", { image_path: "u/characters/p/c/a.png" }, "Hero");
    const nameless = element("character", {}, "");
    const entries = computeSidebarEntries({ chapters: [chapter(""), chapter("Two")], worldElements: [hero, nameless] }, titles);
    assert.deepEqual(entries.manuscript?.map((e) => e.title), ["Untitled Chapter", "Two"]);
    assert.deepEqual(entries.characters, [
      { id: hero.id, title: "Hero", imagePath: "u/characters/p/c/a.png" },
      { id: nameless.id, title: "Untitled", imagePath: "" },
    ]);
  });

  it("lists the entries of the named modules only, when asked for some", () => {
    const inputs = { chapters: [chapter("One")], worldElements: [element("character", {}, "Hero"), element("item", {}, "Sword")] };
    const cases: [string[], string[]][] = [
      [[], []],
      [["characters"], ["characters"]],
      [["manuscript", "items"], ["manuscript", "items"]],
    ];
    for (const [only, listed] of cases) {
      const entries = computeSidebarEntries(inputs, titles, new Set(only as never[]));
      assert.deepEqual(Object.keys(entries).sort(), [...listed].sort(), only.join(","));
      for (const module of listed) assert.deepEqual(entries[module as "items"], computeSidebarEntries(inputs, titles)[module as "items"]);
    }
  });
});

describe("active module", () => {
  const cases: [string, string | null, string | null, boolean, string][] = [
    ["the dashboard", "/dashboard", null, false, "dashboard"],
    ["a module route", "/dashboard/characters", null, false, "characters"],
    ["a trailing slash", "/dashboard/lore/", null, false, "lore"],
    ["an unknown route", "/dashboard/nowhere", null, false, "dashboard"],
    ["no path", null, null, false, "dashboard"],
    ["a guest's module parameter", "/public-project", "lore", true, "lore"],
    ["a module parameter of someone signed in is ignored", "/dashboard/items", "lore", false, "items"],
  ];
  for (const [name, path, module, guest, expected] of cases) {
    it(name, () => assert.equal(activeModuleOf(path, module, guest), expected));
  }
});

describe("project switcher texts", () => {
  const initials: [string | null, string, string][] = [
    ["  my book", "T", "M"],
    ["", "T", "T"],
    [null, "P", "P"],
    ["émile", "P", "É"],
  ];
  for (const [title, fallback, expected] of initials) {
    it(`initial of ${JSON.stringify(title)} is ${expected}`, () => assert.equal(initialOf(title, fallback), expected));
  }

  it("counts projects in words", () => {
    assert.deepEqual([0, 1, 2].map(projectCountLabel), ["0 projects", "1 project", "2 projects"]);
  });

  it("filters by case-insensitive substring; a blank search keeps all", () => {
    const projects = [{ title: "Night Train" }, { title: "Daybreak" }, { title: null }];
    assert.deepEqual(filterProjects(projects, "TRAIN").map((p) => p.title), ["Night Train"]);
    assert.equal(filterProjects(projects, "   ").length, 3);
    assert.equal(filterProjects(projects, "zzz").length, 0);
  });

  it("asks before deleting with the title in quotes", () => {
    assert.equal(deleteQuestion("Chapter 1"), 'Delete "Chapter 1"?');
  });
});
