// How the chapter sheet looks: type, canvas colours and page size, each
// remembered per browser under its own key. Stored values come from older
// versions and hand edits, so reading them never throws.

export type FontId = "serif" | "sans" | "mono" | "dyslexic";
export type LineSpacing = "tight" | "normal" | "relaxed";
export type CanvasTheme = "parchment" | "classic" | "sage" | "dark";
export type PagePreset = "a4" | "letter" | "a5" | "pocket" | "custom";

export interface Appearance {
  /** A font id, or any other stored text (which leaves the editor's font unset). */
  font: string;
  size: number;
  lineSpacing: string;
  /** The stored canvas theme, null when none (or an unknown one) is stored. */
  theme: CanvasTheme | null;
  preset: string;
  width: number;
  height: number;
  pageBreaks: boolean;
}

export const APPEARANCE_KEYS = {
  font: "tovik-editor-font",
  size: "tovik-editor-size",
  lineSpacing: "tovik-editor-height",
  theme: "tovik-editor-theme",
  preset: "tovik-page-preset",
  width: "tovik-page-width",
  height: "tovik-page-height",
  pageBreaks: "tovik-page-breaks",
} as const satisfies Record<keyof Appearance, string>;

export const DEFAULT_APPEARANCE: Appearance = {
  font: "serif",
  size: 18,
  lineSpacing: "normal",
  theme: null,
  preset: "a4",
  width: 210,
  height: 297,
  pageBreaks: true,
};

export const MIN_TEXT_SIZE = 12;
export const MAX_TEXT_SIZE = 30;
/** Neither side of a custom page goes below this, in millimetres. */
export const MIN_PAGE_SIDE_MM = 50;
export const PX_PER_MM = 3.779527559;

export const FONTS: readonly { id: FontId; label: string; family: string }[] = [
  { id: "serif", label: "Serif", family: "'EB Garamond', 'Merriweather', 'Literata', Georgia, serif" },
  { id: "sans", label: "Sans", family: "'Inter', system-ui, -apple-system, sans-serif" },
  { id: "mono", label: "Mono", family: "'Fira Code', 'JetBrains Mono', monospace" },
  { id: "dyslexic", label: "Dyslex", family: "'OpenDyslexic', 'Comic Sans MS', 'Comic Sans', cursive, sans-serif" },
];

export const CANVAS_THEMES: readonly { id: CanvasTheme; label: string; background: string; text: string; border: string }[] = [
  { id: "parchment", label: "Parchment", background: "#faf6ef", text: "#2b2114", border: "#e8dfd1" },
  { id: "classic", label: "Classic", background: "#ffffff", text: "#27272a", border: "#e4e4e7" },
  { id: "sage", label: "Sage", background: "#f4f7f4", text: "#1d271d", border: "#dce4dc" },
  { id: "dark", label: "Midnight", background: "#18181b", text: "#e4e4e7", border: "#27272a" },
];

export const LINE_SPACINGS: readonly { id: LineSpacing; label: string; lineHeight: number; paragraphMargin: string }[] = [
  { id: "tight", label: "Tight", lineHeight: 1.45, paragraphMargin: "0.5rem" },
  { id: "normal", label: "Normal", lineHeight: 1.75, paragraphMargin: "0.875rem" },
  { id: "relaxed", label: "Relaxed", lineHeight: 2.1, paragraphMargin: "1.25rem" },
];

export const PAGE_PRESETS: readonly { id: PagePreset; label: string; width?: number; height?: number }[] = [
  { id: "a4", label: "A4 (210mm x 297mm)", width: 210, height: 297 },
  { id: "letter", label: "Letter (215.9mm x 279.4mm)", width: 215.9, height: 279.4 },
  { id: "a5", label: "A5 (148mm x 210mm)", width: 148, height: 210 },
  { id: "pocket", label: "Pocket Book (108mm x 175mm)", width: 108, height: 175 },
  { id: "custom", label: "Custom Dimensions" },
];

/** The panel's fixed texts. */
export const APPEARANCE_TEXTS = {
  open: "Appearance settings",
  heading: "Appearance",
  textSize: "Text Size",
  smaller: "A-",
  larger: "A+",
  fontFamily: "Font Family",
  canvasTheme: "Canvas Theme",
  preset: "Page Format Preset",
  width: "Width (mm)",
  height: "Height (mm)",
  pageBreaks: "Show Page Breaks",
  pageBreaksNote: "Visualize sheets boundaries in the editor",
  lineSpacing: "Line Spacing",
} as const;

function isCanvasTheme(value: string | null): value is CanvasTheme {
  return CANVAS_THEMES.some((theme) => theme.id === value);
}

type Reader = Pick<Storage, "getItem">;

/** The stored preferences over the defaults: each key that holds a non-empty value replaces its default. */
export function readAppearance(storage: Reader | null): Appearance {
  const read = (key: string): string | null => {
    try {
      const value = storage?.getItem(key);
      return value ? value : null;
    } catch {
      return null;
    }
  };
  const result: Appearance = { ...DEFAULT_APPEARANCE };
  const font = read(APPEARANCE_KEYS.font);
  if (font !== null) result.font = font;
  const size = read(APPEARANCE_KEYS.size);
  if (size !== null && Number.isFinite(Number.parseInt(size, 10))) result.size = Number.parseInt(size, 10);
  const spacing = read(APPEARANCE_KEYS.lineSpacing);
  if (spacing !== null) result.lineSpacing = spacing;
  const theme = read(APPEARANCE_KEYS.theme);
  result.theme = isCanvasTheme(theme) ? theme : null;
  const preset = read(APPEARANCE_KEYS.preset);
  if (preset !== null) result.preset = preset;
  const width = read(APPEARANCE_KEYS.width);
  if (width !== null && Number.isFinite(Number.parseFloat(width))) result.width = Number.parseFloat(width);
  const height = read(APPEARANCE_KEYS.height);
  if (height !== null && Number.isFinite(Number.parseFloat(height))) result.height = Number.parseFloat(height);
  const breaks = read(APPEARANCE_KEYS.pageBreaks);
  if (breaks !== null) result.pageBreaks = breaks === "true";
  return result;
}

/**
 * The canvas shown: with no stored theme, Midnight in dark mode and
 * Parchment in light; the light papers turn Midnight in dark mode and
 * Midnight turns Parchment in light; Sage stays.
 */
export function shownCanvasTheme(stored: CanvasTheme | null, dark: boolean): CanvasTheme {
  if (stored === null) return dark ? "dark" : "parchment";
  if (dark && (stored === "parchment" || stored === "classic")) return "dark";
  if (!dark && stored === "dark") return "parchment";
  return stored;
}

/** A custom page side as typed: the number, at least 50; 50 when it is not a number. */
export function clampPageSide(typed: string): number {
  const value = Number.parseFloat(typed);
  return Number.isFinite(value) ? Math.max(MIN_PAGE_SIDE_MM, value) : MIN_PAGE_SIDE_MM;
}

/** The number of pages a text of this height fills. */
export function pageCount(contentHeightPx: number, pageHeightMm: number): number {
  const pagePx = PX_PER_MM * pageHeightMm;
  if (!(pagePx > 0) || !Number.isFinite(contentHeightPx)) return 1;
  return Math.max(1, Math.ceil(contentHeightPx / pagePx));
}

/** The labels of the break lines of a text of `pages` pages. */
export function pageBreakLabels(pages: number): string[] {
  const labels: string[] = [];
  for (let k = 1; k < pages; k += 1) labels.push(`Page ${k} / ${k + 1} Break`);
  return labels;
}

/** The caption under the sheet, e.g. "A4 Layout View (210mm x 297mm)". */
export function layoutCaption(preset: string, width: number, height: number): string {
  const name = preset === "custom" ? "Custom Preset" : preset.toUpperCase();
  return `${name} Layout View (${width}mm x ${height}mm)`;
}
