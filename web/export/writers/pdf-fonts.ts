// Which font draws which character in a PDF export. The PDF format's
// built-in Times knows only the WinAnsi characters (Latin-1 and a few
// typographic signs); anything else drawn with it comes out as the wrong
// letters. Text beyond that set is drawn with fonts that ship with the web
// application (cut to the ranges listed in unicode-fonts.json) and that
// the PDF writer embeds, glyphs used only.
import table from "./unicode-fonts.json";

export interface UnicodeFontFace {
  file: string;
}

export interface UnicodeFont {
  id: string;
  regular: UnicodeFontFace;
  bold?: UnicodeFontFace;
  /** Lines of these scripts may break between any two characters. */
  breakAnywhere?: boolean;
  ranges: [number, number][];
}

export const UNICODE_FONTS: UnicodeFont[] = table.fonts.map((font) => ({
  id: font.id,
  regular: font.regular,
  bold: "bold" in font ? font.bold : undefined,
  breakAnywhere: "breakAnywhere" in font ? font.breakAnywhere === true : false,
  ranges: font.ranges.map((range) => {
    const [from, to] = range.split("-").map((hex) => parseInt(hex, 16));
    return [from, to] as [number, number];
  }),
}));

export const SERIF_FONT = UNICODE_FONTS[0];

// The characters WinAnsi puts at 0x80-0x9F.
const WIN_ANSI_EXTRA = new Set(
  "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ".split("").map((c) => c.codePointAt(0) as number),
);

/** True when the built-in Times can draw the character. */
export function isTimesCharacter(code: number): boolean {
  return (code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff) || WIN_ANSI_EXTRA.has(code);
}

/** True when every character of the text can be drawn with the built-in Times. */
export function isTimesText(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code < 0x80) {
      if (code < 0x20 && code !== 0x09) return false;
      continue;
    }
    if (!isTimesCharacter(code)) return false;
  }
  return true;
}

export function fontCovers(font: UnicodeFont, code: number): boolean {
  if (code === 0x20) return true;
  for (const [from, to] of font.ranges) if (code >= from && code <= to) return true;
  return false;
}

/** The first font whose ranges hold the character; the serif font for anything none holds. */
export function fontForCharacter(code: number): UnicodeFont {
  for (const font of UNICODE_FONTS) if (fontCovers(font, code)) return font;
  return SERIF_FONT;
}

/** The fonts a text needs beyond Times, in table order. */
export function fontsForText(text: string): UnicodeFont[] {
  const needed = new Set<UnicodeFont>();
  for (const line of text.split("\n")) {
    if (isTimesText(line)) continue;
    for (const char of line) needed.add(fontForCharacter(char.codePointAt(0) as number));
    // Latin letters and digits inside such a line are drawn with the serif font.
    needed.add(SERIF_FONT);
  }
  return UNICODE_FONTS.filter((font) => needed.has(font));
}

/** Where the page finds the font files. */
export interface FontSource {
  load(file: string): Promise<ArrayBuffer | Uint8Array>;
}

export const FONT_BASE_PATH = "/fonts/export/";

/** The font files as the web application serves them. */
export const pageFontSource: FontSource = {
  async load(file) {
    const response = await fetch(`${FONT_BASE_PATH}${file}`);
    if (!response.ok) throw new Error(`The font ${file} could not be loaded (${response.status}).`);
    return response.arrayBuffer();
  },
};
