import localFont from "next/font/local";

// Inter ships with the dependencies, so the build never downloads a font and
// the desktop application renders the same text offline. Only the Latin
// subset is bundled; other scripts fall through to the system fonts of the
// stack in the design tokens.
export const interFont = localFont({
  src: "../../../node_modules/@fontsource-variable/inter/files/inter-latin-wght-normal.woff2",
  weight: "100 900",
  style: "normal",
  display: "swap",
  variable: "--font-inter",
});
