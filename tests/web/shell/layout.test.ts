import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { clampSidebarWidth, parseDashboardMode, parseSidebarWidth } from "../../../web/workspace/layout-state";
import { authEventAction } from "../../../web/workspace/sign-in-gate";
import { selectedMobileItem } from "../../../web/workspace/MobileBottomNav";

describe("stored sidebar width", () => {
  const cases: [string | null, number][] = [
    [null, 252],
    ["100", 224],
    ["999", 400],
    ["300", 300],
    ["310px", 310],
    ["abc", 252],
    ["-5", 224],
  ];
  for (const [stored, expected] of cases) {
    it(`${JSON.stringify(stored)} reads as ${expected}`, () => assert.equal(parseSidebarWidth(stored), expected));
  }
  it("a drag far to the right stops at 400 and far to the left at 224", () => {
    assert.equal(clampSidebarWidth(252 + 500), 400);
    assert.equal(clampSidebarWidth(252 - 500), 224);
  });
});

describe("stored dashboard mode", () => {
  const cases: [string | null, string][] = [
    ["view", "view"],
    ["editor", "editor"],
    ["VIEW", "editor"],
    ["presentation", "editor"],
    [null, "editor"],
  ];
  for (const [stored, expected] of cases) {
    it(`${JSON.stringify(stored)} starts in ${expected} mode`, () => assert.equal(parseDashboardMode(stored), expected));
  }
});

describe("authentication events", () => {
  const cases: [string, boolean, string][] = [
    ["INITIAL_SESSION", true, "authorise"],
    ["INITIAL_SESSION", false, "none"],
    ["TOKEN_REFRESH_FAILED", true, "authorise"],
    ["TOKEN_REFRESHED", false, "none"],
    ["SIGNED_OUT", true, "sign-in"],
    ["SIGNED_OUT", false, "sign-in"],
    ["SIGNED_IN", true, "authorise"],
    ["USER_UPDATED", false, "sign-in"],
  ];
  for (const [event, hasUser, expected] of cases) {
    it(`${event} ${hasUser ? "with" : "without"} a user: ${expected}`, () => assert.equal(authEventAction(event, hasUser), expected));
  }
});

describe("bottom bar selection", () => {
  const cases: [string | null, string | undefined][] = [
    ["/dashboard/manuscript", "manuscript"],
    ["/dashboard/characters?id=1", "characters"],
    ["/dashboard", undefined],
    ["/dashboard/lore", undefined],
    [null, undefined],
  ];
  for (const [path, expected] of cases) {
    it(`${path} selects ${expected ?? "nothing"}`, () => assert.equal(selectedMobileItem(path)?.id, expected));
  }
});
