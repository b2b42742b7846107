import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorldElement } from "../../../web/foundation/data";
import { atlasEntries, atlasUpdates, clampZoom, filterEntries, readAtlasDraft, scaleText, wheelZoom, zoomText } from "../../../web/planning/atlas/atlas-model";
import { clampCoordinate, clickPosition, linkLocation, newWaypoint, pinColour, pinIcon, readWaypoints, writeWaypoints } from "../../../web/planning/atlas/waypoints";

function element(id: string, type: string, attributes: Record<string, unknown> | null, name = id, description = ""): WorldElement {
  return { id, project_id: "p", type, name, description, attributes, created_at: "", updated_at: "" };
}

const fixedId = () => "new-id";

describe("pin lists", () => {
  it("read what they can and drop the rest", () => {
    const cases: [string, unknown, unknown[]][] = [
      ["not JSON", "{oops", []],
      ["not a list", '{"id":"a"}', []],
      ["empty", "", []],
      ["non-objects dropped", '[1, "x", null, [], {"id":"a","x":1,"y":2,"name":"A","notes":"n"}]', [{ id: "a", x: 1, y: 2, name: "A", notes: "n" }]],
      ["defaults", "[{}]", [{ id: "point-0", x: 0, y: 0, name: "Waypoint", notes: "" }]],
      ["empty optionals absent", '[{"id":"a","icon_type":"","color_accent":"","locationId":""}]', [{ id: "a", x: 0, y: 0, name: "Waypoint", notes: "" }]],
      ["location pin keeps its note", '[{"id":"l","x":5.5,"y":6,"note":"by the gate"}]', [{ id: "l", x: 5.5, y: 6, name: "Waypoint", notes: "", kept: { note: "by the gate" } }]],
    ];
    for (const [what, text, pins] of cases) assert.deepEqual(readWaypoints(text), pins, what);
  });

  it("write the atlas fields in order, leave absent ones out and put kept fields back", () => {
    const pins = readWaypoints('[{"note":"old","id":"l","x":1,"y":2,"extra":{"a":1}},{"id":"m","x":3,"y":4,"name":"M","notes":"","icon_type":"city","locationId":"loc"}]');
    pins[0] = { ...pins[0], name: "Renamed" };
    assert.equal(
      writeWaypoints(pins),
      '[{"id":"l","x":1,"y":2,"name":"Renamed","notes":"","note":"old","extra":{"a":1}},{"id":"m","x":3,"y":4,"name":"M","notes":"","icon_type":"city","locationId":"loc"}]',
    );
  });

  it("number new pins after the pins there are", () => {
    const first = newWaypoint([], { x: 1, y: 1 }, fixedId);
    assert.equal(first.name, "Untitled Point 1");
    const two = [first, newWaypoint([first], { x: 2, y: 2 }, fixedId)];
    assert.equal(newWaypoint(two.slice(1), { x: 3, y: 3 }, fixedId).name, "Untitled Point 2");
  });

  it("take a click's position in per cent of the picture, three decimals, inside only", () => {
    const image = { left: 100, top: 50, width: 1000, height: 500 };
    assert.deepEqual(clickPosition({ x: 100 + 123.4567, y: 50 + 250 }, image), { x: 12.346, y: 50 });
    assert.deepEqual(clickPosition({ x: 1100, y: 550 }, image), { x: 100, y: 100 });
    assert.equal(clickPosition({ x: 99, y: 60 }, image), null);
    assert.equal(clickPosition({ x: 200, y: 551 }, image), null);
  });

  it("clamp typed coordinates", () => {
    const cases: [string, number][] = [["", 0], ["-4", 0], ["140", 100], ["12.5", 12.5], ["abc", 0]];
    for (const [typed, value] of cases) assert.equal(clampCoordinate(typed), value, typed);
  });

  it("rename on linking only while untitled, and fill empty notes", () => {
    const harbor = { id: "h", name: "Harbor", description: "<p>Salt</p>" };
    const untitled = { id: "1", x: 0, y: 0, name: "Untitled Point 4", notes: "" };
    assert.deepEqual(linkLocation(untitled, harbor), { ...untitled, name: "Harbor", notes: "<p>Salt</p>", locationId: "h" });
    const gate = { id: "2", x: 0, y: 0, name: "Gate", notes: "<p>mine</p>" };
    assert.deepEqual(linkLocation(gate, harbor), { ...gate, locationId: "h" });
    assert.deepEqual(linkLocation({ ...gate, locationId: "h" }, null), gate);
  });

  it("draw unknown icons as the pin and default colours in the primary colour", () => {
    assert.equal(pinIcon("castle"), "castle");
    assert.equal(pinIcon("volcano"), "default");
    assert.equal(pinIcon(undefined), "default");
    assert.equal(pinColour("default"), "var(--primary)");
    assert.equal(pinColour("green"), "#10b981");
    assert.equal(pinColour(undefined), "var(--primary)");
  });
});

describe("atlas entries", () => {
  const elements = [
    element("m", "map", { region: "North" }, "Wastes"),
    element("bare", "location", { region: "South" }),
    element("pinned", "location", { waypoints: '[{"id":"a","x":1,"y":1,"note":"n"}]' }),
    element("own", "location", { map_image_url: "u/files/1-a.png" }),
    element("legacy", "location", { map_url: "https://example.org/m.png" }),
    element("char", "character", { map_url: "x" }),
  ];

  it("are the maps and the locations with a picture or pins, in workspace order", () => {
    assert.deepEqual(atlasEntries(elements).map((e) => e.id), ["m", "pinned", "own", "legacy"]);
  });

  it("filter by name or region, ignoring case", () => {
    assert.deepEqual(filterEntries(elements, "NORTH").map((e) => e.id), ["m"]);
    assert.deepEqual(filterEntries(elements, "wast").map((e) => e.id), ["m"]);
    assert.equal(filterEntries(elements, "").length, elements.length);
  });

  it("read and write the picture under the key of their kind", () => {
    assert.equal(readAtlasDraft(elements[3]).attributes.map_url, "u/files/1-a.png");
    assert.equal(readAtlasDraft(elements[4]).attributes.map_url, "https://example.org/m.png");
    const draft = { ...readAtlasDraft(elements[2]), name: "Port", description: "<p>never written</p>" };
    draft.attributes = { ...draft.attributes, map_url: "u/files/2-b.png" };
    const updates = atlasUpdates(elements[2], draft);
    assert.equal("description" in updates, false, "a location's co-edited description is not written from the atlas");
    assert.deepEqual(updates.attributes, { waypoints: '[{"id":"a","x":1,"y":1,"note":"n"}]', region: "", map_image_url: "u/files/2-b.png" });
    const map = atlasUpdates(elements[0], { ...readAtlasDraft(elements[0]), description: "<p>d</p>" });
    assert.equal(map.description, "<p>d</p>");
    assert.deepEqual(map.attributes, { region: "North", map_url: "", waypoints: "" });
  });
});

describe("map view arithmetic", () => {
  it("shows the scale and the zoom", () => {
    const cases: [number, string, string][] = [
      [1, "10.0 km", "100%"],
      [2, "5.0 km", "200%"],
      [0.5, "20.0 km", "50%"],
      [3, "3.3 km", "300%"],
    ];
    for (const [zoom, scale, label] of cases) {
      assert.equal(scaleText(zoom), scale);
      assert.equal(zoomText(zoom), label);
    }
  });

  it("keeps the zoom within 0.5 to 5", () => {
    assert.equal(clampZoom(0.5 - 0.25), 0.5);
    assert.equal(clampZoom(5 + 0.25), 5);
    assert.equal(wheelZoom(1, 100), 0.5);
    assert.equal(wheelZoom(1, -100), 1.5);
    assert.equal(wheelZoom(4.9, -1000), 5);
  });
});
