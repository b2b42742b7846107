// The manuscript sheet's rules without a page: stored preferences, the canvas
// in light and dark mode, page breaks, custom sizes, goal and timer values,
// and the fixed texts of the panel, the goals panel and the dialogs.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";
import {
  APPEARANCE_TEXTS,
  CANVAS_THEMES,
  clampPageSide,
  DEFAULT_APPEARANCE,
  FONTS,
  layoutCaption,
  LINE_SPACINGS,
  PAGE_PRESETS,
  pageBreakLabels,
  pageCount,
  readAppearance,
  shownCanvasTheme,
} from "../../../web/manuscript/sheet/appearance";
import { countingSetting, formatRemaining, GOAL_TEXTS, goalProgress, positiveInteger, withSetting } from "../../../web/manuscript/sheet/goal-timer";

const storage = (items: Record<string, string>) => ({ getItem: (key: string) => items[key] ?? null });

describe("sheet appearance", () => {
  it("reads stored preferences over the defaults", () => {
    assert.deepEqual(readAppearance(null), DEFAULT_APPEARANCE);
    assert.deepEqual(
      readAppearance(
        storage({
          "tovik-editor-font": "mono",
          "tovik-editor-size": "22",
          "tovik-editor-height": "relaxed",
          "tovik-editor-theme": "sage",
          "tovik-page-preset": "custom",
          "tovik-page-width": "120.5",
          "tovik-page-height": "180",
          "tovik-page-breaks": "false",
        }),
      ),
      { font: "mono", size: 22, lineSpacing: "relaxed", theme: "sage", preset: "custom", width: 120.5, height: 180, pageBreaks: false },
    );
    // Empty values keep the default; an unknown theme counts as none; breaks are on only for "true".
    const odd = readAppearance(storage({ "tovik-editor-font": "", "tovik-editor-theme": "neon", "tovik-page-breaks": "yes", "tovik-editor-size": "40" }));
    assert.equal(odd.font, "serif");
    assert.equal(odd.theme, null);
    assert.equal(odd.pageBreaks, false);
    assert.equal(odd.size, 40, "a size outside the panel's range shows as stored");
  });

  it("adjusts the canvas to light and dark mode", () => {
    const cases: [Parameters<typeof shownCanvasTheme>[0], boolean, string][] = [
      [null, false, "parchment"],
      [null, true, "dark"],
      ["classic", true, "dark"],
      ["classic", false, "classic"],
      ["parchment", true, "dark"],
      ["dark", false, "parchment"],
      ["sage", true, "sage"],
      ["sage", false, "sage"],
    ];
    for (const [stored, dark, shown] of cases) assert.equal(shownCanvasTheme(stored, dark), shown, `${stored} in ${dark ? "dark" : "light"}`);
  });

  it("marks page breaks and clamps custom sizes", () => {
    const letterPx = 3.779527559 * 279.4;
    assert.equal(Math.round(letterPx), 1056);
    assert.deepEqual(pageBreakLabels(pageCount(2.5 * letterPx, 279.4)), ["Page 1 / 2 Break", "Page 2 / 3 Break"]);
    assert.deepEqual(pageBreakLabels(pageCount(letterPx - 1, 279.4)), []);
    assert.deepEqual(pageBreakLabels(pageCount(0, 279.4)), []);
    for (const [typed, size] of [["30", 50], ["", 50], ["abc", 50], ["120.5", 120.5]] as const) assert.equal(clampPageSide(typed), size, `custom "${typed}"`);
    assert.equal(layoutCaption("a4", 210, 297), "A4 Layout View (210mm x 297mm)");
    assert.equal(layoutCaption("custom", 50, 80), "Custom Preset Layout View (50mm x 80mm)");
  });
});

describe("goal and timer", () => {
  it("counts only positive stored values and dialog numbers", () => {
    for (const [value, counted] of [[1500, 1500], ["10", 10], ["12abc", 12], [0, null], [-3, null], ["x", null], [Infinity, null], [null, null]] as const)
      assert.equal(countingSetting(value), counted, `setting ${String(value)}`);
    for (const [text, value] of [["10", 10], ["0", null], ["", null], ["abc", null]] as const) assert.equal(positiveInteger(text), value, `field "${text}"`);
  });

  it("shows time, progress and the settings to store", () => {
    assert.equal(formatRemaining(25 * 60), "25:00");
    assert.equal(formatRemaining(7 * 60 + 12), "07:12");
    assert.equal(formatRemaining(5), "00:05");
    assert.deepEqual(goalProgress(750, 1500), { percent: 50, fill: 50 });
    assert.deepEqual(goalProgress(3000, 1500), { percent: 200, fill: 100 });
    assert.deepEqual(withSetting({ projectImage: "p.png", dailyGoal: 900, timerMinutes: 25 }, "timerMinutes", 10), { projectImage: "p.png", dailyGoal: 900, timerMinutes: 10 });
    assert.deepEqual(withSetting(null, "dailyGoal", 1500), { dailyGoal: 1500 });
  });
});

describe("sheet texts", () => {
  it("keeps the fixed texts word for word", () => {
    assert.deepEqual(
      FONTS.map((font) => [font.id, font.label, font.family]),
      [
        ["serif", "Serif", "'EB Garamond', 'Merriweather', 'Literata', Georgia, serif"],
        ["sans", "Sans", "'Inter', system-ui, -apple-system, sans-serif"],
        ["mono", "Mono", "'Fira Code', 'JetBrains Mono', monospace"],
        ["dyslexic", "Dyslex", "'OpenDyslexic', 'Comic Sans MS', 'Comic Sans', cursive, sans-serif"],
      ],
    );
    assert.deepEqual(
      CANVAS_THEMES.map((theme) => [theme.id, theme.label, theme.background, theme.text, theme.border]),
      [
        ["parchment", "Parchment", "#faf6ef", "#2b2114", "#e8dfd1"],
        ["classic", "Classic", "#ffffff", "#27272a", "#e4e4e7"],
        ["sage", "Sage", "#f4f7f4", "#1d271d", "#dce4dc"],
        ["dark", "Midnight", "#18181b", "#e4e4e7", "#27272a"],
      ],
    );
    assert.deepEqual(
      LINE_SPACINGS.map((spacing) => [spacing.label, spacing.lineHeight, spacing.paragraphMargin]),
      [
        ["Tight", 1.45, "0.5rem"],
        ["Normal", 1.75, "0.875rem"],
        ["Relaxed", 2.1, "1.25rem"],
      ],
    );
    assert.deepEqual(
      PAGE_PRESETS.map((preset) => [preset.id, preset.label, preset.width, preset.height]),
      [
        ["a4", "A4 (210mm x 297mm)", 210, 297],
        ["letter", "Letter (215.9mm x 279.4mm)", 215.9, 279.4],
        ["a5", "A5 (148mm x 210mm)", 148, 210],
        ["pocket", "Pocket Book (108mm x 175mm)", 108, 175],
        ["custom", "Custom Dimensions", undefined, undefined],
      ],
    );
    assert.deepEqual(Object.values(APPEARANCE_TEXTS), [
      "Appearance settings",
      "Appearance",
      "Text Size",
      "A-",
      "A+",
      "Font Family",
      "Canvas Theme",
      "Page Format Preset",
      "Width (mm)",
      "Height (mm)",
      "Show Page Breaks",
      "Visualize sheets boundaries in the editor",
      "Line Spacing",
    ]);
    assert.deepEqual(Object.values(GOAL_TEXTS), [
      "Writing Target & Timer",
      "Monitor session speed and track targets to finish your story outline.",
      "Progress Analytics",
      "Change Goal",
      "Current Words",
      "Target Words",
      "Daily Target progress",
      "Focus Session",
      "Adjust Timer",
      "Start session",
      "Pause session",
      "Set timer",
      "Minutes",
      "Set writing goal",
      "Word count goal",
      "Cancel",
      "Save",
      "Goals",
    ]);
    assert.equal(TRANSLATIONS.en["ms.timer.start"], "Start");
    assert.equal(TRANSLATIONS.en["ms.timer.pause"], "Pause");
  });
});
