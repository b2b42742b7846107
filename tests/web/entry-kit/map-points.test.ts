import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  addMapPoint,
  atlasPointsFor,
  linkMapPoint,
  patchMapPoint,
  readMapImage,
  readMapPoints,
  removeMapPoint,
  unlinkMapPoint,
  withMapPoints,
  writeMapImage,
  writeMapPoints,
} from "../../../web/entry-kit/map-points";

const atlasPin = { id: "a1", x: 12.346, y: 40, name: "Gate", notes: "<p>n</p>", icon_type: "castle", color_accent: "red", locationId: "" };
const locationPin = { id: "l1", x: 33.3333333, y: 66.6666667, note: "Well" };

describe("reading point lists", () => {
  it("reads unreadable values as empty and drops entries that are not objects", () => {
    const cases: [unknown, number][] = [
      [undefined, 0],
      ["", 0],
      ["{not json", 0],
      ['{"nodes":[]}', 0],
      ['"[1]"', 0],
      [`[1, "x", null, [2], ${JSON.stringify(locationPin)}]`, 1],
      [[atlasPin, 7], 1],
    ];
    for (const [input, count] of cases) assert.equal(readMapPoints(input).length, count, JSON.stringify(input));
  });

  it("keeps every stored field and fractions, and gives id-less entries a stable id", () => {
    const text = JSON.stringify([atlasPin, locationPin, { x: "5.5", note: "no id" }]);
    const points = readMapPoints(text);
    assert.deepEqual(points[0], atlasPin);
    assert.deepEqual(points[1], locationPin);
    assert.deepEqual(points[2], { x: 5.5, y: 0, note: "no id", id: "point-2" });
    assert.deepEqual(readMapPoints(text)[2].id, points[2].id);
  });
});

describe("changing point lists", () => {
  it("changes only the named fields of the named point and writes the rest back as read", () => {
    const points = readMapPoints(JSON.stringify([atlasPin, locationPin]));
    const edited = patchMapPoint(points, "a1", { note: "Edited here" });
    assert.deepEqual(JSON.parse(writeMapPoints(edited)), [{ ...atlasPin, note: "Edited here" }, locationPin]);
    assert.deepEqual(patchMapPoint(points, "missing", { note: "x" }), points);
    assert.deepEqual(removeMapPoint(edited, "a1"), [locationPin]);
    const { points: grown, point } = addMapPoint(points, { x: 50, y: 50, note: "New Waypoint" }, "n1");
    assert.deepEqual(point, { x: 50, y: 50, note: "New Waypoint", id: "n1" });
    assert.equal(grown.length, 3);
  });

  it("links with the location's name, keeps the point's name for an unnamed location, and unlinks to empty", () => {
    const points = readMapPoints([atlasPin]);
    assert.deepEqual(linkMapPoint(points, "a1", "loc", "Harbor")[0], { ...atlasPin, locationId: "loc", name: "Harbor" });
    assert.deepEqual(linkMapPoint(points, "a1", "loc", "")[0], { ...atlasPin, locationId: "loc" });
    assert.equal(unlinkMapPoint(linkMapPoint(points, "a1", "loc", "H"), "a1")[0].locationId, "");
  });

  it("splits the workspace's map points into linked and unlinked, skipping unreadable maps and other kinds", () => {
    const map = (id: string, waypoints: unknown) => ({ id, name: id, type: "map", attributes: { waypoints } });
    const elements = [
      map("m1", JSON.stringify([{ ...atlasPin, locationId: "loc" }, { id: "a2", x: 1, y: 2 }, { id: "a3", x: 1, y: 2, locationId: "other" }])),
      map("broken", "{oops"),
      { id: "loc", name: "Loc", type: "location", attributes: { waypoints: JSON.stringify([locationPin]) } },
    ];
    const { linked, unlinked } = atlasPointsFor(elements, "loc");
    assert.deepEqual(linked.map((p) => [p.map.id, p.point.id]), [["m1", "a1"]]);
    assert.deepEqual(unlinked.map((p) => [p.map.id, p.point.id]), [["m1", "a2"]]);
    assert.deepEqual(withMapPoints({ map_url: "m.png", region: "N" }, []), { map_url: "m.png", region: "N", waypoints: "[]" });
  });
});

describe("the map image key", () => {
  it("reads the location key first, an empty one meaning removed, then the atlas key", () => {
    const cases: [unknown, string][] = [
      [{ map_image_url: "own.png", map_url: "atlas.png" }, "own.png"],
      [{ map_url: "atlas.png" }, "atlas.png"],
      [{ map_image_url: "", map_url: "atlas.png" }, ""],
      [{ map_image_url: 3, map_url: "atlas.png" }, "atlas.png"],
      [{}, ""],
      [null, ""],
    ];
    for (const [attributes, expected] of cases) assert.equal(readMapImage(attributes), expected, JSON.stringify(attributes));
  });

  it("writes the location key, and nothing when the image is already shown", () => {
    assert.deepEqual(writeMapImage({ map_url: "a.png", k: 1 }, "a.png"), { map_url: "a.png", k: 1 });
    assert.deepEqual(writeMapImage({ map_url: "a.png" }, "b.png"), { map_url: "a.png", map_image_url: "b.png" });
    const removed = writeMapImage({ map_url: "a.png" }, "");
    assert.equal(readMapImage(removed), "");
  });
});
