import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { ProfileRow, ProjectRow } from "../../../web/foundation/data";
import {
  isOfferedLevel,
  profileChanged,
  profileForm,
  projectChanged,
  projectForm,
  settingsSaveState,
} from "../../../web/sharing/settings/settings-model";

const profile = (values: Partial<ProfileRow>): ProfileRow => ({ id: "u", name: "Ana", language: "en", experience_level: "Beginner", genre: "Fantasy", project_name: null, ...values });
const project = (values: Partial<ProjectRow>): ProjectRow => ({
  id: "p",
  user_id: "u",
  title: "Saga",
  description: null,
  genre: "Fantasy",
  scratchpad: null,
  settings: null,
  created_at: "",
  updated_at: "",
  ...values,
});

describe("settings forms", () => {
  it("take the stored values, absent ones as empty text", () => {
    assert.deepEqual(profileForm(profile({ genre: null })), { name: "Ana", genre: "", experience_level: "Beginner" });
    assert.deepEqual(profileForm(null), { name: "", genre: "", experience_level: "" });
    assert.deepEqual(projectForm(project({})), { title: "Saga", genre: "Fantasy", description: "" });
  });

  it("count as changed by the profile's stored values, absent differing from empty", () => {
    const cases: [name: string, stored: ProfileRow | null, edit: Partial<ReturnType<typeof profileForm>>, changed: boolean][] = [
      ["untouched", profile({}), {}, false],
      ["renamed", profile({}), { name: "Bea" }, true],
      ["stored genre absent", profile({ genre: null }), {}, true],
      ["stored expert kept", profile({ experience_level: "expert" }), {}, false],
      ["no profile", null, { name: "Bea" }, false],
    ];
    for (const [name, stored, edit, changed] of cases) assert.equal(profileChanged({ ...profileForm(stored), ...edit }, stored), changed, name);
  });

  it("count the project as changed by title and genre, an absent description as empty", () => {
    const cases: [name: string, stored: ProjectRow | null, edit: Partial<ReturnType<typeof projectForm>>, changed: boolean][] = [
      ["no description stored", project({}), {}, false],
      ["stored genre absent", project({ genre: null }), {}, true],
      ["description typed", project({}), { description: "A tale" }, true],
      ["no active project", null, { title: "X" }, false],
    ];
    for (const [name, stored, edit, changed] of cases) assert.equal(projectChanged({ ...projectForm(stored), ...edit }, stored), changed, name);
  });

  it("offer the three capitalised levels, not the sign-up wizard's values", () => {
    assert.deepEqual(["Beginner", "Intermediate", "Professional", "expert", "beginner", ""].map(isOfferedLevel), [true, true, true, false, false, false]);
  });
});

describe("settings pill", () => {
  it("is saving while busy, else error, else saved while a status shows, else idle", () => {
    const idle = { profile: false, project: false, creating: false };
    const cases: [busy: typeof idle, error: string | null, status: string | null, state: string][] = [
      [{ ...idle, profile: true }, "old", "old", "saving"],
      [{ ...idle, creating: true }, null, null, "saving"],
      [idle, "Failed to save profile.", null, "error"],
      [idle, null, "Profile saved successfully", "saved"],
      [idle, null, null, "idle"],
    ];
    for (const [busy, error, status, state] of cases) assert.equal(settingsSaveState(busy, error, status), state);
  });
});
