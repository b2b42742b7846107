import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  arcProgress,
  arcUpdates,
  archetypeOf,
  ARC_ARCHETYPES,
  beatsText,
  countLine,
  matchesArc,
  moveBeat,
  newArcUpdates,
  nextBeatStatus,
  parseBeats,
  readArc,
  sameArc,
  serializeBeats,
  type BeatStatus,
} from "../../../web/planning/arcs/arc-model";

function counter() {
  let n = 0;
  return () => `id-${++n}`;
}

const beats = (...statuses: BeatStatus[]) => statuses.map((status) => ({ status }));

describe("arc progress", () => {
  it("rounds halves up in whole numbers; no beats give no progress", () => {
    const cases: [BeatStatus[], number | null, string][] = [
      [["drafted", "planned", "planned", "planned"], 13, "0 W · 1 D · 3 P"],
      [["written", "drafted", "planned", "planned"], 38, "1 W · 1 D · 2 P"],
      [["drafted", "planned", "planned"], 17, "0 W · 1 D · 2 P"],
      [["written", "written"], 100, "2 W · 0 D · 0 P"],
      [["drafted", "planned", "planned", "planned", "planned", "planned", "planned", "planned"], 6, "0 W · 1 D · 7 P"],
      [[], null, "0 W · 0 D · 0 P"],
    ];
    for (const [statuses, progress, line] of cases) {
      assert.equal(arcProgress(beats(...statuses)), progress, statuses.join(","));
      assert.equal(countLine(beats(...statuses)), line);
    }
  });

  it("cycles planned, drafted, written; anything else goes to planned", () => {
    const cases: [string, BeatStatus][] = [["planned", "drafted"], ["drafted", "written"], ["written", "planned"], ["done", "planned"], ["", "planned"]];
    for (const [from, to] of cases) assert.equal(nextBeatStatus(from), to, from);
  });
});

describe("reading the outline", () => {
  it("takes beats when it is a text, else milestones; bad text gives no beats", () => {
    const cases: [Record<string, unknown> | null, string][] = [
      [{ beats: "[1]", milestones: "[2]" }, "[1]"],
      [{ beats: 5, milestones: "[2]" }, "[2]"],
      [{ milestones: "[2]" }, "[2]"],
      [{}, "[]"],
      [null, "[]"],
    ];
    for (const [attributes, text] of cases) assert.equal(beatsText(attributes), text);
    for (const bad of ["", "not json", "{}", "null", "42"]) assert.deepEqual(parseBeats(bad), [], bad);
  });

  it("fills ids, texts and statuses; `completed` counts as written only without a status", () => {
    const source = JSON.stringify([
      { id: "a", title: "T", description: "D", status: "drafted", chapterId: "c1" },
      { completed: true },
      { id: "", status: "planned", completed: true },
      { id: "d", status: "bogus", title: 7 },
      "junk",
    ]);
    assert.deepEqual(parseBeats(source, counter()), [
      { id: "a", title: "T", description: "D", status: "drafted", chapterId: "c1" },
      { id: "id-1", title: "", description: "", status: "written" },
      { id: "id-2", title: "", description: "", status: "planned" },
      { id: "d", title: "", description: "", status: "planned" },
      { id: "id-3", title: "", description: "", status: "planned" },
    ]);
    assert.equal(serializeBeats(parseBeats(source, counter()).slice(0, 2)), '[{"id":"a","title":"T","description":"D","status":"drafted","chapterId":"c1"},{"id":"id-1","title":"","description":"","status":"written"}]');
  });
});

describe("arcs as stored", () => {
  it("a new arc: name from the archetype, its colour and seven planned beats, nothing else", () => {
    const plot = ARC_ARCHETYPES.find((a) => a.value === "plot")!;
    const first = newArcUpdates(plot, counter());
    assert.equal(first.name, "New main plot");
    assert.deepEqual(Object.keys(first.attributes), ["arcType", "color", "beats"]);
    assert.equal(first.attributes.color, "#fbbf24");
    const outline = parseBeats(first.attributes.beats as string);
    assert.equal(outline.length, 7);
    assert.ok(outline.every((b) => b.status === "planned"));
    assert.equal(outline[3].title, "Midpoint");
  });

  it("an arc from the sidebar reads as a character arc without beats; an unknown type shows as the first", () => {
    const read = readArc({ name: "Story Arcs", description: "", attributes: { status: "active" } }, []);
    assert.equal(read.arcType, "character");
    assert.equal(archetypeOf("unknown").value, "character");
    assert.equal(arcProgress(read.beats), null);
  });

  it("a save writes beats over the freshest attributes and keeps milestones and foreign keys", () => {
    const stored = { name: "Old", description: "", attributes: { milestones: '[{"id":"m","completed":true}]', keep: 1 } };
    const draft = readArc(stored, parseBeats(beatsText(stored.attributes)));
    assert.equal(draft.beats[0].status, "written");
    const saved = arcUpdates({ attributes: { ...stored.attributes, other: "x" } }, { ...draft, name: "New" });
    assert.equal(saved.name, "New");
    assert.equal(saved.attributes.milestones, stored.attributes.milestones);
    assert.equal(saved.attributes.keep, 1);
    assert.equal(saved.attributes.other, "x");
    assert.equal(saved.attributes.beats, '[{"id":"m","title":"","description":"","status":"written"}]');
    assert.ok(sameArc(draft, readArc(stored, parseBeats(beatsText(stored.attributes)))));
    assert.ok(!sameArc(draft, { ...draft, beats: [] }));
  });

  it("filter and search must both match; beats swap only within the list", () => {
    const arc = { name: "Rise", description: "<p>The Fall</p>", attributes: { arcType: "romance" } };
    const cases: [string, string, boolean][] = [["all", "", true], ["romance", " fall ", true], ["plot", "", false], ["romance", "nope", false], ["all", "RISE", true]];
    for (const [filter, search, ok] of cases) assert.equal(matchesArc(arc, filter, search), ok, `${filter}/${search}`);
    assert.ok(matchesArc({ name: "", description: "", attributes: { arcType: "weird" } }, "character", ""));
    const list = parseBeats('[{"id":"a"},{"id":"b"}]');
    assert.deepEqual(moveBeat(list, 0, -1).map((b) => b.id), ["a", "b"]);
    assert.deepEqual(moveBeat(list, 0, 1).map((b) => b.id), ["b", "a"]);
    assert.deepEqual(moveBeat(list, 1, 1).map((b) => b.id), ["a", "b"]);
  });
});
