import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ProjectRow, ProjectSettings } from "../../../web/foundation/data";
import {
  coverLetter,
  coverSource,
  deleteConfirmed,
  formatProjectDate,
  genreLabel,
  mayDeleteProject,
  newProjectInput,
  orderProjects,
  settingsWithCover,
} from "../../../web/workspace/projects/project-model";

function project(id: string, updated_at: string, title = id): ProjectRow {
  return { id, user_id: "owner", title, description: null, genre: null, scratchpad: null, settings: null, created_at: updated_at, updated_at };
}

describe("projects list", () => {
  it("puts the active project first whatever its date, then newest change first", () => {
    const list = [project("old", "2026-01-01T00:00:00Z"), project("new", "2026-06-01T00:00:00Z"), project("mid", "2026-03-01T00:00:00Z")];
    assert.deepEqual(orderProjects(list, "old").map((p) => p.id), ["old", "new", "mid"]);
    assert.deepEqual(orderProjects(list, null).map((p) => p.id), ["new", "mid", "old"]);
  });

  it("offers deletion to the owner only", () => {
    assert.equal(mayDeleteProject({ user_id: "owner" }, "owner"), true);
    for (const user of ["member", null, undefined, ""]) assert.equal(mayDeleteProject({ user_id: "owner" }, user), false, String(user));
  });
});

describe("delete confirmation", () => {
  it("needs the exact title", () => {
    const cases: [typed: string, ok: boolean][] = [
      ["Saga", true],
      ["saga", false],
      ["SAGA", false],
      ["Saga ", false],
      [" Saga", false],
      ["", false],
    ];
    for (const [typed, ok] of cases) assert.equal(deleteConfirmed(typed, "Saga"), ok, JSON.stringify(typed));
  });
});

describe("create input", () => {
  it("trims the name and turns a blank genre into null; a blank name is refused", () => {
    assert.deepEqual(newProjectInput("  Saga  ", "   "), { title: "Saga", genre: null });
    assert.deepEqual(newProjectInput("Saga", " Fantasy "), { title: "Saga", genre: "Fantasy" });
    assert.equal(newProjectInput("   ", "Fantasy"), null);
  });
});

describe("project dates", () => {
  it("read in the short form of the interface language", () => {
    const cases: [language: string, text: string][] = [
      ["en", "Jun 4, 2026"],
      ["fr", "Jun 4, 2026"],
      ["es", new Intl.DateTimeFormat("es-ES", { month: "short", day: "numeric", year: "numeric" }).format(new Date("2026-06-04T12:00:00Z"))],
    ];
    for (const [language, text] of cases) assert.equal(formatProjectDate("2026-06-04T12:00:00Z", language), text, language);
    assert.match(formatProjectDate("2026-06-04T12:00:00Z", "es"), /^4 jun/);
    assert.equal(formatProjectDate("not a date", "en"), "-");
    assert.equal(formatProjectDate(null, "en"), "-");
  });
});

describe("cover", () => {
  it("is shown directly for http addresses and signed for stored paths", () => {
    assert.deepEqual(coverSource({ projectImage: "https://img.example/a.jpg" }), { kind: "address", url: "https://img.example/a.jpg" });
    assert.deepEqual(coverSource({ projectImage: "u/files/1-a.png" }), { kind: "stored", path: "u/files/1-a.png" });
    const odd = [null, {}, { projectImage: "" }, { projectImage: 7 }] as unknown as (ProjectSettings | null)[];
    for (const settings of odd) assert.deepEqual(coverSource(settings), { kind: "none" });
  });

  it("falls back to the title's first letter", () => {
    const cases: [string | null, string][] = [
      ["  saga", "S"],
      ["élan", "É"],
      ["", "P"],
      ["   ", "P"],
      [null, "P"],
    ];
    for (const [title, letter] of cases) assert.equal(coverLetter(title), letter, String(title));
  });

  it("keeps the other settings when set or removed", () => {
    const stored = { dailyGoal: 1500, timerMinutes: 40, projectImage: "old.png" };
    assert.deepEqual(settingsWithCover(stored, "u/files/2-new.png"), { dailyGoal: 1500, timerMinutes: 40, projectImage: "u/files/2-new.png" });
    assert.deepEqual(settingsWithCover(stored, "  "), { dailyGoal: 1500, timerMinutes: 40 });
    assert.deepEqual(settingsWithCover(null, "a.png"), { projectImage: "a.png" });
    assert.equal(stored.projectImage, "old.png", "the stored settings are not changed in place");
  });
});

describe("genre label", () => {
  it("names a missing or blank genre", () => {
    assert.equal(genreLabel(" science fiction "), "science fiction");
    for (const genre of [null, "", "  "]) assert.equal(genreLabel(genre), "No genre specified");
  });
});
