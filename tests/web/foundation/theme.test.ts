import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { parseThemeChoice, THEME_BODY_SCRIPT, THEME_HEAD_SCRIPT } from "../../../web/foundation/theme/theme-choice";

// Runs one of the document's inline theme scripts against a minimal stand-in
// for the browser: a root element, storage and the colour-scheme query.
function runScript(script: string, stored: string | null, systemDark: boolean, options: { storageThrows?: boolean } = {}) {
  const classes = new Set<string>(["stale"]);
  const attributes: Record<string, string> = {};
  const style: Record<string, string> = {};
  const root = {
    classList: {
      add: (...names: string[]) => names.forEach((n) => classes.add(n)),
      remove: (...names: string[]) => names.forEach((n) => classes.delete(n)),
    },
    setAttribute: (name: string, value: string) => (attributes[name] = value),
    style,
  };
  const localStorage = {
    getItem: () => {
      if (options.storageThrows) throw new Error("denied");
      return stored;
    },
  };
  const window = { matchMedia: () => ({ matches: systemDark }) };
  new Function("document", "localStorage", "window", script)({ documentElement: root }, localStorage, window);
  classes.delete("stale");
  return { classes: [...classes].sort(), dataTheme: attributes["data-theme"], colorScheme: style.colorScheme };
}

describe("head theme script", () => {
  const cases: [stored: string | null, systemDark: boolean, classes: string[], dataTheme: string][] = [
    ["dark", false, ["dark"], "dark"],
    ["light", true, ["light"], "light"],
    ["system", true, ["dark"], "system"],
    ["system", false, [], "system"],
    [null, true, ["dark"], "system"],
    ["sepia", true, ["dark"], "system"],
    ["sepia", false, [], "system"],
    ["", false, [], "system"],
    ["Dark", false, [], "system"],
  ];
  for (const [stored, systemDark, classes, dataTheme] of cases) {
    it(`stored ${JSON.stringify(stored)}, system ${systemDark ? "dark" : "light"} → [${classes}] data-theme ${dataTheme}`, () => {
      const result = runScript(THEME_HEAD_SCRIPT, stored, systemDark);
      assert.deepEqual(result.classes, classes);
      assert.equal(result.dataTheme, dataTheme);
    });
  }

  it("swallows a storage failure and leaves the default light tokens", () => {
    const result = runScript(THEME_HEAD_SCRIPT, "dark", true, { storageThrows: true });
    assert.deepEqual(result.classes, []);
    assert.equal(result.dataTheme, undefined);
  });
});

describe("body theme script", () => {
  const cases: [stored: string | null, systemDark: boolean, mode: string][] = [
    ["system", false, "light"],
    ["system", true, "dark"],
    ["dark", false, "dark"],
    ["light", true, "light"],
    ["sepia", true, "dark"],
  ];
  for (const [stored, systemDark, mode] of cases) {
    it(`stored ${JSON.stringify(stored)}, system ${systemDark ? "dark" : "light"} → ${mode} with matching colour scheme`, () => {
      const result = runScript(THEME_BODY_SCRIPT, stored, systemDark);
      assert.deepEqual(result.classes, [mode]);
      assert.equal(result.colorScheme, mode);
    });
  }
});

describe("parseThemeChoice", () => {
  const cases: [value: unknown, expected: string][] = [
    ["light", "light"], ["dark", "dark"], ["system", "system"], [null, "system"], [undefined, "system"], ["", "system"], ["DARK", "system"], [1, "system"],
  ];
  for (const [value, expected] of cases) {
    it(`${JSON.stringify(value)} → ${expected}`, () => assert.equal(parseThemeChoice(value), expected));
  }
});
