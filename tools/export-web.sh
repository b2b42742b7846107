#!/bin/sh
# Exports the web application into out/ and adds the files the bundler does
# not pick up by itself: the PDF reader's character maps, which the reader
# loads by address while importing text set in East Asian fonts, and the
# fonts that PDF exports embed for text beyond Latin-1, cut from the Debian
# font packages.
set -eu
cd "$(dirname "$0")/.."
npx next build
mkdir -p out/pdfjs
rm -rf out/pdfjs/cmaps
cp -R node_modules/pdfjs-dist/cmaps out/pdfjs/cmaps
tools/export-fonts.py out/fonts/export
