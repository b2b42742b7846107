#!/bin/sh
# Exports the web application into out/ and adds the files the bundler does
# not pick up by itself: the PDF reader's character maps, which the reader
# loads by address while importing text set in East Asian fonts, and the
# fonts that PDF exports embed for text beyond Latin-1, cut from the Debian
# font packages; and the drawing canvas's fonts, which it loads by address
# from the folder the drawing board names (never from a CDN).
set -eu
cd "$(dirname "$0")/.."
npx next build
mkdir -p out/pdfjs
rm -rf out/pdfjs/cmaps
cp -R node_modules/pdfjs-dist/cmaps out/pdfjs/cmaps
tools/export-fonts.py out/fonts/export
rm -rf out/excalidraw
mkdir -p out/excalidraw
cp -R node_modules/@excalidraw/excalidraw/dist/prod/fonts out/excalidraw/fonts
