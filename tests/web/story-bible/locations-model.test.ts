import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { addPin, filterEntries, locationUpdates, pointInFrame, readLocationDraft, removePin, roundedPlace, setPinNote } from "../../../web/story-bible/locations/location-model";

describe("location pins", () => {
  it("places a click in per cent of the frame, fractions kept", () => {
    const frame = { left: 100, top: 50, width: 1600, height: 900 };
    const cases: [number, number, { x: number; y: number }][] = [
      [900, 500, { x: 50, y: 50 }],
      [100, 50, { x: 0, y: 0 }],
      [100 + 1600 / 3, 50 + 900 / 3, { x: 100 / 3, y: 100 / 3 }],
    ];
    for (const [cx, cy, expected] of cases) {
      const got = pointInFrame(frame, cx, cy);
      assert.ok(Math.abs(got.x - expected.x) < 1e-9 && Math.abs(got.y - expected.y) < 1e-9, JSON.stringify(got));
    }
    assert.equal(roundedPlace({ x: 12.5, y: 66.6 }), "(13%, 67%)");
  });

  it("edits an atlas entry's note while keeping every other field and entry", () => {
    const atlas = { id: "a", x: 10.125, y: 20, name: "Gate", notes: "<p>n</p>", icon_type: "castle", locationId: "loc" };
    const own = { id: "b", x: 1, y: 2, note: "Well" };
    const text = JSON.stringify([atlas, own]);
    assert.deepEqual(JSON.parse(setPinNote(text, "a", "Edited")), [{ ...atlas, note: "Edited" }, own]);
    assert.deepEqual(JSON.parse(removePin(text, "a")), [own]);
  });

  it("starts a new list when the stored one cannot be read", () => {
    for (const stored of ["{oops", '{"a":1}', "", "[1, 2]"]) {
      const { waypoints, id } = addPin(stored, 50, 50, "New Waypoint", "n1");
      assert.equal(id, "n1");
      assert.deepEqual(JSON.parse(waypoints), [{ x: 50, y: 50, note: "New Waypoint", id: "n1" }], stored);
    }
  });
});

describe("location saves", () => {
  it("sends only changed columns, writes the map under the location's key and keeps other keys", () => {
    const stored = { name: "Harbor", description: "<p>x</p>", attributes: { map_url: "atlas.png", category: "Place", waypoints: "[]", order_index: 2 } };
    const draft = readLocationDraft(stored);
    assert.equal(draft.attributes.map_image_url, "atlas.png");
    assert.equal(locationUpdates(stored, draft), null);
    assert.deepEqual(locationUpdates(stored, { ...draft, description: "<p>y</p>" }), { description: "<p>y</p>" });
    const removed = locationUpdates(stored, { ...draft, attributes: { ...draft.attributes, map_image_url: "" } });
    assert.deepEqual(removed, { attributes: { map_url: "atlas.png", category: "Place", waypoints: "[]", order_index: 2, map_image_url: "" } });
    const region = locationUpdates(stored, { ...draft, attributes: { ...draft.attributes, region: "North" } });
    assert.deepEqual(region, { attributes: { ...stored.attributes, region: "North" } });
  });

  it("lists entries whose name or description contains the query", () => {
    const entries = [
      { name: "Harbor", description: "<p>Salt and <b>fog</b></p>" },
      { name: "Keep", description: "" },
    ];
    assert.deepEqual(filterEntries(entries, " FOG ").map((e) => e.name), ["Harbor"]);
    assert.deepEqual(filterEntries(entries, "kee").map((e) => e.name), ["Keep"]);
  });
});
