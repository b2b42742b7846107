import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { getNavItem, getNavItemBySegment, MOBILE_NAV_IDS, NAV_ITEMS, NAV_SECTIONS } from "../../../web/workspace/navigation";
import { en } from "../../../i18n/table/en";

describe("navigation model", () => {
  it("lists the twenty modules in order, each route under /dashboard with its own segment", () => {
    assert.deepEqual(
      NAV_ITEMS.map((item) => item.id),
      ["dashboard", "manuscript", "characters", "locations", "lore", "items", "ideas", "maps", "timelines", "calendar", "research", "encyclopedia", "arcs", "relationships", "projects", "files", "collaborators", "settings", "export", "data"],
    );
    for (const item of NAV_ITEMS) {
      assert.equal(item.href, item.id === "dashboard" ? "/dashboard" : `/dashboard/${item.id}`);
      assert.equal(item.segment, item.id === "dashboard" ? "" : item.id);
      assert.ok((en as Record<string, string>)[item.labelKey], `English label for ${item.labelKey}`);
    }
  });

  it("every module appears in exactly one section, in section order", () => {
    const shown = NAV_SECTIONS.flatMap((section) => section.ids);
    assert.equal(shown.length, 20);
    assert.equal(new Set(shown).size, 20);
    for (const id of shown) assert.ok(getNavItem(id), id);
    assert.deepEqual(NAV_SECTIONS.map((s) => s.labelKey), ["sidebar.section.write", "sidebar.section.cast", "sidebar.section.plot", "sidebar.section.knowledge", "sidebar.section.system"]);
  });

  it("creates, counts and nests as the table says", () => {
    const cases = [
      { id: "dashboard", countKey: "totalEntries", createType: undefined, nested: undefined },
      { id: "manuscript", countKey: "chapters", createType: "chapter", nested: true },
      { id: "relationships", countKey: "relationships", createType: "lore_diagram", nested: true },
      { id: "projects", countKey: "projects", createType: undefined, nested: undefined },
      { id: "collaborators", countKey: undefined, createType: undefined, nested: undefined },
    ];
    for (const c of cases) {
      const item = getNavItem(c.id)!;
      assert.deepEqual({ id: item.id, countKey: item.countKey, createType: item.createType, nested: item.nested }, c);
    }
  });

  const segments: [string, string | null | undefined, string | undefined][] = [
    ["empty text", "", "dashboard"],
    ["no segment", undefined, "dashboard"],
    ["null", null, "dashboard"],
    ["a module", "characters", "characters"],
    ["capitalised", "Manuscript", undefined],
    ["unknown", "nowhere", undefined],
  ];
  for (const [name, segment, expected] of segments) {
    it(`segment lookup: ${name}`, () => assert.equal(getNavItemBySegment(segment)?.id, expected));
  }

  it("the bottom bar holds manuscript, characters, ideas, files", () => {
    assert.deepEqual(MOBILE_NAV_IDS, ["manuscript", "characters", "ideas", "files"]);
  });
});
