import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { LOCALES } from "../../../i18n/locales";
import {
  canContinue,
  clampDailyGoal,
  filterLocales,
  INITIAL_ANSWERS,
  passwordTooShort,
  signUpMetadata,
  type OnboardingAnswers,
} from "../../../web/sharing/onboarding/model";

const account: OnboardingAnswers = { ...INITIAL_ANSWERS, name: "Ana", email: "ana@example.com", password: "secret", acceptTerms: true };

describe("onboarding Continue", () => {
  const cases: [name: string, step: number, answers: OnboardingAnswers, expected: boolean][] = [
    ["language step always", 1, INITIAL_ANSWERS, true],
    ["account complete", 2, account, true],
    ["a 5-character password", 2, { ...account, password: "12345" }, false],
    ["terms not ticked", 2, { ...account, acceptTerms: false }, false],
    ["no name", 2, { ...account, name: "" }, false],
    ["no experience", 3, INITIAL_ANSWERS, false],
    ["experience chosen", 3, { ...INITIAL_ANSWERS, experience: "expert" }, true],
    ["motivation chosen", 4, { ...INITIAL_ANSWERS, motivation: "learning" }, true],
    ["default goal", 5, INITIAL_ANSWERS, true],
    ["no genre", 6, INITIAL_ANSWERS, false],
    ["theme step always", 7, INITIAL_ANSWERS, true],
    ["no project name", 8, INITIAL_ANSWERS, false],
    ["project named", 8, { ...INITIAL_ANSWERS, projectName: "Night Train" }, true],
  ];
  for (const [name, step, answers, expected] of cases) {
    it(`step ${step}: ${name}`, () => assert.equal(canContinue(step, answers), expected));
  }

  it("the password hint is red only for 1 to 5 characters", () => {
    assert.deepEqual(["", "a", "12345", "123456"].map(passwordTooShort), [false, true, true, false]);
  });
});

describe("daily goal slider", () => {
  const cases: [number, number][] = [
    [500, 500],
    [0, 100],
    [99999, 5000],
    [1249, 1200],
    [Number.NaN, 500],
  ];
  for (const [value, expected] of cases) {
    it(`${value} → ${expected}`, () => assert.equal(clampDailyGoal(value), expected));
  }
});

describe("sign-up metadata", () => {
  it("sends the ten keys with their types", () => {
    const metadata = signUpMetadata({ ...account, experience: "beginner", motivation: "hobby", genre: "scifi", theme: "dark", projectName: "Night Train", newsletter: false }, "es");
    assert.deepEqual(metadata, {
      name: "Ana",
      language: "es",
      experience_level: "beginner",
      motivation: "hobby",
      daily_goal: 500,
      theme: "dark",
      genre: "scifi",
      project_name: "Night Train",
      accept_terms: true,
      newsletter: false,
    });
  });
});

describe("language search", () => {
  const cases: [string, string][] = [
    ["esp", "es"],
    ["fil", "fil"],
    ["GERMAN", "de"],
  ];
  for (const [search, code] of cases) {
    it(`"${search}" finds ${code}`, () => assert.ok(filterLocales(LOCALES, search).some((l) => l.code === code)));
  }
  it("a blank search keeps every language", () => assert.equal(filterLocales(LOCALES, " ").length, LOCALES.length));
});
