import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorldElement } from "../../../web/foundation/data";
import {
  dossierCardText,
  dossierUpdates,
  filterDossiers,
  isSourceLink,
  newDossierAttributes,
  newNote,
  readDossierAttributes,
  readDossierDraft,
  readNotes,
  readQuestions,
  readSources,
  sameDossierDraft,
  sourceTypeOf,
  statusCounts,
  statusOf,
  writeList,
} from "../../../web/story-bible/research/research-model";

let counter = 0;
function dossier(name: string, attributes: Record<string, unknown> = {}, description = ""): WorldElement {
  return { id: `d${++counter}`, project_id: "p", type: "research", name, description, attributes } as WorldElement;
}

describe("reading the lists", () => {
  it("reads anything that is not an array as empty and drops entries that are not objects", () => {
    const empty: unknown[] = ["not json", "", "null", "{}", '{"id":"x"}', "3", null, 3, { id: "x" }];
    for (const value of empty) {
      assert.deepEqual(readSources(value), [], `sources ${JSON.stringify(value)}`);
      assert.deepEqual(readQuestions(value), [], `questions ${JSON.stringify(value)}`);
      assert.deepEqual(readNotes(value), [], `notes ${JSON.stringify(value)}`);
    }
    const sources = readSources('[1, "x", null, {"id":"s1","title":"Log","url":"https://a.example","type":"book"}, {"title":7}]');
    assert.equal(sources.length, 2);
    assert.deepEqual({ ...sources[0] }, { id: "s1", title: "Log", url: "https://a.example", type: "book" });
    assert.equal(sources[1].title, "", "a title that is not text reads as empty");
    const questions = readQuestions([{ id: "q", text: "Why?", answered: "yes" }]);
    assert.equal(questions[0].answered, false, "only true answers");
  });

  it("rewrites a list whole, keeping fields it does not edit and giving no id to entries stored without one", () => {
    const sources = readSources('[{"id":"s1","title":"A","extra":1},{"title":"B"}]');
    const written = JSON.parse(writeList(sources.map((s) => ({ ...s, title: s.title + "!" }))));
    assert.deepEqual(written, [
      { id: "s1", title: "A!", extra: 1, url: "", type: "" },
      { title: "B!", url: "", type: "" },
    ]);
  });

  it("keeps the newest note first when notes are put in front", () => {
    const first = newNote("n1", new Date("2024-01-01T10:00:00Z"));
    const second = newNote("n2", new Date("2024-01-01T11:00:00Z"));
    const list = readNotes(writeList([second, ...readNotes(writeList([first]))]));
    assert.deepEqual(list.map((n) => n.id), ["n2", "n1"]);
    assert.equal(list[0].ts, "2024-01-01T11:00:00.000Z");
    assert.equal(list[0].body, "");
  });
});

describe("a dossier", () => {
  it("is created with exactly status, topic, questions and sources", () => {
    assert.deepEqual(Object.keys(newDossierAttributes()).sort(), ["questions", "sources", "status", "topic"]);
    assert.deepEqual(newDossierAttributes(), { status: "active", topic: "", questions: "[]", sources: "[]" });
  });

  it("writes all seven read attributes over the stored ones; invalid list text stays until the list is changed", () => {
    const stored = dossier("Ships", { status: "lead", sources: "oops", order_index: 1 });
    const draft = readDossierDraft(stored);
    assert.ok(sameDossierDraft(draft, readDossierDraft(stored)));
    assert.deepEqual(dossierUpdates(stored, { ...draft, name: "Ships!" }).attributes, {
      status: "lead",
      topic: "",
      tags: "",
      findings: "",
      sources: "oops",
      questions: "[]",
      notes: "[]",
      order_index: 1,
    });
    assert.deepEqual(readDossierAttributes({ status: "", notes: [{ id: "n" }] }).notes, '[{"id":"n"}]', "a stored array is read as its text");
  });

  it("shows unknown statuses as Active and unknown source types as Web", () => {
    assert.equal(statusOf("paused").label, "Active");
    assert.equal(statusOf("resolved").label, "Resolved");
    assert.equal(sourceTypeOf("podcast").label, "Web");
    assert.equal(sourceTypeOf("video").color, "#a78bfa");
  });

  it("card texts: counts of sources and open questions, the description or findings without tags", () => {
    const cases: [Record<string, unknown>, string, { excerpt: string; sources: string; open: string }][] = [
      [
        { sources: '[{"id":"s"}]', questions: '[{"id":"a","answered":true},{"id":"b","answered":false}]' },
        "",
        { excerpt: "No findings yet.", sources: "1 source", open: "1 open" },
      ],
      [{ sources: '[{"id":"s"},{"id":"t"}]', findings: "<p>Tide <b>tables</b></p>" }, "<p> </p>", { excerpt: "Tide tables", sources: "2 sources", open: "0 open" }],
      [{ sources: "broken", findings: "<p>F</p>" }, "<h2>Why</h2><p>it matters</p>", { excerpt: "Why it matters", sources: "0 sources", open: "0 open" }],
    ];
    for (const [attributes, description, expected] of cases) assert.deepEqual(dossierCardText(dossier("x", attributes, description)), expected);
  });
});

describe("the list of dossiers", () => {
  const all = [
    dossier("Navigation", { status: "lead", topic: "Maritime" }),
    dossier("Court", { status: "resolved", tags: "royal, law" }),
    dossier("Plague", { status: "odd" }, "<p>Black death in ports</p>"),
  ];

  it("filters by exact status and searches name, topic, tags and description", () => {
    const names = (filter: Parameters<typeof filterDossiers>[1], search: string) => filterDossiers(all, filter, search).map((d) => d.name);
    assert.deepEqual(names("all", "maritime"), ["Navigation"]);
    assert.deepEqual(names("all", "ROYAL"), ["Court"]);
    assert.deepEqual(names("all", "ports"), ["Plague"]);
    assert.deepEqual(names("active", ""), [], "an unknown status is not Active for the filter");
    assert.deepEqual(names("resolved", "nav"), []);
    const counts = statusCounts(all);
    assert.deepEqual([counts.all, counts.active, counts.lead, counts.resolved, counts.archived], [3, 0, 1, 1, 0]);
  });

  it("links only addresses that begin with http and are http or https", () => {
    const cases: [string, boolean][] = [
      ["https://example.com/a", true],
      ["http://example.com", true],
      ["Smith, Tides (1901), p. 4", false],
      ["www.example.com", false],
      ["httpx://evil", false],
      ["javascript:alert(1)", false],
      ["HTTP://example.com", false],
      ["http", false],
    ];
    for (const [url, linked] of cases) assert.equal(isSourceLink(url), linked, url);
  });
});
