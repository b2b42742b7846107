// The mention model: the ranking of entries against
// the typed query with recents, the menu's sections, the stored recents and
// the address a chip opens.
import assert from "node:assert/strict";
import { describe, it, mock } from "node:test";
import {
  MENTION_RECENTS_KEY,
  buildMentionSections,
  highlightPieces,
  mentionEntryHref,
  mentionImageSource,
  mentionInitial,
  mentionPlainText,
  rankMentionItems,
  readMentionRecents,
  recordMentionRecent,
  type MentionItem,
} from "../../../web/editor/mentions/model";

function entry(id: string, label: string, type: string, extra: Partial<MentionItem> = {}): MentionItem {
  return { id, label, type, folderId: "p1", folderName: "This project", folderCategory: "active", projectId: "p1", ...extra };
}

class MemoryStorage {
  values = new Map<string, string>();
  getItem(key: string) {
    return this.values.has(key) ? this.values.get(key)! : null;
  }
  setItem(key: string, value: string) {
    this.values.set(key, value);
  }
}

const aria = entry("c-aria", "Aria", "character");
const arcadia = entry("l-arcadia", "Arcadia", "location");
const forest = entry("l-forest", "Dark Forest", "location");
const scores = (ranked: ReturnType<typeof rankMentionItems>) => ranked.map((r) => [r.item.label, r.score]);

describe("ranking", () => {
  const eight = ["z", "r2", "r3", "r4", "r5", "r6", "r7", "r8"];
  const cases: { name: string; items: MentionItem[]; query: string; recents?: string[]; expected: (string | number)[][] }[] = [
    { name: '"ar": prefix, kind name and letters put Aria above Arcadia', items: [arcadia, aria], query: "ar", expected: [["Aria", 150], ["Arcadia", 129]] },
    { name: "query is trimmed and lower-cased", items: [arcadia, aria], query: "  AR ", expected: [["Aria", 150], ["Arcadia", 129]] },
    { name: '"for" inside a label', items: [forest], query: "for", expected: [["Dark Forest", 87]] },
    {
      name: "description counts, tags included",
      items: [entry("i1", "Sword", "item", { description: "<p>made of ember</p>" })],
      query: "ember",
      // 40 − 11 for the text, kind 2, letters: e(-2) m(-2) b(-2) e(-2) r(+3)
      expected: [["Sword", 26]],
    },
    { name: "nothing matches: dropped", items: [entry("z", "Zed", "lore")], query: "qqq", expected: [] },
    {
      name: "nothing matches but most recent of eight: +90 keeps it",
      items: [entry("z", "Zed", "lore")],
      query: "qqq",
      recents: eight,
      expected: [["Zed", 85]],
    },
    {
      name: "empty query: 100 + recency + kind, recents first",
      items: [aria, arcadia, entry("x", "Xeno", "lore")],
      query: "",
      recents: ["x", "l-arcadia"],
      expected: [["Xeno", 161], ["Arcadia", 158], ["Aria", 104]],
    },
    {
      name: "equal scores by label",
      items: [entry("b", "Bram", "character"), entry("a", "Abel", "character")],
      query: "",
      expected: [["Abel", 104], ["Bram", 104]],
    },
    {
      name: "an unknown kind weighs 1",
      items: [entry("m", "Map", "map")],
      query: "",
      expected: [["Map", 101]],
    },
    {
      name: "the same id twice counts once, the last given",
      items: [entry("d", "Old", "character"), entry("d", "New", "character")],
      query: "",
      expected: [["New", 104]],
    },
    {
      name: "only the first eight recents count",
      items: [entry("ninth", "Ninth", "lore")],
      query: "",
      recents: [...eight, "ninth"],
      expected: [["Ninth", 101]],
    },
  ];
  for (const { name, items, query, recents = [], expected } of cases) {
    it(name, () => assert.deepEqual(scores(rankMentionItems(items, query, recents)), expected));
  }

  it("keeps at most ten", () => {
    const many = Array.from({ length: 11 }, (_, i) => entry(`e${i}`, `Entry ${String(i).padStart(2, "0")}`, "character"));
    const ranked = rankMentionItems(many, "entry", []);
    assert.equal(ranked.length, 10);
    assert.equal(ranked[9].item.label, "Entry 09");
  });

  it("an entry is recent only in the recents and with an empty query", () => {
    assert.deepEqual(
      rankMentionItems([aria, arcadia], "", ["c-aria"]).map((r) => [r.item.id, r.isRecent]),
      [
        ["c-aria", true],
        ["l-arcadia", false],
      ],
    );
    assert.equal(rankMentionItems([aria], "ar", ["c-aria"])[0].isRecent, false);
  });
});

describe("sections", () => {
  it("empty query with three recents: recents first, most recent first, then folders without them", () => {
    const shared = entry("s1", "Sable", "character", { folderId: "p2", folderName: "Other projects", folderCategory: "shared" });
    const items = [aria, arcadia, forest, shared, entry("k", "Kite", "item")];
    const ranked = rankMentionItems(items, "", ["l-forest", "s1", "c-aria"]);
    const sections = buildMentionSections(ranked, "");
    assert.deepEqual(
      sections.map((s) => [s.title, s.badge ?? null, s.rows.map((r) => [r.index, r.item.label])]),
      [
        ["Recently referenced", null, [[0, "Dark Forest"], [1, "Sable"], [2, "Aria"]]],
        ["This project", "This project", [[3, "Arcadia"], [4, "Kite"]]],
      ],
    );
  });

  it("folder groups: category order, then title; unknown categories last as other", () => {
    const items = [
      entry("o", "Odd", "character", { folderId: "f-odd", folderName: "", folderCategory: "weird" as never }),
      entry("a2", "Arch", "character", { folderId: "f-arch", folderName: "Vault", folderCategory: "archived" }),
      entry("s2", "Beta", "character", { folderId: "f-b", folderName: "Beta book", folderCategory: "shared" }),
      entry("s1", "Alpha", "character", { folderId: "f-a", folderName: "Alpha book", folderCategory: "shared" }),
      entry("c", "Cur", "character"),
    ];
    const sections = buildMentionSections(rankMentionItems(items, "", []), "");
    assert.deepEqual(
      sections.map((s) => [s.title, s.category, s.icon]),
      [
        ["This project", "active", "📂"],
        ["Alpha book", "shared", "🗂️"],
        ["Beta book", "shared", "🗂️"],
        ["Vault", "archived", "🗄️"],
        ["Ungrouped", "other", "📁"],
      ],
    );
  });

  it("with a query no recents section is made", () => {
    const sections = buildMentionSections(rankMentionItems([aria], "ar", ["c-aria"]), "ar");
    assert.deepEqual(
      sections.map((s) => s.title),
      ["This project"],
    );
  });

  it("entries without a folder id group by category and folder name", () => {
    const items = [entry("x", "X", "lore", { folderId: "", folderName: "" }), entry("y", "Y", "lore", { folderId: "", folderName: "" })];
    const sections = buildMentionSections(rankMentionItems(items, "", []), "");
    assert.equal(sections.length, 1);
    assert.equal(sections[0].title, "Current project");
    assert.equal(sections[0].rows.length, 2);
  });
});

describe("recents in browser storage", () => {
  const cases: { name: string; stored: string | null; expected: string[]; warns?: boolean }[] = [
    { name: "nothing stored", stored: null, expected: [] },
    { name: "ids most recent first", stored: '["a","b"]', expected: ["a", "b"] },
    { name: "not JSON", stored: "{oops", expected: [], warns: true },
    { name: "not an array", stored: '{"a":1}', expected: [] },
    { name: "only texts of the first eight", stored: JSON.stringify(["1", 2, "3", null, "5", "6", "7", "8", "9"]), expected: ["1", "3", "5", "6", "7", "8"] },
  ];
  for (const { name, stored, expected, warns = false } of cases) {
    it(name, () => {
      const storage = new MemoryStorage();
      if (stored !== null) storage.setItem(MENTION_RECENTS_KEY, stored);
      const warn = mock.method(console, "warn", () => undefined);
      try {
        assert.deepEqual(readMentionRecents(8, storage), expected);
        assert.equal(warn.mock.callCount() > 0, warns);
        if (warns) assert.equal(warn.mock.calls[0].arguments[0], "Failed to parse mention recents");
      } finally {
        warn.mock.restore();
      }
    });
  }

  it("recording moves an id to the front and never keeps more than eight", () => {
    const storage = new MemoryStorage();
    storage.setItem(MENTION_RECENTS_KEY, JSON.stringify(["a", "b", "c", "d", "e", "f", "g", "h"]));
    assert.deepEqual(recordMentionRecent("d", 8, storage), ["d", "a", "b", "c", "e", "f", "g", "h"]);
    assert.deepEqual(recordMentionRecent("new", 8, storage), ["new", "d", "a", "b", "c", "e", "f", "g"]);
    assert.deepEqual(JSON.parse(storage.getItem(MENTION_RECENTS_KEY)!), ["new", "d", "a", "b", "c", "e", "f", "g"]);
  });

  it("recording over a broken value starts afresh", () => {
    const storage = new MemoryStorage();
    storage.setItem(MENTION_RECENTS_KEY, "not json");
    const warn = mock.method(console, "warn", () => undefined);
    try {
      assert.deepEqual(recordMentionRecent("a", 8, storage), ["a"]);
    } finally {
      warn.mock.restore();
    }
  });

  it("a storage that throws costs only the ordering", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
    };
    assert.deepEqual(readMentionRecents(8, broken), []);
    assert.deepEqual(recordMentionRecent("a", 8, broken), ["a"]);
  });
});

describe("what the menu and chip show", () => {
  it("plain text: tags become spaces, white space collapses", () => {
    assert.equal(mentionPlainText("<p>Brave</p><p>and   <b>bold</b></p>"), "Brave and bold");
    assert.equal(mentionPlainText(undefined), "");
  });

  it("highlights every occurrence of the query, any case", () => {
    assert.deepEqual(highlightPieces("Ara the aRcher", "AR"), [
      { text: "Ar", match: true },
      { text: "a the ", match: false },
      { text: "aR", match: true },
      { text: "cher", match: false },
    ]);
    assert.deepEqual(highlightPieces("Aria", ""), [{ text: "Aria", match: false }]);
  });

  it("tile letter", () => {
    assert.equal(mentionInitial({ label: " ember", type: "lore" }), "E");
    assert.equal(mentionInitial({ label: "", type: "item" }), "A");
  });

  const sources: { input: string | undefined; expected: ReturnType<typeof mentionImageSource> }[] = [
    { input: undefined, expected: { kind: "none" } },
    { input: "  ", expected: { kind: "none" } },
    { input: " https://h/a.png ", expected: { kind: "direct", src: "https://h/a.png" } },
    { input: "data:image/png;base64,AA", expected: { kind: "direct", src: "data:image/png;base64,AA" } },
    { input: "blob:x", expected: { kind: "direct", src: "blob:x" } },
    { input: "u/1/a.png", expected: { kind: "storage", path: "u/1/a.png" } },
  ];
  for (const { input, expected } of sources) {
    it(`picture ${JSON.stringify(input)}`, () => assert.deepEqual(mentionImageSource(input), expected));
  }

  const hrefs: { name: string; type: unknown; id: unknown; expected: string | null }[] = [
    { name: "lore", type: "lore", id: "abc", expected: "/dashboard/lore?id=abc" },
    { name: "character", type: "character", id: "c1", expected: "/dashboard/characters?id=c1" },
    { name: "location", type: "location", id: "l1", expected: "/dashboard/locations?id=l1" },
    { name: "item", type: "item", id: "i1", expected: "/dashboard/items?id=i1" },
    { name: "id is encoded, never a path", type: "item", id: "../x&y=1#z", expected: "/dashboard/items?id=..%2Fx%26y%3D1%23z" },
    { name: "unknown kind", type: "../../settings", id: "x", expected: null },
    { name: "missing id", type: "lore", id: null, expected: null },
  ];
  for (const { name, type, id, expected } of hrefs) {
    it(`chip address: ${name}`, () => assert.equal(mentionEntryHref(type, id), expected));
  }
});
