#!/usr/bin/python3
"""Writes the fonts that PDF exports embed for text beyond the PDF format's
built-in Times (which covers Latin-1 only).

Usage: tools/export-fonts.py [DEST]   (default out/fonts/export)

The list of fonts and the Unicode ranges each one serves live in
web/export/writers/unicode-fonts.json, which the PDF writer reads too, so
the writer never asks a font for a character that was cut away. The files
are cut from the Debian font packages (fonts-noto-core, SIL Open Font
License; fonts-droid-fallback, Apache License 2.0: both allow
redistribution) without hinting or layout tables, which the PDF writer does
not use. The page loads a file only when a text needs its script, and the
PDF writer embeds only the glyphs that the text uses.

Runs with the Debian interpreter, for which python3-fonttools is installed.
"""
import json
import os
import sys

from fontTools import subset

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_DIR = "/usr/share/fonts/truetype"


def main() -> None:
    dest = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "out", "fonts", "export")
    os.makedirs(dest, exist_ok=True)
    with open(os.path.join(ROOT, "web", "export", "writers", "unicode-fonts.json"), encoding="utf-8") as f:
        fonts = json.load(f)["fonts"]
    for font in fonts:
        # The space is in every file: runs of other scripts keep their blanks.
        unicodes = "U+0020," + ",".join("U+" + r for r in font["ranges"])
        for weight in ("regular", "bold"):
            face = font.get(weight)
            if not face:
                continue
            subset.main([
                os.path.join(FONT_DIR, face["source"]),
                "--output-file=" + os.path.join(dest, face["file"]),
                "--unicodes=" + unicodes,
                "--no-hinting",
                "--layout-features=",
                "--drop-tables+=GSUB,GPOS,GDEF,DSIG",
                "--name-IDs=*",
                "--notdef-outline",
            ])


if __name__ == "__main__":
    main()
